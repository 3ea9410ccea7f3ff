#!/usr/bin/env bash
# Builds both packages with scripts/package.sh and tests each by installing, running and removing
# it: the Debian package into a scratch root, the Windows installer under Wine in a prefix of its
# own. scripts/test.sh runs this after the Windows program's tests, whose build it reuses.
set -euo pipefail
cd "$(dirname "$0")/../.."
source packaging/product.sh

bash scripts/package.sh
scratch=build/packages/test
failed=0
# Debian's python3-pefile belongs to the system's Python, whatever python3 comes first on PATH.
/usr/bin/python3 tests/packaging/deb_test.py \
  "build/packages/orvanta_${product_version}_$(dpkg --print-architecture).deb" "$scratch/deb" ||
  failed=1
if [ -f "build/packages/${product_name}_${product_version}_x64-setup.exe" ]; then
  /usr/bin/python3 tests/packaging/installer_test.py build/windows/shell/src "$scratch/installer" ||
    failed=1
else
  echo "the Windows installer: skipped, it was not built (no .NET SDK)"
fi
exit "$failed"

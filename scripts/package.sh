#!/usr/bin/env bash
# Builds Orvanta's two packages into build/packages:
#   Orvanta_<version>_x64-setup.exe   the Windows installer (makensis), from the cross-built program
#   orvanta_<version>_<arch>.deb      the Debian package (dpkg-deb), from the release build
# Installs what is missing first. The Windows program is taken from build/windows (the tree that
# scripts/test-windows.sh builds), brought up to date rather than built anew. Without the .NET SDK
# the Windows program cannot be built, so only the Debian package is made (under CI that fails).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
jobs=$(nproc)
out=build/packages
mkdir -p "$out"

echo "== packages: the Debian package"
# The release tree is built without warnings as errors: GCC 12's -Wrestrict misfires at -O3
# (GCC bug 105329); the debug and sanitizer builds hold the warnings.
if [ ! -f build/release/CMakeCache.txt ]; then cmake --preset release >/dev/null; fi
cmake --build --preset release -j "$jobs" --target orvanta
deb=$(packaging/linux/build-deb.sh build/release/shell/src/orvanta "$out")

echo "== packages: the Windows installer"
installer=""
if command -v dotnet >/dev/null; then
  if [ ! -f build/debug/CMakeCache.txt ]; then cmake --preset debug >/dev/null; fi
  cmake --build --preset debug -j "$jobs" \
    --target orvanta_asset_generator orvanta_permission_resolver orvanta_icon_embedder
  if [ ! -f build/windows/CMakeCache.txt ]; then cmake --preset windows >/dev/null; fi
  cmake --build --preset windows -j "$jobs" --target orvanta
  installer=$(packaging/windows/build-installer.sh build/windows/shell/src "$out")
elif [ "${CI:-}" = true ]; then
  echo "error: the .NET SDK (dotnet) is missing, so the Windows program cannot be built" >&2
  exit 1
else
  echo "skipped: no .NET SDK (dotnet) to restore Microsoft's WebView2 SDK for the Windows program"
fi

echo "== packages:"
echo "$deb"
if [ -n "$installer" ]; then echo "$installer"; fi

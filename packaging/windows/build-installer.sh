#!/usr/bin/env bash
# Builds the Windows installer from a built Windows program with Debian's makensis.
#
#   build-installer.sh <program folder> <output folder> [bootstrapper address [bootstrapper signer]]
#
# The program folder holds orvanta.exe, WebView2Loader.dll and effective-permissions.md, the
# listing of what pages may call (build/windows/shell/src). The
# installer is written as <output folder>/Orvanta_<version>_x64-setup.exe and its name printed.
# The bootstrapper's address defaults to Microsoft's, and the common name of the certificate that
# must have signed it to Microsoft's; ORVANTA_INSTALLER_VERSION replaces the product's version
# (tests build an older one to upgrade from).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
program_dir=$(cd "$1" && pwd)
mkdir -p "$2"
output_dir=$(cd "$2" && pwd)
# Microsoft's evergreen bootstrapper, as its distribution guide links it.
url=${3:-https://go.microsoft.com/fwlink/p/?LinkId=2124703}
signer=${4:-Microsoft Corporation}
case $signer in
  *'"'* | *'$'* ) echo "error: the bootstrapper's signer may hold neither \" nor \$" >&2; exit 1 ;;
esac

source "$here/../product.sh"
version=${ORVANTA_INSTALLER_VERSION:-$product_version}
installer="$output_dir/${product_name}_${version}_x64-setup.exe"
for file in orvanta.exe WebView2Loader.dll effective-permissions.md; do
  [ -f "$program_dir/$file" ] || { echo "error: $program_dir/$file is missing" >&2; exit 1; }
done

# The checker the installer runs on the downloaded bootstrapper before running it.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
x86_64-w64-mingw32-g++-posix -std=c++20 -O2 -Wall -Wextra -Werror -municode -mwindows -static -s \
  "$here/signature_check.cpp" -o "$work/signature_check.exe" -lwintrust -lcrypt32

makensis -V2 -NOCD \
  "-DPRODUCT=$product_name" "-DVERSION=$version" "-DPUBLISHER=$product_publisher" \
  "-DIDENTIFIER=$product_identifier" "-DPROGRAM_DIR=$program_dir" \
  "-DICON=$root/shell/icons/icon.ico" "-DBOOTSTRAPPER_URL=$url" \
  "-DBOOTSTRAPPER_SIGNER=$signer" "-DSIGNATURE_CHECK=$work/signature_check.exe" \
  "-DOUTFILE=$installer" "$here/orvanta.nsi" >&2
echo "$installer"

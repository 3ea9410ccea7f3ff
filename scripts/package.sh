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

# The packaged program opens the remote application's real address, or ORVANTA_REMOTE_ORIGIN's.
# Other commands build the same trees for other addresses (scripts/run.sh: the demo's), so a tree
# is configured again whenever its address is not that one, and only then (each time costs a few
# compilations).
origin=${ORVANTA_REMOTE_ORIGIN:-$(sed -n 's/^set(ORVANTA_REMOTE_ORIGIN "\([^"]*\)" CACHE.*/\1/p' CMakeLists.txt)}
configure() {
  local preset=$1 cache="build/$1/CMakeCache.txt"
  shift
  if [ ! -f "$cache" ] ||
     [ "$(sed -n 's/^ORVANTA_REMOTE_ORIGIN:STRING=//p' "$cache")" != "$origin" ]; then
    cmake --preset "$preset" -DORVANTA_REMOTE_ORIGIN="$origin" "$@" >/dev/null
  fi
}

# The asset, permission and icon generators run on this machine and write the same files however
# they were compiled: both packages take the debug tree's instead of building their own.
if [ ! -f build/debug/CMakeCache.txt ]; then cmake --preset debug >/dev/null; fi
cmake --build --preset debug -j "$jobs" \
  --target orvanta_asset_generator orvanta_permission_resolver orvanta_icon_embedder
host_tools=(
  -DORVANTA_ASSET_GENERATOR="$PWD/build/debug/shell/context/asset_generator/orvanta_asset_generator"
  -DORVANTA_PERMISSION_RESOLVER="$PWD/build/debug/shell/bridge/permissions/permission_resolver/orvanta_permission_resolver"
  -DORVANTA_ICON_EMBEDDER="$PWD/build/debug/shell/context/icon_embedder/orvanta_icon_embedder")

echo "== packages: the Debian package"
# The release tree is built without warnings as errors: GCC 12's -Wrestrict misfires at -O3
# (GCC bug 105329); the debug and sanitizer builds hold the warnings.
configure release "${host_tools[@]}"
cmake --build --preset release -j "$jobs" --target orvanta
deb=$(packaging/linux/build-deb.sh build/release/shell/src/orvanta "$out")

echo "== packages: the Windows installer"
installer=""
if command -v dotnet >/dev/null; then
  configure windows
  cmake --build --preset windows -j "$jobs" --target orvanta
  installer=$(packaging/windows/build-installer.sh build/windows/shell/src "$out")
elif [ "${CI:-}" = true ]; then
  echo "error: the .NET SDK (dotnet) is missing, so the Windows program cannot be built" >&2
  exit 1
else
  echo "skipped: no .NET SDK (dotnet) to restore Microsoft's WebView2 SDK for the Windows program"
fi

echo "== packages, for $origin:"
echo "$deb"
if [ -n "$installer" ]; then echo "$installer"; fi

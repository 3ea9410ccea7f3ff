#!/usr/bin/env bash
# Builds the Windows program (orvanta.exe) with mingw-w64 and runs its tests under Wine: the
# portable unit suite, the Windows backend's tables, the executable's resources read back with a
# PE reader, and the program on its missing-runtime path under Xvfb. scripts/test.sh runs this last.
#
# Needs the .NET SDK, which restores Microsoft's WebView2 SDK from NuGet; without it the Windows
# part is skipped with a note, except under CI, where that is a failure.
set -euo pipefail
cd "$(dirname "$0")/.."

if ! command -v dotnet >/dev/null; then
  if [ "${CI:-}" = true ]; then
    echo "error: the .NET SDK (dotnet) is missing, so the Windows program cannot be built" >&2
    exit 1
  fi
  echo "== Windows program: skipped, no .NET SDK (dotnet) to restore Microsoft's WebView2 SDK"
  exit 0
fi

jobs=$(nproc)
started=$SECONDS

echo "== Windows program: build tools for the build machine"
# The asset, permission and icon generators run on this machine; the Linux debug tree has them.
if [ ! -f build/debug/CMakeCache.txt ]; then cmake --preset debug >/dev/null; fi
cmake --build --preset debug -j "$jobs" --target orvanta_asset_generator orvanta_permission_resolver orvanta_icon_embedder

# Wine's prefix and the home it links the user's folders into live in the build tree, made anew
# when missing; the same settings as the windows preset's environment.
wine_root="$PWD/build/windows/wine"
export WINEPREFIX="$wine_root/prefix" HOME="$wine_root/home" WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
mkdir -p "$HOME"
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "== Windows program: a fresh Wine prefix"
  wineboot -i >"$wine_root/wineboot.log" 2>&1
  # A crash then ends the program with status 5 instead of waiting on a dialog.
  wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f \
    >"$wine_root/reg.log" 2>&1
fi
# One server for every Wine program of the run, stopped at the end; the one that made the prefix
# ends by itself once its programs have.
timeout 60 wineserver -w || true
wineserver -p || true
trap 'wineserver -k 2>/dev/null || true' EXIT

echo "== Windows program: cross build"
cmake --preset windows -DORVANTA_WARNINGS_AS_ERRORS=ON >/dev/null
cmake --build --preset windows -j "$jobs"

echo "== Windows program: tests under Wine (built in $((SECONDS - started)) s)"
# The first program in a fresh prefix starts Wine's services, which takes a while; one program of no
# consequence takes that first start.
timeout 120 wine cmd /c exit >/dev/null 2>&1 || true
# Every Wine program of the run is served by the one wineserver: past a few at once they only queue
# behind it, and a program's start then runs past the cases' waits.
ctest --preset windows -j "$(( jobs < 4 ? jobs : 4 ))"

#!/usr/bin/env bash
# Runs a Windows test program under Wine on an X display of its own, for tests that make real
# windows. Wine's desktop belongs to the display it was made on: the prefix's programs end before
# and after, so neither this run nor the next one without a display finds a desktop made for the
# other.
#
# Usage: run_with_display.sh <program> [arguments]
# Wine's environment (WINEPREFIX, ...) comes from the caller.
set -u
here=$(cd "$(dirname "$0")" && pwd)
run_under_wine="$here/../../../cmake/windows/run_under_wine.sh"

# Listing the tests makes no window, and the build lists them while other Wine programs may run:
# the listing joins whatever server is there.
for argument in "$@"; do
  if [ "$argument" = --gtest_list_tests ]; then exec "$run_under_wine" "$@"; fi
done

scratch=$(mktemp -d)
wineserver -k 2>/dev/null
wineserver -w 2>/dev/null

# Xvfb picks a free display itself and writes its number once it is ready.
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$scratch/display" 2>"$scratch/xvfb.log" &
xvfb_pid=$!
cleanup() {
  wineserver -k 2>/dev/null
  wineserver -w 2>/dev/null
  kill "$xvfb_pid" 2>/dev/null
  wait "$xvfb_pid" 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT
for _ in $(seq 100); do
  [ -s "$scratch/display" ] && break
  sleep 0.1
done
if [ ! -s "$scratch/display" ]; then
  echo "run_with_display: Xvfb did not start" >&2
  cat "$scratch/xvfb.log" >&2
  exit 1
fi
export DISPLAY=":$(head -n 1 "$scratch/display")"
"$run_under_wine" "$@"

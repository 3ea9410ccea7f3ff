#!/usr/bin/env bash
# orvanta.exe under Wine, which has no WebView2 runtime: the program shows the missing-runtime
# dialog, and once the dialog is dismissed it ends with status 101 and the "Failed to setup app: "
# line on standard error.
#
# Usage: missing_runtime_test.sh <orvanta.exe> <scratch folder>
# Wine's environment (WINEPREFIX, ...) comes from the caller. Set ORVANTA_SCREENSHOT to a file
# name to keep a picture of the screen while the dialog is up.
set -euo pipefail
program=$1
scratch=$2
mkdir -p "$scratch"
rm -f "$scratch"/stdout "$scratch"/stderr "$scratch"/status

# Wine's desktop belongs to the display it was made on; one left by earlier tests without a
# display would take the dialog, so the prefix's programs end first and the desktop is made anew.
# The server is waited for: a program started while it is still going would join the old one.
wineserver -k 2>/dev/null || true
wineserver -w 2>/dev/null || true

# Xvfb picks a free display itself and writes its number once it is ready.
rm -f "$scratch/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$scratch/display" 2>"$scratch/xvfb.log" &
xvfb_pid=$!
program_pid=""
cleanup() {
  if [ -n "$program_pid" ]; then kill "$program_pid" 2>/dev/null || true; fi
  # The desktop made on this display goes with it.
  wineserver -k 2>/dev/null || true
  kill "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT
for _ in $(seq 100); do
  [ -s "$scratch/display" ] && break
  sleep 0.1
done
export DISPLAY=":$(head -n 1 "$scratch/display")"

# Wine programs keep inherited pipes open, so the program writes to files.
start_program() {
  rm -f "$scratch"/stdout "$scratch"/stderr "$scratch"/status
  (
    status=0
    wine "$program" >"$scratch/stdout" 2>"$scratch/stderr" || status=$?
    echo "$status" >"$scratch/status"
  ) &
  program_pid=$!
}

wait_for_dialog() {
  dialog=""
  for _ in $(seq 600); do
    dialog=$(xdotool search --name '^Error$' 2>/dev/null | head -n 1 || true)
    [ -n "$dialog" ] && return
    if [ -f "$scratch/status" ]; then return; fi
    sleep 0.1
  done
}

start_program
wait_for_dialog
# On a loaded machine Wine sometimes fails to make its desktop in time, and the dialog cannot be
# shown at all; that is Wine's, not the program's, so it gets one more start.
if [ -z "$dialog" ] && [ -f "$scratch/status" ]; then
  echo "note: no dialog on the first start (Wine's desktop); starting once more"
  wineserver -k 2>/dev/null || true
  wineserver -w 2>/dev/null || true
  start_program
  wait_for_dialog
fi
if [ -z "$dialog" ]; then
  echo "FAIL: no dialog titled 'Error' appeared"
  echo "--- standard error:"; cat "$scratch/stderr" || true
  exit 1
fi
sleep 1  # let the dialog finish drawing
if [ -n "${ORVANTA_SCREENSHOT:-}" ]; then import -window root "$ORVANTA_SCREENSHOT"; fi
text=$(xdotool getwindowname "$dialog")
echo "dialog: '$text'"

# Wine ignores Escape on a dialog with only an OK button; Return presses OK.
xdotool windowfocus --sync "$dialog" key Return

for _ in $(seq 300); do
  [ -f "$scratch/status" ] && break
  sleep 0.1
done
if [ ! -f "$scratch/status" ]; then
  echo "FAIL: the program did not end after the dialog was dismissed"
  exit 1
fi
program_pid=""
status=$(cat "$scratch/status")
echo "exit status: $status"
echo "--- standard error:"; cat "$scratch/stderr"
failed=0
if [ "$status" != 101 ]; then echo "FAIL: expected exit status 101"; failed=1; fi
# The C runtime writes text with Windows line ends.
if ! grep -q $'^Failed to setup app: Could not find the WebView2 Runtime\\.\r\\?$' "$scratch/stderr"; then
  echo "FAIL: no 'Failed to setup app: ' line on standard error"; failed=1
fi
exit "$failed"

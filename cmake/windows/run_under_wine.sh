#!/usr/bin/env bash
# Runs a Windows program under Wine for the build and its tests. Its output goes through a file:
# programs it starts (the file manager, say) inherit the output and would keep a caller's pipe open
# long after the program itself has ended.
set -u
output=$(mktemp)
wine "$@" >"$output" 2>&1
status=$?
cat "$output"
rm -f "$output"
exit "$status"

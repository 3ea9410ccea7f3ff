#!/usr/bin/env bash
# Runs a Windows program under Wine for the build and its tests. Its output goes through a file:
# programs it starts (the file manager, say) inherit the output and would keep a caller's pipe open
# long after the program itself has ended. A program that hangs is ended after
# ORVANTA_WINE_RUN_SECONDS (150 by default) and fails, rather than holding up the whole run.
set -u
output=$(mktemp)
timeout --kill-after=5 "${ORVANTA_WINE_RUN_SECONDS:-150}" wine "$@" >"$output" 2>&1
status=$?
cat "$output"
rm -f "$output"
[ "$status" -eq 124 ] && echo "run_under_wine: ended after ${ORVANTA_WINE_RUN_SECONDS:-150} s" >&2
exit "$status"

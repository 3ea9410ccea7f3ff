#!/usr/bin/env bash
# Installs what is missing, checks the page-side type declarations, builds, and runs every test:
# the unit and end-to-end suites, the same suites again under AddressSanitizer and
# UndefinedBehaviorSanitizer, each fuzz target briefly, the Windows program under Wine, and last
# the two packages, each installed, run and removed.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

jobs=$(nproc)
fuzz_seconds="${ORVANTA_FUZZ_SECONDS:-20}"

echo "== the global API object's type declarations, compiled against typed page code"
npm ci --no-audit --no-fund --loglevel=error
npm run --silent check-types
echo "type declarations: ok"

echo "== debug build and tests"
cmake --preset debug -DORVANTA_WARNINGS_AS_ERRORS=ON >/dev/null
cmake --build --preset debug -j "$jobs"
ctest --preset debug

echo "== the same tests under ASan + UBSan"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
cmake --preset asan -DORVANTA_WARNINGS_AS_ERRORS=ON >/dev/null
cmake --build --preset asan -j "$jobs"
ctest --preset asan

echo "== fuzz targets, ${fuzz_seconds}s each"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs" --target fuzzers
failed=0
count=0
for fuzzer in build/fuzz/fuzz/*_fuzzer; do
  [ -x "$fuzzer" ] || continue
  count=$((count + 1))
  name=$(basename "$fuzzer")
  corpus="build/fuzz/corpus/$name"
  mkdir -p "$corpus"
  if "$fuzzer" "$corpus" -max_total_time="$fuzz_seconds" -timeout=10 -rss_limit_mb=2048 \
       >"build/fuzz/$name.log" 2>&1; then
    echo "$name: ok ($(grep -Eo 'Done [0-9]+ runs' "build/fuzz/$name.log" || echo 'ran'))"
  else
    echo "$name: FAILED"; tail -40 "build/fuzz/$name.log"; failed=$((failed + 1))
  fi
done
echo "fuzz: $((count - failed)) passed, $failed failed"
[ "$failed" -eq 0 ]

echo "== the Windows program, cross-built and tested under Wine"
bash scripts/test-windows.sh

echo "== the packages: built, installed, run and removed"
bash tests/packaging/run.sh

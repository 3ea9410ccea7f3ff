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
# CI's debug and sanitizer trees are built once and never debugged: line tables (-g1) give the
# sanitizers' reports their files and lines at a fraction of the cost of full debug information.
tree_options=()
if [ "${CI:-}" = true ]; then
  tree_options=(-DCMAKE_CXX_FLAGS_DEBUG=-g1 -DCMAKE_C_FLAGS_DEBUG=-g1)
fi

echo "== the global API object's type declarations, compiled against typed page code"
npm ci --no-audit --no-fund --loglevel=error
npm run --silent check-types
echo "type declarations: ok"

echo "== debug build and tests"
cmake --preset debug -DORVANTA_WARNINGS_AS_ERRORS=ON "${tree_options[@]}" >/dev/null
cmake --build --preset debug -j "$jobs"
ctest --preset debug -j "$jobs"

echo "== the same tests under ASan + UBSan"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
cmake --preset asan -DORVANTA_WARNINGS_AS_ERRORS=ON "${tree_options[@]}" >/dev/null
cmake --build --preset asan -j "$jobs"
ctest --preset asan -j "$jobs"

echo "== fuzz targets, ${fuzz_seconds}s each"
# The generators of the embedded tables were built and run under the sanitizers above; the fuzz tree
# takes the debug tree's rather than compiling them a third time.
cmake --preset fuzz \
  -DORVANTA_ASSET_GENERATOR="$PWD/build/debug/shell/context/asset_generator/orvanta_asset_generator" \
  -DORVANTA_PERMISSION_RESOLVER="$PWD/build/debug/shell/bridge/permissions/permission_resolver/orvanta_permission_resolver" \
  -DORVANTA_ICON_EMBEDDER="$PWD/build/debug/shell/context/icon_embedder/orvanta_icon_embedder" >/dev/null
cmake --build --preset fuzz -j "$jobs" --target fuzzers
# Each fuzz target runs on one core, so as many run at once as there are cores; their results are
# told in order once each batch has ended.
fuzzers=()
for fuzzer in build/fuzz/fuzz/*_fuzzer; do
  if [ -x "$fuzzer" ]; then fuzzers+=("$fuzzer"); fi
done
failed=0
for ((first = 0; first < ${#fuzzers[@]}; first += jobs)); do
  batch=("${fuzzers[@]:first:jobs}")
  pids=()
  for fuzzer in "${batch[@]}"; do
    name=$(basename "$fuzzer")
    corpus="build/fuzz/corpus/$name"
    mkdir -p "$corpus"
    "$fuzzer" "$corpus" -max_total_time="$fuzz_seconds" -timeout=10 -rss_limit_mb=2048 \
      >"build/fuzz/$name.log" 2>&1 &
    pids+=($!)
  done
  for index in "${!batch[@]}"; do
    name=$(basename "${batch[index]}")
    if wait "${pids[index]}"; then
      echo "$name: ok ($(grep -Eo 'Done [0-9]+ runs' "build/fuzz/$name.log" || echo 'ran'))"
    else
      echo "$name: FAILED"; tail -40 "build/fuzz/$name.log"; failed=$((failed + 1))
    fi
  done
done
echo "fuzz: $((${#fuzzers[@]} - failed)) passed, $failed failed"
[ "$failed" -eq 0 ]

echo "== the Windows program, cross-built and tested under Wine"
bash scripts/test-windows.sh

echo "== the packages: built, installed, run and removed"
bash tests/packaging/run.sh

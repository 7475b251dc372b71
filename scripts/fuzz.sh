#!/usr/bin/env bash
# Builds the libFuzzer harnesses of fuzz/ with clang (address and
# undefined-behaviour checks) in build/fuzz and runs each for SECONDS
# (default 60), at most FUZZ_PARALLEL (default 6) at a time. Corpora stay in
# build/fuzz/corpus, findings in build/fuzz/findings, logs in build/fuzz/logs.
# Prints per harness the executions, the coverage reached and every crash,
# leak, timeout or out-of-memory with its reproducer; exits 1 when there is
# any. With FUZZ_FRESH=1 each harness starts again from its seeds alone;
# FUZZ_SEED=N fixes libFuzzer's random seed, and FUZZ_RUNS=N stops each
# harness after N inputs (SECONDS then only bounds it): with both, a run
# tries much the same inputs on any machine.
# Usage: scripts/fuzz.sh [SECONDS] [HARNESS...]
set -euo pipefail

cd "$(dirname "$0")/.."
ROOT=$PWD
SECONDS_EACH=${1:-60}
shift || true
BUILD=$ROOT/build/fuzz
PARALLEL=${FUZZ_PARALLEL:-6}
JOBS=${FUZZ_BUILD_JOBS:-4}
RSS_MB=${FUZZ_RSS_MB:-2048}
TIMEOUT_EACH=${FUZZ_TIMEOUT:-25}

case "$SECONDS_EACH${FUZZ_RUNS-0}" in
  ''|*[!0-9]*) echo "usage: scripts/fuzz.sh [SECONDS] [HARNESS...] (FUZZ_RUNS: a number)" >&2; exit 2 ;;
esac

"$ROOT/scripts/install-deps.sh"

if command -v ccache >/dev/null; then
  export CCACHE_DIR=${CCACHE_DIR:-$ROOT/.cache/ccache}
fi
# Line tables are all a finding's stack needs; full debug information would
# make this folder several times larger and its build much slower.
FLAGS="-O1 -gline-tables-only -DNDEBUG"
# In CI (.ci/run, or any runner that sets CI) a compiler warning fails the
# build, as in the test build.
case "${CI:-}" in
  ""|0|false) werror=OFF ;;
  *) werror=ON ;;
esac
# Some harnesses link the tests' fakes (FOLIOSET_TESTS defines them); only
# the harnesses are built.
CC=clang CXX=clang++ cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_FLAGS_RELWITHDEBINFO="$FLAGS" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="$FLAGS" \
  -DFOLIOSET_FUZZ=ON -DFOLIOSET_TESTS=ON -DFOLIOSET_WERROR=$werror >/dev/null
cmake --build "$BUILD" -j "$JOBS" --target fuzzers

HARNESSES=("$@")
if [ ${#HARNESSES[@]} -eq 0 ]; then
  for f in "$ROOT"/fuzz/fuzz_*.cpp; do HARNESSES+=("$(basename "$f" .cpp)"); done
fi

# Seeds made by the suite's own writers.
rm -rf "$BUILD/seeds"
ASAN_OPTIONS=detect_leaks=0 QT_QPA_PLATFORM=offscreen "$BUILD/fuzz/fuzz_seeds" "$BUILD/seeds" 2>/dev/null

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=1:detect_stack_use_after_return=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$ROOT/fuzz/lsan.supp:print_suppressions=0}
export QT_QPA_PLATFORM=offscreen

run_one() {
  local name=$1
  local corpus=$BUILD/corpus/$name findings=$BUILD/findings/$name tmp=$BUILD/tmp/$name
  local log=$BUILD/logs/$name.log
  rm -rf "$findings" "$tmp"
  if [ "${FUZZ_FRESH:-0}" = 1 ]; then rm -rf "$corpus"; fi
  mkdir -p "$corpus" "$findings" "$tmp" "$BUILD/logs"
  local args=(-max_total_time="$SECONDS_EACH" -rss_limit_mb="$RSS_MB" -timeout="$TIMEOUT_EACH"
              -artifact_prefix="$findings/" -print_final_stats=1)
  if [ -n "${FUZZ_SEED:-}" ]; then args+=(-seed="$FUZZ_SEED"); fi
  if [ -n "${FUZZ_RUNS:-}" ]; then args+=(-runs="$FUZZ_RUNS"); fi
  if [ -f "$ROOT/fuzz/dict/$name.dict" ]; then args+=(-dict="$ROOT/fuzz/dict/$name.dict"); fi
  # A harness's own libFuzzer flags, one line of them.
  if [ -f "$ROOT/fuzz/options/$name.flags" ]; then
    local extra=()
    read -r -a extra <"$ROOT/fuzz/options/$name.flags" || true
    args+=("${extra[@]}")
  fi
  mkdir -p "$BUILD/seeds/$name"
  # The harness's temporary files stay below the build folder.
  TMPDIR=$tmp timeout --kill-after=30 $((SECONDS_EACH + 300)) \
    "$BUILD/fuzz/$name" "${args[@]}" "$corpus" "$BUILD/seeds/$name" >"$log" 2>&1 || true
  rm -rf "$tmp"
}

running=0
for name in "${HARNESSES[@]}"; do
  echo "fuzzing $name for ${SECONDS_EACH}s${FUZZ_RUNS:+ or $FUZZ_RUNS inputs}"
  run_one "$name" &
  running=$((running + 1))
  if [ "$running" -ge "$PARALLEL" ]; then
    wait -n || true
    running=$((running - 1))
  fi
done
wait || true

status=0
printf '\n%-16s %12s %8s %8s  %s\n' harness executions cov ft findings
for name in "${HARNESSES[@]}"; do
  log=$BUILD/logs/$name.log
  # A run cut short has no statistics: that is a finding, not the end of the list.
  execs=$( (grep -o 'stat::number_of_executed_units: [0-9]*' "$log" || true) | awk '{print $2}' | tail -1)
  cov=$( (grep -o 'cov: [0-9]*' "$log" || true) | tail -1 | awk '{print $2}')
  ft=$( (grep -o 'ft: [0-9]*' "$log" || true) | tail -1 | awk '{print $2}')
  found=()
  while IFS= read -r -d '' f; do found+=("$f"); done \
    < <(find "$BUILD/findings/$name" -type f \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' \
        -o -name 'oom-*' \) -print0 2>/dev/null)
  if [ -z "$execs" ] && [ ${#found[@]} -eq 0 ]; then
    found+=("(no statistics: see $log)")
  fi
  summary=none
  if [ ${#found[@]} -gt 0 ]; then
    status=1
    summary=$(grep -m1 -E '^==[0-9]+==ERROR|^SUMMARY|==OUTSIDE ACCESS==|==HARNESS CHECK FAILED==|ERROR: libFuzzer' \
      "$log" | cut -c1-150 || true)
  fi
  printf '%-16s %12s %8s %8s  %s\n' "$name" "${execs:-?}" "${cov:-?}" "${ft:-?}" "$summary"
  for f in "${found[@]}"; do
    echo "    reproducer: $f  (log: $log; rerun: $BUILD/fuzz/$name $f)"
  done
done
exit $status

#!/usr/bin/env bash
# make fuzz: builds the libFuzzer targets of fuzz/ (clang, AddressSanitizer and UndefinedBehaviorSanitizer,
# in the sanitizer build folder) and runs each for FUZZ_SECONDS (default 60) from its seed corpus in
# fuzz/corpus/<target>/. Prints executions per second for each target and, for a crash, the sanitizer's
# report and the command that reproduces it; exits non-zero when a target crashed.
#   FUZZ_SECONDS=N       seconds per target
#   FUZZ_TARGETS="a b"   only these targets (names as in fuzz/corpus)
#   FUZZ_BUILD=DIR       the build folder (default build-asan, shared with `make sanitize`)
set -uo pipefail
cd "$(dirname "$0")/.."
build=${FUZZ_BUILD:-build-asan}
seconds=${FUZZ_SECONDS:-60}
jobs=${JOBS:-2}
targets=${FUZZ_TARGETS:-$(ls fuzz/corpus)}

scripts/sanitizer-build.sh "$build" address || exit 1
cmake --build "$build" -j"$jobs" --target $(printf 'fuzz_%s ' $targets) || exit 1

# A finding fails at once with a full report; leaks count as findings.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:symbolize=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/scripts/lsan-suppressions.txt}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

failed=()
printf '%-22s %10s %10s %8s  %s\n' target executions "execs/s" corpus result
for target in $targets; do
  work="$build/fuzz/work/$target"        # what the runs have found so far (kept between runs)
  crashes="$build/fuzz/crashes/$target"  # reproducers of findings
  log="$build/fuzz/logs/$target.log"
  mkdir -p "$work" "$crashes" "$(dirname "$log")"
  "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$crashes/" "$work" "fuzz/corpus/$target" >"$log" 2>&1
  status=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  runs=${runs:-$(grep -o '^#[0-9]*' "$log" | tail -1 | tr -d '#')}
  rate=$(( ${runs:-0} / (seconds > 0 ? seconds : 1) ))
  size=$(find "$work" -type f | wc -l)
  if [ $status -eq 0 ]; then
    printf '%-22s %10s %10s %8s  %s\n' "$target" "${runs:-0}" "$rate" "$size" "no crash"
  else
    failed+=("$target")
    reproducer=$(sed -n 's/.*Test unit written to \(.*\)$/\1/p' "$log" | tail -1)
    printf '%-22s %10s %10s %8s  %s\n' "$target" "${runs:-0}" "$rate" "$size" "CRASH (log: $log)"
    sed -n '/^==[0-9]*==ERROR\|runtime error\|^==[0-9]*== ERROR\|deadly signal\|Timeout\|out-of-memory/,/^SUMMARY/p' "$log" |
      head -40 | sed 's/^/    /'
    echo "    reproduce: $build/fuzz/fuzz_$target ${reproducer:-<see log>}"
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz: findings in ${failed[*]}" >&2
  exit 1
fi

#!/usr/bin/env bash
# make sanitize: the test suite built with Debian's clang under AddressSanitizer and
# UndefinedBehaviorSanitizer (build-asan), then the threaded tests under ThreadSanitizer (build-tsan).
# Any finding ends the test that made it, so it fails.
#   SANITIZE_MODULES="registry profile"   only these test programs (names of add_module_tests, e.g. the
#                                         platform's modules, printer, host, setup_config); default: all
#   TSAN_MODULES="system registry"        the test programs run under ThreadSanitizer
set -uo pipefail
cd "$(dirname "$0")/.."
jobs=${JOBS:-2}
asan_build=${ASAN_BUILD:-build-asan}
tsan_build=${TSAN_BUILD:-build-tsan}
# The threaded tests: threads and cross-thread waits (system), the hive lock (registry), the INI writers
# (profile), the spooler lock (spooler), cross-thread messages (user), worker threads (classlib).
tsan_modules=${TSAN_MODULES:-system registry profile spooler user classlib}

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/scripts/lsan-suppressions.txt}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export TSAN_OPTIONS=${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1}

# run_suite DIR KIND MODULES...: builds the modules' test programs (everything when none are named) and
# runs their cases through CTest.
run_suite() {
  local dir=$1 kind=$2
  shift 2
  scripts/sanitizer-build.sh "$dir" "$kind" || return 1
  if [ $# -eq 0 ]; then
    cmake --build "$dir" -j"$jobs" || return 1
    (cd "$dir" && ctest --output-on-failure -j"$jobs")
  else
    cmake --build "$dir" -j"$jobs" --target $(printf 'test_%s ' "$@") || return 1
    local labels
    labels=$(IFS='|'; echo "$*")
    (cd "$dir" && ctest --output-on-failure -j"$jobs" -L "^($labels)\$")
  fi
}

status=0
echo "== AddressSanitizer + UndefinedBehaviorSanitizer (${SANITIZE_MODULES:-every test})"
# shellcheck disable=SC2086
run_suite "$asan_build" address ${SANITIZE_MODULES:-} || status=1
echo "== ThreadSanitizer ($tsan_modules)"
# shellcheck disable=SC2086
run_suite "$tsan_build" thread $tsan_modules || status=1
exit $status

#!/usr/bin/env bash
# Configures a sanitizer build folder with Debian's clang (once; later calls keep it):
#   scripts/sanitizer-build.sh DIR address   AddressSanitizer + UndefinedBehaviorSanitizer, with the fuzz
#                                            targets (the same objects serve `make sanitize` and `make fuzz`)
#   scripts/sanitizer-build.sh DIR thread    ThreadSanitizer
set -euo pipefail
cd "$(dirname "$0")/.."
dir=$1
kind=$2
command -v clang++ >/dev/null || { echo "clang is missing (make setup installs it)" >&2; exit 1; }
[ -f "$dir/CMakeCache.txt" ] && exit 0
generator=$(command -v ninja >/dev/null && echo "-G Ninja" || true)
fuzz=$([ "$kind" = address ] && echo ON || echo OFF)
CC=clang CXX=clang++ cmake -S . -B "$dir" $generator -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVWIN_SANITIZE="$kind" -DVWIN_FUZZ="$fuzz" >/dev/null

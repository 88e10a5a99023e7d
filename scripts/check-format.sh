#!/usr/bin/env bash
# Checks that every C++ file git tracks is formatted by the project's .clang-format; lists the files that
# are not and exits non-zero. `clang-format -i FILE` formats one.
set -euo pipefail
cd "$(dirname "$0")/.."
command -v clang-format >/dev/null || { echo "clang-format is missing (make setup installs it)" >&2; exit 1; }
unformatted=$(git ls-files -z '*.cpp' '*.h' |
  xargs -0 -n 64 -P 2 clang-format --dry-run -Werror 2>&1 |
  sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' | sort -u || true)
if [ -n "$unformatted" ]; then
  echo "Not formatted by .clang-format (run clang-format -i on them):" >&2
  printf '  %s\n' $unformatted >&2
  exit 1
fi
echo "Formatting: every C++ file follows .clang-format"

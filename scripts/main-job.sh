#!/usr/bin/env bash
# The main job on the default machine: open it (creating it on first use) and show its summary.
set -euo pipefail
build=${1:-build}
machine=${2:-machine}
"$build/bin/vwin" --machine "$machine" info

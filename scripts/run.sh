#!/usr/bin/env bash
# Sets up, builds and runs labelon on a definition file (the shipped example by default).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
scripts/build.sh release
exec build/release/bin/labelon-cli check "${1:-examples/default.txt}"

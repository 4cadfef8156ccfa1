#!/usr/bin/env bash
# Sets up, builds and starts labelon. Without a file it opens default.txt
# beside the program, which is examples/default.txt.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
scripts/build.sh release
exec build/release/bin/labelon "$@"

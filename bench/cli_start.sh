#!/usr/bin/env bash
# One labelon-cli process against uchardet on the same small file, side by
# side in one hyperfine run (interleaved rounds, so both see the same load):
# what a script pays per call. Also a command that draws, for scale.
#   bench/cli_start.sh LABELON_CLI [FILE]
set -euo pipefail

cli=$1
file=${2:-$(dirname "$0")/../tests/definition/data/sheet.sjis.txt}
for tool in hyperfine uchardet; do
    command -v "$tool" >/dev/null || { echo "$tool is not installed (scripts/setup.sh $tool)" >&2; exit 1; }
done
png=$(mktemp --suffix=.png)
trap 'rm -f "$png"' EXIT

hyperfine -N --warmup 20 --runs 300 \
    "uchardet $file" \
    "$cli detect $file" \
    "$cli check $file"
hyperfine -N --warmup 3 --runs 30 \
    "$cli png -o $png $file"

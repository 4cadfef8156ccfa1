#!/usr/bin/env bash
# What a script pays per labelon-cli call: one process telling the encoding
# of a small file against uchardet on the same file, in three rounds so that
# both see the same load (each round's summary gives the ratio). Then a
# command that loads Qt, and one that draws, for scale.
#   bench/cli_start.sh LABELON_CLI [FILE]
set -euo pipefail

cli=$1
file=${2:-$(dirname "$0")/../tests/definition/data/sheet.sjis.txt}
for tool in hyperfine uchardet; do
    command -v "$tool" >/dev/null || { echo "$tool is not installed (scripts/setup.sh $tool)" >&2; exit 1; }
done
png=$(mktemp --suffix=.png)
trap 'rm -f "$png"' EXIT

for round in 1 2 3; do
    echo "== round $round"
    hyperfine -N --warmup 20 --runs 200 "uchardet $file" "$cli detect $file"
done
hyperfine -N --warmup 3 --runs 30 "$cli check $file" "$cli png -o $png $file"

#!/usr/bin/env bash
# Two labelon-cli at once on the same file: set with set, calibrate with
# calibrate. Each waits for the other's read-modify-write, so no edit is lost.
#   concurrent_edits_test.sh LABELON_CLI SHEET
set -uo pipefail

cli=$1
sheet=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
. "$(dirname "$0")/../checks.sh"

lost=0
for pair in $(seq 1 200); do
    cp "$sheet" "$work/sheet.txt"
    "$cli" set "$work/sheet.txt" LabelPaper.rows=3 >/dev/null 2>"$work/err1" &
    first=$!
    "$cli" set "$work/sheet.txt" LabelPaper.columns=2 >/dev/null 2>"$work/err2"
    wait "$first"
    if ! grep -aq '^rows *= *3' "$work/sheet.txt" || ! grep -aq '^columns *= *2' "$work/sheet.txt"; then
        lost=$((lost + 1))
        [ "$lost" -gt 1 ] || cat "$work/err1" "$work/err2"
    fi
done
check "set: edits lost in 200 pairs at once" "$lost" 0
check "set: no lock file left beside the definition" "$(ls -A "$work" | grep -c '\.lock$')" 0

lost=0
export XDG_CONFIG_HOME="$work/config"
for pair in $(seq 1 100); do
    rm -f "$work/config/labelon/calibration.json"
    "$cli" calibrate --printer "first$pair" --offset 1,2 >/dev/null 2>"$work/err1" &
    first=$!
    "$cli" calibrate --printer "second$pair" --offset 3,4 >/dev/null 2>"$work/err2"
    wait "$first"
    for printer in "first$pair" "second$pair"; do
        if ! grep -q "\"$printer\"" "$work/config/labelon/calibration.json"; then
            lost=$((lost + 1))
        fi
    done
done
check "calibrate: printers lost in 100 pairs at once" "$lost" 0

checks_passed

#!/usr/bin/env bash
# The catalogue's roll labels through labelon-cli: new writes a definition
# in either unit that check loads without a message, and pdf makes one page
# of the label's own size.
#   roll_stock_test.sh LABELON_CLI
set -euo pipefail

cli=$1
command -v pdfinfo >/dev/null || { echo "SKIPPED: pdfinfo is not installed (poppler-utils)"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
. "$(dirname "$0")/../checks.sh"

# page_size PDF WIDTH_MM HEIGHT_MM: "within 0.5 pt" when the first page is that size
page_size() {
    pdfinfo "$1" | awk -v w="$2" -v h="$3" '/^Page size:/ {
        dw = $3 - w * 72 / 25.4; dh = $5 - h * 72 / 25.4
        if (dw < 0) dw = -dw; if (dh < 0) dh = -dh
        print (dw < 0.5 && dh < 0.5) ? "within 0.5 pt" : "is " $3 " x " $5 " pt" }'
}

for size in 62x29 62x100 29x90 38x90 50x30 40x30; do
    width=${size%x*}
    height=${size#*x}
    for unit in mm 0.1mm; do
        name="roll-$size in $unit"
        file="$work/$size-$unit.txt"
        "$cli" new --stock "roll-$size" --unit "$unit" -o "$file"
        check "$name: names its unit" "$(grep -c "^unit = $unit\$" "$file")" 1
        status=0
        "$cli" check "$file" >"$work/check.out" 2>"$work/check.err" || status=$?
        check "$name: check loads it" "$status" 0
        check "$name: without a message" "$(wc -c <"$work/check.err")" 0
        "$cli" pdf --date 2026-12-17 -o "$work/$size-$unit.pdf" "$file"
        check "$name: one page" "$(pdfinfo "$work/$size-$unit.pdf" | awk '/^Pages:/ { print $2 }')" 1
        check "$name: the page is the label" "$(page_size "$work/$size-$unit.pdf" "$width" "$height")" \
            "within 0.5 pt"
    done
done

checks_passed

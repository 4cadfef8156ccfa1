#!/usr/bin/env bash
# labelon-cli pdf --count N: N labels row by row, the first sheet from
# --start on, further sheets from their first label; a wrong count is a
# usage error (exit 2).
#   label_count_test.sh LABELON_CLI
set -euo pipefail

cli=$1
for tool in pdfinfo pdftotext; do
    command -v "$tool" >/dev/null || { echo "SKIPPED: $tool is not installed (poppler-utils)"; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
. "$(dirname "$0")/../checks.sh"

# sheet FILE COLUMNS ROWS: labels of 30 x 30 mm edge to edge, each with the
# caption ラ near its top left.
sheet() {
    printf '\xef\xbb\xbf[LabelPaper]\nfont_name = Noto Sans CJK JP\nunit = mm\n' >"$1"
    printf 'width = %s\nheight = %s\ntop_margin = 0\nleft_margin = 0\n' $(($2 * 30)) $(($3 * 30)) >>"$1"
    printf 'label_width = 30\nlabel_height = 30\ncolumns = %s\nrows = %s\n' "$2" "$3" >>"$1"
    printf 'column_margin = 0\nrow_margin = 0\n' >>"$1"
    printf '[LabelString0]\ncaption = ラ\nfont_height = 10\ntop = 5\nbottom = 15\nleft = 2\nright = 28\n' >>"$1"
}
pages() { pdfinfo "$1" | awk '/^Pages:/ { print $2 }'; }
# labels PDF PAGE: the labels printed on the page as "row,column" (from 0), row by row
labels() {
    pdftotext -f "$2" -l "$2" -bbox "$1" - | grep '>ラ<' \
        | sed -E 's/.*xMin="([0-9.]+)" yMin="([0-9.]+)".*/\1 \2/' \
        | awk '{ printf "%d,%d\n", $2 / 85.04, $1 / 85.04 }' | sort -t, -k1,1n -k2,2n | tr '\n' ' ' \
        | sed 's/ $//'
}

sheet "$work/six.txt" 3 2 # labels 1 to 6: rows 0 and 1, columns 0 to 2
all="0,0 0,1 0,2 1,0 1,1 1,2"

"$cli" pdf --count 4 -o "$work/four.pdf" "$work/six.txt"
check "4 labels: one page" "$(pages "$work/four.pdf")" 1
check "4 labels: the first four" "$(labels "$work/four.pdf" 1)" "0,0 0,1 0,2 1,0"

"$cli" pdf --start 5 --count 9 -o "$work/nine.pdf" "$work/six.txt"
check "9 labels from label 5: three sheets" "$(pages "$work/nine.pdf")" 3
check "the first sheet from label 5 on" "$(labels "$work/nine.pdf" 1)" "1,1 1,2"
check "then a whole sheet" "$(labels "$work/nine.pdf" 2)" "$all"
check "then the last label from the first on" "$(labels "$work/nine.pdf" 3)" "0,0"

"$cli" pdf --start 5 --count 14 -o "$work/fourteen.pdf" "$work/six.txt"
check "14 labels from label 5: 2 + 6 + 6" "$(pages "$work/fourteen.pdf")" 3
check "the last sheet is whole" "$(labels "$work/fourteen.pdf" 3)" "$all"

# --skip leaves labels of the first sheet out; the count passes over them.
"$cli" pdf --start 2 --skip 0,2 --count 6 -o "$work/skip.pdf" "$work/six.txt"
check "labels left out on the first sheet" "$(labels "$work/skip.pdf" 1)" "0,1 1,0 1,1 1,2"
check "and the rest on the next sheet" "$(labels "$work/skip.pdf" 2)" "0,0 0,1"

# A paper of one label, such as a roll: N labels are N pages.
sheet "$work/roll.txt" 1 1
"$cli" pdf --count 5 -o "$work/roll.pdf" "$work/roll.txt"
check "one-label paper: 5 labels are 5 pages" "$(pages "$work/roll.pdf")" 5
check "a label on every page" "$(pdftotext "$work/roll.pdf" - | grep -c 'ラ')" 5
check "each page the label's size" \
    "$(pdfinfo -f 1 -l 5 "$work/roll.pdf" | awk '/^Page +[0-9]+ size:/ { printf "%.0fx%.0f ", $4, $6 }')" \
    "85x85 85x85 85x85 85x85 85x85 "

# usage_error NAME ARGS...: exits 2 and names the problem with the usage
usage_error() {
    local name=$1 status=0
    shift
    "$@" 2>"$work/err" >/dev/null || status=$?
    check "$name: exit 2" "$status" 2
    check "$name: says why, with the usage" \
        "$(grep -c -e '^labelon-cli: .*--count' -e '^usage: ' "$work/err")" 2
}
usage_error "--count 0" "$cli" pdf --count 0 -o "$work/x.pdf" "$work/six.txt"
usage_error "--count -3" "$cli" pdf --count -3 -o "$work/x.pdf" "$work/six.txt"
usage_error "--count two" "$cli" pdf --count two -o "$work/x.pdf" "$work/six.txt"
usage_error "--count with --copies" "$cli" pdf --count 3 --copies 2 -o "$work/x.pdf" "$work/six.txt"
usage_error "--count with --alignment" "$cli" pdf --count 3 --alignment -o "$work/x.pdf" "$work/six.txt"
usage_error "print --count 0" "$cli" print --printer none --count 0 "$work/six.txt"
usage_error "more than 9999 sheets" "$cli" pdf --count 10000 -o "$work/x.pdf" "$work/roll.txt"
check "nothing written on a usage error" "$(ls "$work" | grep -c '^x.pdf$' || true)" 0

"$cli" pdf --count 9999 -o "$work/most.pdf" "$work/roll.txt"
check "9999 sheets are made" "$(pages "$work/most.pdf")" 9999

checks_passed

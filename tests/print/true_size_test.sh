#!/usr/bin/env bash
# A definition that names its unit prints at its real size: labelon-cli pdf
# without --paper makes pages of the paper's own size, and on a larger page
# the sheet keeps its size at the top-left corner.
#   true_size_test.sh LABELON_CLI
set -euo pipefail

cli=$1
for tool in pdfinfo pdftotext; do
    command -v "$tool" >/dev/null || { echo "SKIPPED: $tool is not installed (poppler-utils)"; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
. "$(dirname "$0")/../checks.sh"

# sheet FILE WIDTH HEIGHT UNIT-LINE CAPTION-BOX: one label over the whole paper,
# a caption 位置 in the box "top bottom left right".
sheet() {
    local box=($5)
    printf '\xef\xbb\xbf; 寸法の確認\n[LabelPaper]\nfont_name = Noto Sans CJK JP\n' >"$1"
    printf 'width = %s\nheight = %s\ntop_margin = 0\nleft_margin = 0\n' "$2" "$3" >>"$1"
    printf 'label_width = %s\nlabel_height = %s\ncolumns = 1\nrows = 1\n' "$2" "$3" >>"$1"
    printf 'column_margin = 0\nrow_margin = 0\n%s\n' "$4" >>"$1"
    printf '[LabelString0]\ncaption = 位置\nfont_height = %s\n' $((box[1] - box[0])) >>"$1"
    printf 'top = %s\nbottom = %s\nleft = %s\nright = %s\n' "${box[@]}" >>"$1"
}
size() { pdfinfo "$1" | awk '/^Page size:/ { printf "%.2f x %.2f", $3, $5 }'; }
bbox() { # pdf -> "xMin yMin xMax yMax" of the caption
    pdftotext -bbox "$1" - | grep -m1 '位置' \
        | sed -E 's/.*xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)".*/\1 \2 \3 \4/'
}
# within LIMIT "a1 a2 .." "b1 b2 ..": whether every pair differs by less than LIMIT points
within() {
    echo "$2 $3" | awk -v limit="$1" '{
        n = NF / 2; worst = 0
        for (i = 1; i <= n; i++) { d = $i - $(i + n); if (d < 0) d = -d; if (d > worst) worst = d }
        print (worst < limit) ? "within " limit " pt" : "off by " worst " pt" }'
}
# page_near "W x H" WIDTH_PT HEIGHT_PT: a PDF page is whole points, so within 0.5 pt
page_near() { within 0.5 "$(echo "$1" | tr -d x)" "$2 $3"; }

# A 62 x 29 mm roll label in millimetres: one page of its own size.
sheet "$work/roll.txt" 62 29 'unit = mm' '2 12 4 58'
"$cli" pdf -o "$work/roll.pdf" "$work/roll.txt"
check "a roll label's page is 62 x 29 mm" "$(page_near "$(size "$work/roll.pdf")" 175.75 82.20)" \
    "within 0.5 pt"
check "one page" "$(pdfinfo "$work/roll.pdf" | awk '/^Pages:/ { print $2 }')" 1

# An A4 sheet in tenths of a millimetre: an A4 page.
sheet "$work/a4.txt" 2100 2970 'unit = 0.1mm' '100 200 100 900'
"$cli" pdf -o "$work/a4.pdf" "$work/a4.txt"
check "an A4 sheet in 0.1 mm makes A4 pages" "$(page_near "$(size "$work/a4.pdf")" 595.28 841.89)" \
    "within 0.5 pt"

# A 100 x 50 mm sheet in hundredths of a millimetre on A4 keeps its size at
# the top left: its caption lands where it does on a page of its own size,
# and where the same sheet without a unit lands stretched over exactly its
# size. The box 10 to 50 mm across has its centre at 30 mm = 85.04 pt.
sheet "$work/small.txt" 10000 5000 'unit = 0.01mm' '1000 1800 1000 5000'
"$cli" pdf -o "$work/small-own.pdf" "$work/small.txt"
"$cli" pdf --paper A4 -o "$work/small-a4.pdf" "$work/small.txt"
check "a small sheet's own page" "$(page_near "$(size "$work/small-own.pdf")" 283.46 141.73)" \
    "within 0.5 pt"
check "--paper A4 is A4" "$(page_near "$(size "$work/small-a4.pdf")" 595.28 841.89)" "within 0.5 pt"
own=$(bbox "$work/small-own.pdf")
on_a4=$(bbox "$work/small-a4.pdf")
check "on A4 the text stays where it is on its own page" "$(within 0.05 "$own" "$on_a4")" \
    "within 0.05 pt"
check "centred 30 mm across" "$(echo "$on_a4" | awk '{ c = ($1 + $3) / 2 - 85.04; if (c < 0) c = -c
    print (c < 0.3) ? "yes" : "no: " ($1 + $3) / 2 }')" yes
sheet "$work/stretched.txt" 10000 5000 '' '1000 1800 1000 5000'
"$cli" pdf --paper 100x50mm -o "$work/stretched.pdf" "$work/stretched.txt"
check "as the same sheet stretched over its own size" \
    "$(within 0.3 "$(bbox "$work/stretched.pdf")" "$on_a4")" "within 0.3 pt"

# Calibration still applies: printed = scale x position + offset, in
# millimetres from the paper's top-left corner.
"$cli" pdf --paper A4 --offset 5,-3 --scale 102,98 -o "$work/moved.pdf" "$work/small.txt"
check "calibrated at true size" "$(echo "$on_a4 $(bbox "$work/moved.pdf")" | awk '{
    ox = 5 * 72 / 25.4; oy = -3 * 72 / 25.4; sx = 1.02; sy = 0.98; worst = 0
    d[1] = $5 - (sx * $1 + ox); d[2] = $6 - (sy * $2 + oy)
    d[3] = $7 - (sx * $3 + ox); d[4] = $8 - (sy * $4 + oy)
    for (i = 1; i <= 4; i++) { a = d[i] < 0 ? -d[i] : d[i]; if (a > worst) worst = a }
    print (worst < 0.05) ? "within 0.05 pt" : "off by " worst " pt" }')" "within 0.05 pt"

# Without a unit nothing changes: A4 by default, the sheet over the whole page.
"$cli" pdf -o "$work/plain.pdf" "$work/stretched.txt"
check "no unit: A4 by default" "$(pdfinfo "$work/plain.pdf" | awk '/^Page size:/ { print $NF }')" "(A4)"
check "no unit: stretched over A4, centred at 30 % across" \
    "$(bbox "$work/plain.pdf" | awk '{ c = ($1 + $3) / 2 - 595.28 * 0.3; if (c < 0) c = -c
    print (c < 0.3) ? "yes" : "no: " ($1 + $3) / 2 }')" yes

# A sheet whose own size cannot be a page asks for --paper.
sheet "$work/huge.txt" 20000 100 'unit = mm' '10 20 0 100'
status=0
"$cli" pdf -o "$work/huge.pdf" "$work/huge.txt" 2>"$work/huge.err" || status=$?
check "a 20 m sheet fails" "$status" 1
check "and says to give --paper" "$(grep -c -- '--paper' "$work/huge.err")" 1
"$cli" pdf --paper A4 -o "$work/huge.pdf" "$work/huge.txt"
check "on a given paper it prints" "$(pdfinfo "$work/huge.pdf" | awk '/^Page size:/ { print $NF }')" "(A4)"

checks_passed

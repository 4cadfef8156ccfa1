#!/usr/bin/env bash
# Checks the PDF that labelon-cli writes with poppler's tools: one page per
# copy, the date once in every selected label, the definition's font embedded.
#   pdf_output_test.sh LABELON_CLI SHEET
set -euo pipefail

cli=$1
sheet=$2
for tool in pdfinfo pdftotext pdffonts; do
    command -v "$tool" >/dev/null || { echo "SKIPPED: $tool is not installed (poppler-utils)"; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
. "$(dirname "$0")/../checks.sh"

# The sheet has 3 x 8 labels; leaving out one gives 23 dates a page.
"$cli" pdf --copies 3 --skip 0,1 --date 2026-12-15 -o "$work/sheet.pdf" "$sheet"
check "one page per copy" "$(pdfinfo "$work/sheet.pdf" | awk '/^Pages:/ { print $2 }')" 3
check "A4 by default" "$(pdfinfo "$work/sheet.pdf" | awk '/^Page size:/ { print $NF }')" "(A4)"
check "the date in every selected label" "$(pdftotext "$work/sheet.pdf" - | grep -o '26/12/15' | wc -l)" 69
check "the caption in every selected label" "$(pdftotext "$work/sheet.pdf" - | grep -o '賞味期限' | wc -l)" 69
check "the definition's font embedded" \
    "$(pdffonts "$work/sheet.pdf" | awk 'NR > 2 && /NotoSansCJK/ && $(NF-4) == "yes" { n++ } END { print n + 0 }')" 1

"$cli" pdf --paper 100x50mm -o "$work/small.pdf" "$sheet"
check "a paper of its own size" "$(pdfinfo "$work/small.pdf" | awk '/^Page size:/ { printf "%.0fx%.0f", $3, $5 }')" 283x142

# A square definition on A4 stretches separately across and down: a caption
# centred on x = 10 of 100 units and starting at y = 50 of 100 lands at
# 59.5 pt across (595.3 / 10) and 421 pt down (841.9 / 2).
printf '\xef\xbb\xbf[LabelPaper]\nfont_name = Noto Sans CJK JP\nwidth = 100\nheight = 100\n%s\n' \
    'top_margin = 0
left_margin = 0
label_width = 100
label_height = 100
columns = 1
rows = 1
column_margin = 0
row_margin = 0
[LabelString0]
caption = 位置
font_height = 4
top = 50
bottom = 54
left = 0
right = 20' >"$work/square.txt"
"$cli" pdf -o "$work/square.pdf" "$work/square.txt"
word=$(pdftotext -bbox "$work/square.pdf" - | grep -m1 '位置')
centre=$(echo "$word" | sed -E 's/.*xMin="([0-9.]+)".*xMax="([0-9.]+)".*/\1 \2/' | awk '{ printf "%.0f", ($1 + $2) / 2 }')
top=$(echo "$word" | sed -E 's/.*yMin="([0-9.]+)".*/\1/' | awk '{ printf "%.0f", $1 / 5 }')
check "stretched across: centred at 59.5 pt" "$centre" 60
check "stretched down: starting near 421 pt" "$top" 84

# A calibration moves every position on the paper by printed = scale x
# position + offset (millimetres from the paper's top-left corner). Each
# edge of the caption's box, in points, must land where the formula puts it.
bbox() { # pdf -> "xMin yMin xMax yMax" of the caption
    pdftotext -bbox "$1" - | grep -m1 '位置' \
        | sed -E 's/.*xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)".*/\1 \2 \3 \4/'
}
plain=$(bbox "$work/square.pdf")
while read -r name offset scale; do
    "$cli" pdf --offset "$offset" --scale "$scale" -o "$work/moved.pdf" "$work/square.txt"
    moved=$(bbox "$work/moved.pdf")
    check "calibrated: $name" "$(echo "$plain $moved $offset $scale" | tr ',' ' ' | awk '{
        ox = $9 * 72 / 25.4; oy = $10 * 72 / 25.4; sx = $11 / 100; sy = $12 / 100
        worst = 0
        d[1] = $5 - (sx * $1 + ox); d[2] = $6 - (sy * $2 + oy)
        d[3] = $7 - (sx * $3 + ox); d[4] = $8 - (sy * $4 + oy)
        for (i = 1; i <= 4; i++) { a = d[i] < 0 ? -d[i] : d[i]; if (a > worst) worst = a }
        print (worst < 0.05) ? "within 0.05 pt" : "off by " worst " pt" }')" "within 0.05 pt"
done <<'ROWS'
moved-right-and-down 10,5 100,100
moved-left-and-up -7.5,-12.25 100,100
stretched-across 0,0 110,100
shrunk-down 0,0 100,90
moved-and-scaled -5,50 90.5,109.75
ROWS

# The stored calibration of a printer, shown without printing.
export XDG_CONFIG_HOME="$work/config"
"$cli" calibrate --printer shop --offset 10,5 >/dev/null
"$cli" pdf --calibration shop -o "$work/stored.pdf" "$work/square.txt"
"$cli" pdf --offset 10,5 -o "$work/given.pdf" "$work/square.txt"
check "--calibration uses the printer's stored values" "$(bbox "$work/stored.pdf")" "$(bbox "$work/given.pdf")"
"$cli" pdf --calibration shop --scale 95,95 -o "$work/both.pdf" "$work/square.txt"
"$cli" pdf --offset 10,5 --scale 95,95 -o "$work/given.pdf" "$work/square.txt"
check "--scale overrides only the scale of --calibration" "$(bbox "$work/both.pdf")" "$(bbox "$work/given.pdf")"
check "no calibration stored: as without" \
    "$("$cli" pdf --calibration nobody -o "$work/nobody.pdf" "$work/square.txt"; bbox "$work/nobody.pdf")" "$plain"

"$cli" pdf --alignment --copies 3 -o "$work/alignment.pdf" "$sheet"
check "alignment sheet: one page per copy" "$(pdfinfo "$work/alignment.pdf" | awk '/^Pages:/ { print $2 }')" 3
check "alignment sheet: no texts of the definition" "$(pdftotext "$work/alignment.pdf" - | grep -c '賞味期限' || true)" 0
check "alignment sheet: 100 and 200 mm on both rulers" "$(pdftotext -f 1 -l 1 "$work/alignment.pdf" - | grep -cxE '(100|200)' || true)" 4

for row in "offset beyond 50|--offset 50.5,0" "scale below 90|--scale 89,100" "malformed offset|--offset 1" \
    "scale not a number|--scale nan,100"; do
    name=${row%%|*}
    if "$cli" pdf ${row#*|} -o "$work/bad.pdf" "$sheet" 2>"$work/bad.err"; then status=0; else status=$?; fi
    check "$name: exit 2" "$status" 2
    check "$name: one line says why" "$(head -n 1 "$work/bad.err" | grep -c '^labelon-cli: ')" 1
done
check "refused values write nothing" "$(ls "$work" | grep -c '^bad.pdf$' || true)" 0

if "$cli" pdf -o "$work/missing-folder/out.pdf" "$sheet" 2>/dev/null; then status=0; else status=$?; fi
check "an unwritable output fails" "$status" 1
check "and leaves nothing behind" "$(ls "$work" | grep -c missing-folder || true)" 0

# A print date before today prints all the same, with a warning on stderr.
"$cli" pdf --date 2000-01-01 -o "$work/past.pdf" "$sheet" 2>"$work/past.err"
check "a past date: a warning on stderr" "$(grep -c '^labelon-cli: warning: the print date 2000-01-01 has passed$' "$work/past.err")" 1
"$cli" pdf --date 9999-12-31 -o "$work/later.pdf" "$sheet" 2>"$work/later.err"
check "a later date: no warning" "$(grep -c 'has passed' "$work/later.err" || true)" 0

# Two dates: [Date] in the Japanese calendar for the picked date, [Date1]
# for the base date its 30 days are added to.
printf '\xef\xbb\xbf[LabelPaper]\nfont_name = Noto Sans CJK JP\nwidth = 100\nheight = 100\n%s\n' \
    'top_margin = 0
left_margin = 0
label_width = 100
label_height = 100
columns = 1
rows = 1
column_margin = 0
row_margin = 0
[Date]
font_height = 6
top = 10
bottom = 20
left = 0
right = 100
days_to_add = 30
format = {Gy年M月d日}
[Date1]
font_height = 6
top = 30
bottom = 40
left = 0
right = 100
format = 製造 {yyyy.MM.dd}' >"$work/two-dates.txt"
"$cli" pdf --date 2027-01-14 -o "$work/two-dates.pdf" "$work/two-dates.txt"
# The font draws 月 and 日 with the glyphs of the Kangxi radicals ⽉ and ⽇,
# which is what the text layer then gives back for them.
check "the era date in the text layer" "$(pdftotext "$work/two-dates.pdf" - | grep -cE '令和9年1[月⽉]14[日⽇]')" 1
check "the second date in the text layer" "$(pdftotext "$work/two-dates.pdf" - | grep -c '製造 2026.12.15')" 1

# A file without the new date keys draws the very page it drew before they
# came: the page's content stream, uncompressed, hashes as it always did.
if command -v qpdf >/dev/null; then
    "$cli" pdf --date 2026-12-15 -o "$work/plain.pdf" "$sheet" 2>/dev/null
    contents=$(qpdf --show-pages "$work/plain.pdf" | awk '/content:/ { getline; print $1 }')
    check "the same content stream as before" \
        "$(for o in $contents; do qpdf --show-object="$o" --filtered-stream-data "$work/plain.pdf"; done | sha256sum | cut -d' ' -f1)" \
        b897cbe493559c8c23d0147b074f6ec1014ad05a40a9d5b3d65497e050d7de57
else
    echo "qpdf is not installed: the content stream is not compared"
fi

checks_passed

#!/usr/bin/env bash
# Reads back with an independent decoder (zxing-cpp's ZXingReader) every kind
# of barcode that labelon-cli draws: from its PNG preview and from its PDF
# rendered at 300 and 600 dpi. The text and the symbology identifier must be
# the data with its date fields filled in.
#   barcode_reading_test.sh LABELON_CLI
set -euo pipefail

cli=$1
for tool in ZXingReader pdftoppm pdfimages; do
    command -v "$tool" >/dev/null || { echo "SKIPPED: $tool is not installed"; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
. "$(dirname "$0")/../checks.sh"

# One label of 60 x 40 mm: zxing-cpp 2.0 reads one symbol a picture best.
# [Date1] is 30 days after the print date, for a barcode with date = 1.
sheet() { # type, data, date item
    printf '; ラベル定義\n[LabelPaper]\nfont_name = DejaVu Sans\nwidth = 700\nheight = 500\n'
    printf 'top_margin = 50\nleft_margin = 50\nlabel_width = 600\nlabel_height = 400\n'
    printf 'columns = 1\nrows = 1\ncolumn_margin = 0\nrow_margin = 0\nunit = 0.1mm\n'
    printf '[Date]\nfont_height = 40\ntop = 20\nbottom = 60\nleft = 0\nright = 600\ndays_to_add = 0\n'
    printf '[Date1]\nfont_height = 0\ntop = 0\nbottom = 0\nleft = 0\nright = 0\ndays_to_add = 30\n'
    printf '[Barcode4]\ntype = %s\ndata = %s\ntop = 80\nbottom = 380\nleft = 20\nright = 580\ndate = %s\n' \
        "$1" "$2" "$3"
}

# What the reader says of a picture: "identifier text".
read_code() {
    ZXingReader -noscale "$1" 2>&1 | awk -F': *' '
        /^Text:/ { text = substr($0, index($0, "\"") + 1); sub(/"$/, "", text) }
        /^Identifier:/ { id = $2 }
        END { print id " " text }'
}

# type | data | date item | identifier and text read back (print date 2026-12-17);
# zxing-cpp writes DataBar Expanded's GS1 data with its AIs in parentheses.
cases='ean13|490123456789|0|]E0 4901234567894
ean13|4901234567894|0|]E0 4901234567894
gs1-128|(01)04912345678904(17){yyMMdd}(10)A63|1|]C1 01049123456789041727011610A63
gs1-databar-expanded|(01)04912345678904(17){yyMMdd}(10)A63|0|]e0 (01)04912345678904(17)261217(10)A63
gs1-qr|(01)04912345678904(11){yyMMdd}(10)LOT{MMdd}|0|]Q3 01049123456789041126121710LOT1217
gs1-datamatrix|(01)04912345678904(17){yyMMdd}(10)A63|1|]d2 01049123456789041727011610A63
qr|https://example.com/l?d={yyyy-MM-dd}|0|]Q1 https://example.com/l?d=2026-12-17
code128|LOT {yyyyMMdd}|0|]C0 LOT 20261217'

while IFS='|' read -r type data item expected; do
    sheet "$type" "$data" "$item" >"$work/sheet.txt"
    "$cli" png --date 2026-12-17 -o "$work/preview.png" "$work/sheet.txt"
    check "$type from the PNG preview" "$(read_code "$work/preview.png")" "$expected"
    "$cli" pdf --paper 70x50mm --date 2026-12-17 -o "$work/sheet.pdf" "$work/sheet.txt"
    for dpi in 300 600; do
        pdftoppm -r "$dpi" -png -singlefile "$work/sheet.pdf" "$work/page"
        check "$type from the PDF at $dpi dpi" "$(read_code "$work/page.png")" "$expected"
    done
    check "$type drawn as vectors in the PDF" \
        "$(pdfimages -list "$work/sheet.pdf" | awk 'NR > 2' | wc -l)" 0
done <<<"$cases"

# Two labels side by side, the first skipped: one symbol, in the second
# (which starts at 1300 pixels of the preview, 2 pixels a unit).
sheet code128 'LOT {yyyyMMdd}' 0 | sed 's/^width = 700/width = 1300/; s/^columns = 1/columns = 2/' \
    >"$work/two.txt"
"$cli" png --date 2026-12-17 --skip 0,0 -o "$work/two.png" "$work/two.txt"
check "a skipped label gets no barcode" \
    "$(ZXingReader -noscale "$work/two.png" 2>&1 | awk '/^Position:/ { split($2, corner, "x"); print (corner[1] > 1300 ? "second" : "first") }')" \
    second

# Data the symbology cannot carry is refused, naming the section and key.
refused() { # type, data, expected key
    sheet "$1" "$2" 0 >"$work/bad.txt"
    "$cli" check "$work/bad.txt" 2>&1 | grep -o "Barcode4\.$3" | head -1
}
check "letters in an EAN" "$(refused ean13 49012345678A data)" Barcode4.data
check "a wrong check digit" "$(refused ean13 4901234567890 data)" Barcode4.data
check "month 13 in AI 17" "$(refused gs1-128 '(01)04912345678904(17)261331' data)" Barcode4.data
check "an unknown AI" "$(refused gs1-datamatrix '(9999)12' data)" Barcode4.data
check "an unknown type" "$(refused ean14 4901234567894 type)" Barcode4.type
sheet ean13 4901234567890 0 >"$work/bad.txt"
"$cli" png -o "$work/bad.png" "$work/bad.txt" 2>/dev/null
check "a refused barcode is not drawn" "$(read_code "$work/bad.png")" " "

checks_passed

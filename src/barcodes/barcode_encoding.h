// Barcodes as a label prints them: the kinds a file may name, the data with
// its {pattern} date fields filled, and the symbol zint makes of it, copied
// into plain values in module units (one module = 1.0).
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <variant>
#include <vector>

namespace labelon {

enum class BarcodeType { Ean13, Gs1_128, Gs1DataBarExpanded, Gs1Qr, Gs1DataMatrix, Qr, Code128 };

// The names a file writes: ean13, gs1-128, gs1-databar-expanded, gs1-qr,
// gs1-datamatrix, qr, code128.
QStringList BarcodeTypeNames();
std::optional<BarcodeType> BarcodeTypeNamed(const QString& name);

// Whether the data holds GS1 application identifiers in parentheses.
bool IsGs1(BarcodeType type);
// Bars in one row: a module narrower than 0.25 mm is hard to scan.
bool IsLinear(BarcodeType type);

// The data with each {pattern} filled with date, as a date item's format.
QString FilledBarcodeData(const QString& data, QDate date);

struct SymbolRect {
    double x, y, width, height;
};

enum class TextAlign { Centre, Left, Right };

// Human-readable text: y is the baseline, x where align puts the text; the
// font's em is fontSize, and width, when not 0, the room the text has.
struct SymbolText {
    double x, y, fontSize, width;
    TextAlign align;
    QString text;
};

// A symbol with its quiet zones, (0, 0) at its top-left corner. None of the
// kinds above draws hexagons or circles (only MaxiCode does).
struct BarcodeSymbol {
    double width = 0;
    double height = 0;
    int modulesWide = 0; // the symbol's own modules, quiet zones left out
    std::vector<SymbolRect> rects;
    std::vector<SymbolText> texts;
};

// Why the encoder refused the data, in its own words.
struct BarcodeRefusal {
    QString reason;
};

using EncodedBarcode = std::variant<BarcodeSymbol, BarcodeRefusal>;

// The symbol for data, already filled; any warning of the encoder (a GS1
// check digit, an impossible date in an AI) refuses it too.
EncodedBarcode EncodeBarcode(BarcodeType type, const QString& data, bool humanReadable);

} // namespace labelon

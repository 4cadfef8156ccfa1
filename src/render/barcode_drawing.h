// Barcodes on a label: the symbol of each barcode item, made once per
// layout, and its drawing in proportion inside the item's box, on whole
// device pixels per module where the canvas is a raster.
#pragma once

#include "barcodes/barcode_encoding.h"
#include "definition/label_definition.h"

#include <QDate>
#include <QPainterPath>
#include <cstdint>
#include <optional>

class QFont;
class QPainter;

namespace labelon {

// A symbol and its box, offsets from the label's top-left corner in the
// definition's units (left <= right, top <= bottom).
struct TPlacedBarcode {
    BarcodeSymbol symbol;
    std::int64_t left = 0, top = 0, right = 0, bottom = 0;
};

// The barcode's symbol for the data filled on its date, or none when the
// encoder refuses that data (such a symbol is never drawn).
std::optional<TPlacedBarcode> PlaceBarcode(
    const TBarcodeItem& item, const TLabelDefinition& definition, QDate printDate);

// The bars and the text of a symbol as one shape, in module units.
QPainterPath SymbolShape(const BarcodeSymbol& symbol, const QFont& face);

// Device pixels per module on a raster canvas: the whole number that fits
// the box (at least 1), or none where modules cannot be whole pixels (a
// vector canvas, a mapping that turns or mirrors).
std::optional<int> WholePixelsPerModule(const QPainter& painter, const TPlacedBarcode& barcode);

// Draws the shape of the barcode into the label whose top-left corner is at
// (originX, originY), centred in its box.
void DrawBarcode(QPainter& painter, const TPlacedBarcode& barcode, const QPainterPath& shape,
    std::int64_t originX, std::int64_t originY);

} // namespace labelon

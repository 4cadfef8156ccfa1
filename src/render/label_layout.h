// The texts of one label, measured and placed once per preview or print job,
// then drawn into every selected label of the sheet.
#pragma once

#include "definition/date_items.h"
#include "definition/label_definition.h"
#include "render/barcode_drawing.h"

#include <QDate>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>

class QPainter;

namespace labelon {

// Offsets from the label's top-left corner, in the definition's units.
struct TPlacedText {
    std::int64_t x = 0;
    std::int64_t y = 0;
    std::int32_t font_height = 0;
    std::int64_t width = 0; // as measured on the layout's canvas
    QString text;
};

inline constexpr int kMaxPlacedTexts = 1 + kExtraDateCount + kCaptionCount;

struct TLabelLayout {
    TLabelPaper paper;
    int count = 0;
    std::array<TPlacedText, kMaxPlacedTexts> items;
    int barcodeCount = 0; // the barcodes whose data encodes on the print date
    std::array<TPlacedBarcode, kBarcodeCount> barcodes;
};

// Whether the label in column, row (from 0) is to be printed.
using LabelSelection = std::function<bool(int column, int row)>;

// The options dialog shows the first 8 columns and rows of a sheet.
inline constexpr int kSelectableGridSize = 8;

// Where a text of the given size starts so that it is centred between two
// box edges given in either order; halving truncates toward zero.
std::int64_t CentredOffset(std::int32_t edge1, std::int32_t edge2, std::int64_t size);

// Measures on the painter's device under its current mapping, in the face the
// painter's font has; only the font's size is changed. Returns the count.
int BuildLabelLayout(
    TLabelLayout& layout, QPainter& painter, const TLabelDefinition& definition, QDate printDate);

// A rectangle of the canvas in the definition's units.
struct UnitArea {
    std::int64_t x = 0;
    std::int64_t y = 0;
    std::int64_t width = 0;
    std::int64_t height = 0;
};

// Draws the texts and the barcodes into every selected label that can reach into the area of
// the canvas; labels wholly outside it are never visited. The work is bounded
// by what a picture can show: texts lower than a device pixel, or taller than
// any picture, are left out of pictures, labels less than a device pixel
// apart are drawn one per pixel, and texts that lie over one another many
// times (far larger than the labels' spacing) are drawn only for the labels
// whose own box reaches into the area.
void DrawLabelTexts(const TLabelLayout& layout, QPainter& painter, const LabelSelection& isSelected,
    const UnitArea& visible);

// The same for the area [0, visibleWidth) x [0, visibleHeight).
void DrawLabelTexts(const TLabelLayout& layout, QPainter& painter, const LabelSelection& isSelected,
    std::int64_t visibleWidth, std::int64_t visibleHeight);

} // namespace labelon

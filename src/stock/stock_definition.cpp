/*
 * Turns a catalogue sheet's millimetres into a definition in whole units. The paper's lengths are
 * rounded first, and the gaps and both text boxes are then worked out from the rounded label size,
 * so the paper must be filled in before a box is placed. The entry's values are taken as they are,
 * without a range check.
 */
#include "stock/stock_definition.h"

#include <algorithm>
#include <cmath>

namespace labelon {
namespace {

const QString kDefaultFace = QStringLiteral("Noto Sans CJK JP");

// Rounds to the nearest unit: 37.125 mm becomes 37 in millimetres and 371 in tenths.
std::int32_t Units(double millimetres, LengthUnit unit)
{
    const double perMillimetre = unit == LengthUnit::Millimetre ? 1 : 10;
    return static_cast<std::int32_t>(std::lround(millimetres * perMillimetre));
}

std::int32_t Share(std::int32_t length, double fraction)
{
    return static_cast<std::int32_t>(std::lround(length * fraction));
}

// A box across the whole label width between two fractions of its height,
// its text four fifths of the box high.
template <typename Item>
void PlaceBox(Item& item, const TLabelPaper& paper, double top, double bottom)
{
    item.valid = true;
    item.top = Share(paper.label_height, top);
    item.bottom = Share(paper.label_height, bottom);
    item.left = 0;
    item.right = paper.label_width;
    // For a label 371 units high, fractions 0.1 and 0.45 give 37 to 167 and a font height of 104.
    // The minimum of 1 matters on tiny labels, where both edges can round to the same unit.
    item.font_height = std::max<std::int32_t>(1, Share(item.bottom - item.top, 0.8));
}

} // namespace

TLabelDefinition DefinitionForStock(const StockEntry& entry, LengthUnit unit)
{
    TLabelDefinition definition;
    TLabelPaper& paper = definition.paper;
    paper.valid = true;
    paper.font_name = kDefaultFace;
    paper.unit = unit == LengthUnit::Millimetre ? QStringLiteral("mm") : QStringLiteral("0.1mm");
    paper.width = Units(entry.paperWidth, unit);
    paper.height = Units(entry.paperHeight, unit);
    paper.top_margin = Units(entry.topMargin, unit);
    paper.left_margin = Units(entry.leftMargin, unit);
    paper.label_width = Units(entry.labelWidth, unit);
    paper.label_height = Units(entry.labelHeight, unit);
    paper.columns = entry.columns;
    paper.rows = entry.rows;
    // With a pitch of 32.6 mm and a label of 30.4 mm, whole millimetres give 33 - 30 = 3.
    paper.column_margin = Units(entry.pitchX, unit) - paper.label_width;
    paper.row_margin = Units(entry.pitchY, unit) - paper.label_height;

    PlaceBox(definition.date, paper, 0.1, 0.45);
    definition.date.days_to_add = 0;
    TLabelItem& caption = definition.captions[0];
    PlaceBox(caption, paper, 0.55, 0.9);
    caption.caption = QStringLiteral("賞味期限");
    return definition;
}

} // namespace labelon

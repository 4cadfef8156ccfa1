#include "render/label_layout.h"

#include "render/label_font.h"
#include "render/sheet_geometry.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace labelon {
namespace {

// printf's "%.2d": at least two digits, the sign in front of them.
QString TwoDigits(int value)
{
    const QString digits
        = QString::number(std::abs(static_cast<qint64>(value))).rightJustified(2, u'0');
    return value < 0 ? u'-' + digits : digits;
}

std::int64_t MeasuredWidth(
    const QFont& face, std::int32_t height, const QString& text, const QPaintDevice& device)
{
    if (height == 0)
        return 0;
    const ScaledFont font = LabelFont(face, height, device);
    return std::llround(QFontMetricsF(font.font, &device).horizontalAdvance(text) * font.scale);
}

TPlacedText PlaceText(const QFont& face, const QPaintDevice& device, const QString& text,
    std::int32_t height, std::int32_t left, std::int32_t right, std::int32_t top,
    std::int32_t bottom)
{
    const std::int64_t width = MeasuredWidth(face, height, text, device);
    // Centred on the cell drawn: for an em height that is taller than the em.
    const std::int64_t cell = DrawnCellHeight(face, height);
    return {
        CentredOffset(left, right, width), CentredOffset(top, bottom, cell), height, width, text};
}

// How far around a label's corner its texts can reach, generously: glyphs
// may overhang their advance and their cell by a font height.
struct Reach {
    std::int64_t left = 0, right = 1, top = 0, bottom = 1;
};

Reach TextReach(const TLabelLayout& layout)
{
    Reach reach;
    for (int i = 0; i < layout.count; ++i) {
        const TPlacedText& item = layout.items[i];
        const std::int64_t h = std::abs(std::int64_t {item.font_height});
        reach.left = std::min(reach.left, item.x - h);
        reach.right = std::max(reach.right, item.x + item.width + h + 1);
        reach.top = std::min(reach.top, item.y - h);
        reach.bottom = std::max(reach.bottom, item.y + 2 * h + 1);
    }
    return reach;
}

struct PreparedText {
    ScaledFont font;
    qreal ascent; // of font.font, before its scale
};

std::array<PreparedText, kMaxPlacedTexts> PrepareFonts(
    const TLabelLayout& layout, const QFont& face, const QPaintDevice& device)
{
    std::array<PreparedText, kMaxPlacedTexts> prepared;
    for (int i = 0; i < layout.count; ++i) {
        const ScaledFont font = LabelFont(face, layout.items[i].font_height, device);
        prepared[i] = {font, QFontMetricsF(font.font, &device).ascent()};
    }
    return prepared;
}

// The placed point is the text's top-left corner; Qt draws on the baseline.
void DrawText(QPainter& painter, const PreparedText& prepared, QPointF topLeft, const QString& text)
{
    painter.setFont(prepared.font.font);
    if (prepared.font.scale == 1) {
        painter.drawText(topLeft + QPointF(0, prepared.ascent), text);
        return;
    }
    painter.save();
    painter.translate(topLeft);
    painter.scale(prepared.font.scale, prepared.font.scale);
    painter.drawText(QPointF(0, prepared.ascent), text);
    painter.restore();
}

} // namespace

std::int64_t CentredOffset(std::int32_t edge1, std::int32_t edge2, std::int64_t size)
{
    const std::int64_t start = std::min(edge1, edge2);
    const std::int64_t span = std::int64_t {std::max(edge1, edge2)} - start;
    return start + (span - size) / 2; // C++ division truncates toward zero: -5 halves to -2
}

QString FormatPrintDate(QDate date)
{
    const int year = date.year() >= 2000 ? date.year() - 2000 : date.year();
    return TwoDigits(year) + u'/' + TwoDigits(date.month()) + u'/' + TwoDigits(date.day());
}

int BuildLabelLayout(
    TLabelLayout& layout, QPainter& painter, const TLabelDefinition& definition, QDate printDate)
{
    layout.count = 0;
    layout.paper = definition.paper;
    const QFont face = painter.font();
    const QPaintDevice& device = *painter.device();

    if (const TDateItem& date = definition.date; date.valid) {
        layout.items[layout.count++] = PlaceText(face, device, FormatPrintDate(printDate),
            date.font_height, date.left, date.right, date.top, date.bottom);
    }
    for (const TLabelItem& caption : definition.captions) {
        if (caption.valid) {
            layout.items[layout.count++] = PlaceText(face, device, caption.caption,
                caption.font_height, caption.left, caption.right, caption.top, caption.bottom);
        }
    }
    return layout.count;
}

void DrawLabelTexts(const TLabelLayout& layout, QPainter& painter, const LabelSelection& isSelected,
    std::int64_t visibleWidth, std::int64_t visibleHeight)
{
    if (layout.count == 0)
        return;
    const TLabelPaper& paper = layout.paper;
    const Reach reach = TextReach(layout);
    const IndexRange rows
        = VisibleIndices(paper.top_margin, std::int64_t {paper.label_height} + paper.row_margin,
            paper.rows, reach.top, reach.bottom, visibleHeight);
    const IndexRange columns
        = VisibleIndices(paper.left_margin, std::int64_t {paper.label_width} + paper.column_margin,
            paper.columns, reach.left, reach.right, visibleWidth);
    if (rows.empty() || columns.empty())
        return;

    const auto prepared = PrepareFonts(layout, painter.font(), *painter.device());
    for (std::int64_t row = rows.begin; row < rows.end; ++row) {
        for (std::int64_t column = columns.begin; column < columns.end; ++column) {
            if (!isSelected(static_cast<int>(column), static_cast<int>(row)))
                continue;
            const LabelOrigin origin = LabelOriginAt(paper, column, row);
            for (int i = 0; i < layout.count; ++i) {
                const TPlacedText& item = layout.items[i];
                if (item.font_height == 0)
                    continue;
                DrawText(painter, prepared[i],
                    QPointF(static_cast<qreal>(origin.x + item.x),
                        static_cast<qreal>(origin.y + item.y)),
                    item.text);
            }
        }
    }
}

} // namespace labelon

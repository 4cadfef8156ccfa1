#include "render/label_layout.h"

#include "render/label_font.h"
#include "render/sheet_geometry.h"

#include <QFontMetricsF>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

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

bool DrawsNothing(const TPlacedText& item)
{
    return item.font_height == 0 || item.text.isEmpty();
}

Reach TextReach(const TLabelLayout& layout)
{
    Reach reach;
    for (int i = 0; i < layout.count; ++i) {
        const TPlacedText& item = layout.items[i];
        if (DrawsNothing(item))
            continue;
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
    qreal ascent;                        // of font.font, before its scale
    qreal cell;                          // ascent plus descent, scale included
    std::optional<QPainterPath> outline; // made on first use, in device-sized units
};

std::array<PreparedText, kMaxPlacedTexts> PrepareFonts(
    const TLabelLayout& layout, const QFont& face, const QPaintDevice& device)
{
    std::array<PreparedText, kMaxPlacedTexts> prepared;
    for (int i = 0; i < layout.count; ++i) {
        const ScaledFont font = LabelFont(face, layout.items[i].font_height, device);
        const QFontMetricsF metrics(font.font, &device);
        prepared[i] = {font, metrics.ascent(), metrics.height() * font.scale, std::nullopt};
    }
    return prepared;
}

// Qt rasterises glyphs up to a size judged by the area they cover, so a
// mapping that stretches one way only (a long, narrow paper on a page) can
// ask FreeType for glyphs thousands of pixels long and a hair wide, which it
// fails to render, and Qt then reads a null bitmap. Beyond this many pixels
// along either axis the outlines are filled instead, as Qt itself does for
// glyphs of that size under an even mapping.
constexpr qreal kLargestRasterGlyph = 256;

// A text taller than this many pixels is 64 times the largest preview: a
// picture shows at most a sliver of one of its strokes, and filling outlines
// that large takes minutes. It is left out of pictures.
constexpr qreal kLargestRasterText = 1 << 20;

enum class RasterSize { Glyphs, Outlines, TooLarge };

// PDF and printers keep their text as text and are never asked.
RasterSize RasterSizeOf(const QPainter& painter, qreal cell)
{
    if (painter.paintEngine()->type() != QPaintEngine::Raster)
        return RasterSize::Glyphs;
    const QTransform t = painter.combinedTransform();
    const qreal stretch = std::max(std::hypot(t.m11(), t.m12()), std::hypot(t.m21(), t.m22()));
    const qreal pixels = cell * stretch;
    if (pixels > kLargestRasterText)
        return RasterSize::TooLarge;
    return pixels > kLargestRasterGlyph ? RasterSize::Outlines : RasterSize::Glyphs;
}

// The outlines of the text as the device sizes its font: a path is laid out
// at the screen's resolution, so it is scaled to the device's. Made once for
// all the labels.
const QPainterPath& Outline(PreparedText& prepared, const QPaintDevice& device, const QString& text)
{
    if (!prepared.outline) {
        const QFont& font = prepared.font.font;
        const qreal toDevice = QFontMetricsF(font, &device).height()
            / std::max(QFontMetricsF(font).height(), qreal {1e-9});
        QPainterPath laidOut;
        laidOut.addText(QPointF(0, prepared.ascent / toDevice), font, text);
        prepared.outline = QTransform::fromScale(toDevice, toDevice).map(laidOut);
    }
    return *prepared.outline;
}

// The placed point is the text's top-left corner; Qt draws on the baseline.
void DrawText(QPainter& painter, PreparedText& prepared, QPointF topLeft, const QString& text)
{
    const RasterSize size = RasterSizeOf(painter, prepared.cell);
    if (size == RasterSize::TooLarge)
        return;
    painter.setFont(prepared.font.font);
    if (prepared.font.scale == 1 && size == RasterSize::Glyphs) {
        painter.drawText(topLeft + QPointF(0, prepared.ascent), text);
        return;
    }
    painter.save();
    painter.translate(topLeft);
    painter.scale(prepared.font.scale, prepared.font.scale);
    // Smoothed like text, as Qt does when it fills large glyphs itself.
    painter.setRenderHint(
        QPainter::Antialiasing, painter.testRenderHint(QPainter::TextAntialiasing));
    if (size == RasterSize::Outlines)
        painter.fillPath(Outline(prepared, *painter.device(), text), painter.pen().brush());
    else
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

// Real sheets hold a few hundred labels. More than this many reach the canvas
// only on sheets that no label stock has (labels a unit apart under texts of
// millions of units, or millions of labels across the paper): beyond it the
// first ones in walking order are drawn, so that such a definition cannot
// keep drawing for minutes.
constexpr std::int64_t kMaxLabelsDrawn = std::int64_t {1} << 12;

IndexRange FirstOnes(IndexRange range, std::int64_t most)
{
    return {range.begin, std::min(range.end, range.begin + std::max<std::int64_t>(most, 1))};
}

void DrawLabelTexts(const TLabelLayout& layout, QPainter& painter, const LabelSelection& isSelected,
    std::int64_t visibleWidth, std::int64_t visibleHeight)
{
    const auto begin = layout.items.begin();
    if (std::all_of(begin, begin + layout.count, DrawsNothing))
        return;
    const TLabelPaper& paper = layout.paper;
    const Reach reach = TextReach(layout);
    const IndexRange allRows
        = VisibleIndices(paper.top_margin, std::int64_t {paper.label_height} + paper.row_margin,
            paper.rows, reach.top, reach.bottom, visibleHeight);
    const IndexRange columns = FirstOnes(
        VisibleIndices(paper.left_margin, std::int64_t {paper.label_width} + paper.column_margin,
            paper.columns, reach.left, reach.right, visibleWidth),
        kMaxLabelsDrawn);
    if (allRows.empty() || columns.empty())
        return;
    const IndexRange rows = FirstOnes(allRows, kMaxLabelsDrawn / (columns.end - columns.begin));

    auto prepared = PrepareFonts(layout, painter.font(), *painter.device());
    for (std::int64_t row = rows.begin; row < rows.end; ++row) {
        for (std::int64_t column = columns.begin; column < columns.end; ++column) {
            if (!isSelected(static_cast<int>(column), static_cast<int>(row)))
                continue;
            const LabelOrigin origin = LabelOriginAt(paper, column, row);
            for (int i = 0; i < layout.count; ++i) {
                const TPlacedText& item = layout.items[i];
                if (DrawsNothing(item))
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

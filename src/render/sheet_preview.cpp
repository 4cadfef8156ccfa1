/*
 * Draws a part of the sheet's picture in two layers: label boxes computed in whole device pixels,
 * then texts drawn through a painter mapped to the definition's units. DrawSheetPicture converts
 * the pixel area into units, finds the labels that reach into it, and draws either their frames
 * and texts or, when asked to simplify a crowded area, just lines and shaded blocks.
 * RenderSheetPreview takes the same path over a fresh white image sized by PreviewPictureSize. The
 * frame helpers expect an unscaled painter, so the unit mapping is applied only for drawing and
 * measuring texts.
 */
#include "render/sheet_preview.h"

#include "render/label_font.h"
#include "render/sheet_geometry.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <functional>
#include <new>

namespace labelon {
namespace {

const QColor kFrameColour(0x80, 0x80, 0x80);
const QColor kSkippedShade(0xd4, 0xd4, 0xd4);
const QColor kSkippedCross(0xa0, 0xa0, 0xa0);
// Grid lines closer than this many pixels merge into a tint.
constexpr double kNarrowestLineGap = 3;

// Units are scaled by pixelsPerUnit, and the area's corner becomes (0, 0).
void MapUnitsToArea(QPainter& painter, const PictureArea& area)
{
    // Qt applies the later call first, so a unit is scaled and then shifted: at 2 pixels per unit
    // with the area's left at 100, unit 60 lands on pixel 60 * 2 - 100 = 20.
    painter.translate(-area.pixels.left(), -area.pixels.top());
    painter.scale(area.pixelsPerUnit, area.pixelsPerUnit);
}

// The area in whole units, generously rounded outwards.
UnitArea UnitsOf(const PictureArea& area)
{
    const double scale = area.pixelsPerUnit;
    const auto x0 = static_cast<std::int64_t>(std::floor(area.pixels.left() / scale)) - 1;
    const auto y0 = static_cast<std::int64_t>(std::floor(area.pixels.top() / scale)) - 1;
    // QRect's right() is the last pixel inside, hence the + 1 before dividing. Pixels 0 to 99 at
    // scale 2 give x0 = -1 and x1 = 51.
    const auto x1 = static_cast<std::int64_t>(std::ceil((area.pixels.right() + 1) / scale)) + 1;
    const auto y1 = static_cast<std::int64_t>(std::ceil((area.pixels.bottom() + 1) / scale)) + 1;
    return {x0, y0, x1 - x0, y1 - y0};
}

// A span of whole pixels of the area, from a unit coordinate and a length.
struct PixelSpan {
    std::int64_t begin;
    std::int64_t end; // exclusive
};

PixelSpan SpanInArea(std::int64_t origin, std::int64_t size, double scale, int areaStart)
{
    // Both edges are rounded down on the whole picture before the area's start is taken off, so
    // labels that touch share a pixel boundary wherever the area lies: at scale 1.5, units 3 to 6
    // fill pixels [4, 9) and units 6 to 9 fill [9, 13). A negative size is put in order by min and
    // max.
    const auto a = static_cast<std::int64_t>(std::floor(static_cast<double>(origin) * scale));
    const auto b
        = static_cast<std::int64_t>(std::floor(static_cast<double>(origin + size) * scale));
    return {std::min(a, b) - areaStart, std::max(a, b) - areaStart};
}

// The box from two spans, clipped so that no coordinate handed to the
// painter lies far outside the area; empty when a span is.
QRect ClippedBox(PixelSpan xs, PixelSpan ys, QSize area)
{
    if (xs.end <= xs.begin || ys.end <= ys.begin)
        return {};
    // A cut edge lands one pixel outside the area, so its border does not show as a false label
    // edge: in an area 100 wide, [-50, 300) becomes -1 to 100.
    const auto clip = [](std::int64_t v, int size) {
        return static_cast<int>(std::clamp<std::int64_t>(v, -1, size));
    };
    return QRect(QPoint(clip(xs.begin, area.width()), clip(ys.begin, area.height())),
        QPoint(clip(xs.end - 1, area.width()), clip(ys.end - 1, area.height())));
}

struct LabelRanges {
    IndexRange rows;
    IndexRange columns;
    std::int64_t count() const
    {
        // An empty range can have its end below its begin, and two negative lengths would multiply
        // into a positive count, so emptiness is tested first.
        return rows.empty() || columns.empty()
            ? 0
            : (rows.end - rows.begin) * (columns.end - columns.begin);
    }
};

LabelRanges FramesIn(const TLabelPaper& paper, const UnitArea& units)
{
    // Taking the area's corner off the margin makes the area start at 0, as VisibleIndices
    // expects. The extra unit keeps a label of size 0 from being dropped as an empty span. With
    // margin 10, pitch 50, size 40 and an area of 60 units from 100, the margin becomes -90 and
    // the range [1, 3).
    return {VisibleIndices(paper.top_margin - units.y,
                std::int64_t {paper.label_height} + paper.row_margin, paper.rows,
                std::min<std::int64_t>(0, paper.label_height),
                std::max<std::int64_t>(0, paper.label_height) + 1, units.height),
        VisibleIndices(paper.left_margin - units.x,
            std::int64_t {paper.label_width} + paper.column_margin, paper.columns,
            std::min<std::int64_t>(0, paper.label_width),
            std::max<std::int64_t>(0, paper.label_width) + 1, units.width)};
}

// A one-pixel grey border on the box's outermost pixels, filled white, or
// shaded and crossed when the label is skipped and skipped labels are marked.
void DrawFrame(QPainter& painter, const QRect& box, bool marked)
{
    if (box.isEmpty())
        return;
    painter.fillRect(box, marked ? kSkippedShade : QColor(Qt::white));
    if (marked) {
        painter.setPen(QPen(kSkippedCross, 0));
        painter.drawLine(box.topLeft(), box.bottomRight());
        painter.drawLine(box.topRight(), box.bottomLeft());
        // DrawFramesOneByOne sets the frame pen once for all its labels, so it has to be put back
        // after the cross.
        painter.setPen(QPen(kFrameColour, 0));
    }
    // An outlined QRect covers one pixel more than its size in each direction.
    painter.drawRect(box.adjusted(0, 0, -1, -1));
}

void DrawFramesOneByOne(
    QPainter& painter, const TLabelPaper& paper, const LabelRanges& labels, const PictureArea& area)
{
    const double scale = area.pixelsPerUnit;
    painter.setPen(QPen(kFrameColour, 0));
    for (std::int64_t row = labels.rows.begin; row < labels.rows.end; ++row) {
        for (std::int64_t column = labels.columns.begin; column < labels.columns.end; ++column) {
            const LabelOrigin origin = LabelOriginAt(paper, column, row);
            const QRect box
                = ClippedBox(SpanInArea(origin.x, paper.label_width, scale, area.pixels.left()),
                    SpanInArea(origin.y, paper.label_height, scale, area.pixels.top()),
                    area.pixels.size());
            // Shading follows area.marked, not the selection that chooses the texts; the two are
            // passed separately.
            const bool marked = area.marked
                && !area.marked->IsSelected(static_cast<int>(column), static_cast<int>(row));
            DrawFrame(painter, box, marked);
        }
    }
}

// Pixels covered by the labels [first, last] along one axis.
PixelSpan BlockSpan(std::int64_t margin, std::int64_t pitch, std::int32_t size, std::int64_t first,
    std::int64_t last, double scale, int areaStart)
{
    // Label positions run in one direction along the axis, so the two end labels bound those
    // between them; min and max cover a negative pitch, where the last label comes first.
    const PixelSpan a = SpanInArea(margin + first * pitch, size, scale, areaStart);
    const PixelSpan b = SpanInArea(margin + last * pitch, size, scale, areaStart);
    return {std::min(a.begin, b.begin), std::max(a.end, b.end)};
}

// The pixels of the labels in columns [c0, c1) x rows [r0, r1), cut to what is in sight.
QRect BlockBox(const TLabelPaper& paper, const LabelRanges& labels, std::int64_t c0,
    std::int64_t r0, std::int64_t c1, std::int64_t r1, const PictureArea& area)
{
    c0 = std::max(c0, labels.columns.begin);
    c1 = std::min(c1, labels.columns.end);
    r0 = std::max(r0, labels.rows.begin);
    r1 = std::min(r1, labels.rows.end);
    // A region out of sight ends here, and the empty rectangle makes the caller's fill paint
    // nothing.
    if (c0 >= c1 || r0 >= r1)
        return {};
    const double scale = area.pixelsPerUnit;
    return ClippedBox(
        BlockSpan(paper.left_margin, std::int64_t {paper.label_width} + paper.column_margin,
            paper.label_width, c0, c1 - 1, scale, area.pixels.left()),
        BlockSpan(paper.top_margin, std::int64_t {paper.label_height} + paper.row_margin,
            paper.label_height, r0, r1 - 1, scale, area.pixels.top()),
        area.pixels.size());
}

// Lines along one axis at both edges of every label in sight, or a tint when
// they would lie closer than kNarrowestLineGap.
void DrawEdgeLines(QPainter& painter, std::int64_t margin, std::int64_t pitch, std::int32_t size,
    IndexRange indices, double scale, int areaStart, const QRect& block, bool vertical)
{
    // The smaller of pitch and size decides, as either can bring lines together. With pitch 50 and
    // size 40, scale 0.05 gives a gap of 2 pixels and so a tint, scale 0.1 gives 4 and so lines. A
    // single label keeps its lines at any scale.
    const double gap
        = std::min(std::abs(static_cast<double>(pitch)), std::abs(static_cast<double>(size)))
        * scale;
    if (gap < kNarrowestLineGap && indices.end - indices.begin > 1) {
        QColor tint = kFrameColour;
        // Translucent, so the shading of skipped regions underneath stays visible.
        tint.setAlpha(90);
        painter.fillRect(block, tint);
        return;
    }
    for (std::int64_t i = indices.begin; i < indices.end; ++i) {
        const PixelSpan span = SpanInArea(margin + i * pitch, size, scale, areaStart);
        for (const std::int64_t edge : {span.begin, span.end - 1}) {
            // Clamped in 64 bits before narrowing to int; an edge before the area goes to -1, just
            // out of sight.
            const int at = static_cast<int>(std::clamp<std::int64_t>(edge, -1, 1 << 30));
            if (vertical)
                painter.drawLine(at, block.top(), at, block.bottom());
            else
                painter.drawLine(block.left(), at, block.right(), at);
        }
    }
}

void DrawCrowdedLabels(
    QPainter& painter, const TLabelPaper& paper, const LabelRanges& labels, const PictureArea& area)
{
    const QRect block = BlockBox(paper, labels, labels.columns.begin, labels.rows.begin,
        labels.columns.end, labels.rows.end, area);
    // Without a selection to mark nothing is filled, and the caller's background shows between the
    // lines.
    if (const SheetSelection* selection = area.marked) {
        // The regions in the order they apply paint exactly the selection.
        painter.fillRect(block, selection->BaseUsed() ? QColor(Qt::white) : kSkippedShade);
        for (const SheetSelection::Region& region : selection->Regions()) {
            painter.fillRect(BlockBox(paper, labels, region.column0, region.row0, region.column1,
                                 region.row1, area),
                region.used ? QColor(Qt::white) : kSkippedShade);
        }
    }
    painter.setPen(QPen(kFrameColour, 0));
    const double scale = area.pixelsPerUnit;
    // Each axis chooses lines or tint on its own, so narrow columns can be tinted while the rows
    // keep their lines.
    DrawEdgeLines(painter, paper.left_margin,
        std::int64_t {paper.label_width} + paper.column_margin, paper.label_width, labels.columns,
        scale, area.pixels.left(), block, true);
    DrawEdgeLines(painter, paper.top_margin, std::int64_t {paper.label_height} + paper.row_margin,
        paper.label_height, labels.rows, scale, area.pixels.top(), block, false);
}

void DrawTexts(QPainter& painter, const TLabelDefinition& definition, QDate printDate,
    const LabelSelection& isSelected, const PictureArea& area, const UnitArea& units)
{
    painter.save();
    // The mapping and the face must be in place before BuildLabelLayout, which measures with the
    // painter as it stands.
    MapUnitsToArea(painter, area);
    UseDefinitionFace(painter, definition.paper);
    painter.setBrush(Qt::NoBrush);
    painter.setBackgroundMode(Qt::TransparentMode);
    painter.setRenderHint(QPainter::TextAntialiasing);
    TLabelLayout layout;
    BuildLabelLayout(layout, painter, definition, printDate);
    DrawLabelTexts(layout, painter, isSelected, units);
    painter.restore();
}

} // namespace

QSize PreviewPictureSize(const TLabelPaper& paper, double pixelsPerUnit)
{
    // Written as a negation so that a NaN scale is refused too.
    if (paper.width <= 0 || paper.height <= 0 || !(pixelsPerUnit > 0))
        return {};
    const auto side = [&](std::int32_t units) {
        const double pixels = std::ceil(static_cast<double>(units) * pixelsPerUnit);
        return static_cast<std::int64_t>(
            std::clamp(pixels, 1.0, static_cast<double>(kPreviewMaxSide)));
    };
    const std::int64_t width = side(paper.width);
    // The width is settled first and the height takes what the pixel limit leaves: a 10000 x 10000
    // sheet at scale 2 is cut to 16384 wide and 2^25 / 16384 = 2048 high. The width is at least 1,
    // so the division cannot be by zero.
    const std::int64_t height = std::min(side(paper.height), kPreviewMaxPixels / width);
    return {static_cast<int>(width), static_cast<int>(height)};
}

bool PreviewShowsWholeSheet(const TLabelPaper& paper, double pixelsPerUnit)
{
    if (paper.width <= 0 || paper.height <= 0 || !(pixelsPerUnit > 0))
        return false;
    // Rounded up as in PreviewPictureSize but not clamped, and kept in double so that the product
    // of two huge sides cannot overflow.
    const double width = std::ceil(static_cast<double>(paper.width) * pixelsPerUnit);
    const double height = std::ceil(static_cast<double>(paper.height) * pixelsPerUnit);
    const auto maxSide = static_cast<double>(kPreviewMaxSide);
    return width <= maxSide && height <= maxSide
        && width * height <= static_cast<double>(kPreviewMaxPixels);
}

double LargestWholePreviewScale(const TLabelPaper& paper)
{
    if (paper.width <= 0 || paper.height <= 0)
        return 0;
    const double width = paper.width;
    const double height = paper.height;
    const auto maxSide = static_cast<double>(kPreviewMaxSide);
    const double exact = std::min({maxSide / width, maxSide / height,
        std::sqrt(static_cast<double>(kPreviewMaxPixels) / (width * height))});
    // Three significant digits, rounded down until the rounding up of pixels fits too.
    const double unit = std::pow(10.0, std::floor(std::log10(exact)) - 2);
    // A 2100 x 2970 sheet is limited by the pixel count to about 2.319, so unit is 0.01 and scale
    // 2.31; its 4851 x 6861 pixels fit at once. The loop stops at one unit, which keeps the result
    // above 0.
    double scale = std::floor(exact / unit) * unit;
    while (scale > unit && !PreviewShowsWholeSheet(paper, scale))
        scale -= unit;
    return scale;
}

QImage RenderSheetPreview(const TLabelDefinition& definition, QDate printDate,
    const LabelSelection& isSelected, double pixelsPerUnit)
{
    const QSize size = PreviewPictureSize(definition.paper, pixelsPerUnit);
    if (size.isEmpty())
        return {};
    QImage picture(size, QImage::Format_RGB32);
    if (picture.isNull()) // Qt answers a failed allocation with a null image
        throw std::bad_alloc();
    // A new QImage's pixels are uninitialised, and the frames fill only the labels' own boxes.
    picture.fill(Qt::white);
    QPainter painter(&picture);
    // No marking and no simplifying, so texts are drawn however many labels there are.
    DrawSheetPicture(painter, definition, printDate, isSelected,
        {pixelsPerUnit, QRect(QPoint(0, 0), size), nullptr, false});
    return picture;
}

void DrawSheetPicture(QPainter& painter, const TLabelDefinition& definition, QDate printDate,
    const LabelSelection& isSelected, const PictureArea& area)
{
    if (area.pixels.isEmpty() || !(area.pixelsPerUnit > 0))
        return;
    const UnitArea units = UnitsOf(area);
    const LabelRanges labels = FramesIn(definition.paper, units);
    painter.save();
    // This path returns before DrawTexts, so isSelected has no effect on it.
    if (area.simplifyCrowded && labels.count() > kMostLabelsDrawnOneByOne) {
        DrawCrowdedLabels(painter, definition.paper, labels, area);
        painter.restore();
        return;
    }
    DrawFramesOneByOne(painter, definition.paper, labels, area);
    // Drops the grey frame pen, so that it does not carry over into the texts.
    painter.restore();
    DrawTexts(painter, definition, printDate, isSelected, area, units);
}

TLabelLayout PreviewLayout(const TLabelDefinition& definition, QDate printDate)
{
    // Nothing is drawn on this canvas; it only gives the painter a device to measure on. The scale
    // is fixed here, while DrawTexts measures anew at its area's own scale.
    QImage canvas(2, 2, QImage::Format_RGB32);
    QPainter painter(&canvas);
    MapUnitsToArea(painter, {kPreviewPixelsPerUnit, QRect(0, 0, 2, 2), nullptr, false});
    UseDefinitionFace(painter, definition.paper);
    TLabelLayout layout;
    BuildLabelLayout(layout, painter, definition, printDate);
    return layout;
}

} // namespace labelon

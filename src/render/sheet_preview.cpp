#include "render/sheet_preview.h"

#include "render/label_font.h"
#include "render/sheet_geometry.h"

#include <QPainter>
#include <algorithm>
#include <new>

namespace labelon {
namespace {

const QColor kFrameColour(0x80, 0x80, 0x80);

// One logical unit becomes kPreviewPixelsPerUnit pixels; (0, 0) stays the corner.
void MapUnitsToPixels(QPainter& painter, QSize picture)
{
    const int unitsWide = std::max(1, picture.width() / kPreviewPixelsPerUnit);
    const int unitsHigh = std::max(1, picture.height() / kPreviewPixelsPerUnit);
    painter.setWindow(0, 0, unitsWide, unitsHigh);
    painter.setViewport(0, 0, unitsWide * kPreviewPixelsPerUnit, unitsHigh * kPreviewPixelsPerUnit);
}

struct PixelSpan {
    std::int64_t begin;
    std::int64_t end; // exclusive
};

PixelSpan FrameSpan(std::int64_t origin, std::int32_t size)
{
    const std::int64_t a = origin * kPreviewPixelsPerUnit;
    const std::int64_t b = (origin + size) * kPreviewPixelsPerUnit;
    return {std::min(a, b), std::max(a, b)};
}

// A white box with a one-pixel grey border on its outermost pixels, drawn in
// pixels and clipped here first, so that no coordinate handed to the painter
// lies far outside the picture.
void DrawFrame(QPainter& painter, PixelSpan xs, PixelSpan ys, QSize picture)
{
    if (xs.end <= xs.begin || ys.end <= ys.begin)
        return;
    const auto clip = [](std::int64_t v, int size) {
        return static_cast<int>(std::clamp<std::int64_t>(v, -1, size));
    };
    const QPoint topLeft(clip(xs.begin, picture.width()), clip(ys.begin, picture.height()));
    const QPoint bottomRight(clip(xs.end - 1, picture.width()), clip(ys.end - 1, picture.height()));
    const QRect box(topLeft, bottomRight);
    painter.fillRect(box, Qt::white);
    // An outlined QRect covers one pixel more than its size in each direction.
    painter.drawRect(box.adjusted(0, 0, -1, -1));
}

void DrawFrames(QPainter& painter, const TLabelPaper& paper, QSize picture)
{
    const std::int64_t unitsWide = picture.width() / kPreviewPixelsPerUnit + 1;
    const std::int64_t unitsHigh = picture.height() / kPreviewPixelsPerUnit + 1;
    const IndexRange rows
        = VisibleIndices(paper.top_margin, std::int64_t {paper.label_height} + paper.row_margin,
            paper.rows, std::min<std::int64_t>(0, paper.label_height),
            std::max<std::int64_t>(0, paper.label_height) + 1, unitsHigh);
    const IndexRange columns
        = VisibleIndices(paper.left_margin, std::int64_t {paper.label_width} + paper.column_margin,
            paper.columns, std::min<std::int64_t>(0, paper.label_width),
            std::max<std::int64_t>(0, paper.label_width) + 1, unitsWide);

    painter.save();
    painter.resetTransform();
    painter.setViewTransformEnabled(false);
    painter.setPen(QPen(kFrameColour, 0));
    for (std::int64_t row = rows.begin; row < rows.end; ++row) {
        for (std::int64_t column = columns.begin; column < columns.end; ++column) {
            const LabelOrigin origin = LabelOriginAt(paper, column, row);
            DrawFrame(painter, FrameSpan(origin.x, paper.label_width),
                FrameSpan(origin.y, paper.label_height), picture);
        }
    }
    painter.restore();
}

} // namespace

QSize PreviewPictureSize(const TLabelPaper& paper)
{
    if (paper.width <= 0 || paper.height <= 0)
        return {};
    const std::int64_t width
        = std::min(std::int64_t {paper.width} * kPreviewPixelsPerUnit, kPreviewMaxSide);
    const std::int64_t height = std::min({std::int64_t {paper.height} * kPreviewPixelsPerUnit,
        kPreviewMaxSide, kPreviewMaxPixels / width});
    return {static_cast<int>(width), static_cast<int>(height)};
}

QImage RenderSheetPreview(
    const TLabelDefinition& definition, QDate printDate, const LabelSelection& isSelected)
{
    const QSize size = PreviewPictureSize(definition.paper);
    if (size.isEmpty())
        return {};
    QImage picture(size, QImage::Format_RGB32);
    if (picture.isNull()) // Qt answers a failed allocation with a null image
        throw std::bad_alloc();
    picture.fill(Qt::white);

    QPainter painter(&picture);
    MapUnitsToPixels(painter, size);
    DrawFrames(painter, definition.paper, size);

    UseDefinitionFace(painter, definition.paper);
    painter.setBrush(Qt::NoBrush);
    painter.setBackgroundMode(Qt::TransparentMode);
    painter.setRenderHint(QPainter::TextAntialiasing);
    TLabelLayout layout;
    BuildLabelLayout(layout, painter, definition, printDate);
    DrawLabelTexts(layout, painter, isSelected, size.width() / kPreviewPixelsPerUnit + 1,
        size.height() / kPreviewPixelsPerUnit + 1);
    return picture;
}

TLabelLayout PreviewLayout(const TLabelDefinition& definition, QDate printDate)
{
    QImage canvas(kPreviewPixelsPerUnit, kPreviewPixelsPerUnit, QImage::Format_RGB32);
    QPainter painter(&canvas);
    MapUnitsToPixels(painter, canvas.size());
    UseDefinitionFace(painter, definition.paper);
    TLabelLayout layout;
    BuildLabelLayout(layout, painter, definition, printDate);
    return layout;
}

} // namespace labelon

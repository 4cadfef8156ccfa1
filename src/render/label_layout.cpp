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

// Qt rasterises glyphs up to a size judged by the area they cover, so a
// mapping that stretches one way only (a long, narrow paper on a page) can
// ask FreeType for glyphs thousands of pixels long and a hair wide, which it
// fails to render, and Qt then reads a null bitmap. Beyond this many pixels
// along either axis the outlines are filled instead, as Qt itself does for
// glyphs of that size under an even mapping.
constexpr qreal kLargestRasterGlyph = 256;

// Qt keeps rendered glyphs up to an em of this many pixels (judged by the
// area: the em times the square root of the mapping's determinant). Larger
// ones it fills from their outlines on every call, shaping the text and
// loading each outline anew for every label; those texts are filled here
// from one outline made for all the labels, which looks the same.
constexpr qreal kLargestCachedGlyphEm = 64;

// A text taller than this many pixels is four times the side of the largest
// picture: a picture shows at most a sliver of one of its strokes, and
// filling outlines that large, once for each label, takes minutes. It is
// left out of pictures.
constexpr qreal kLargestRasterText = 1 << 16;

// A text whose cell is lower than a pixel is not even a smudge; it is left
// out of pictures, as its labels would otherwise be visited for nothing.
constexpr qreal kSmallestRasterText = 1;

enum class RasterSize { Glyphs, Outlines, TooLarge, TooSmall };

// Device pixels for one unit of the painter's logical x and y axes.
struct PixelsPerUnit {
    qreal x;
    qreal y;
};

PixelsPerUnit DevicePixelsPerUnit(const QPainter& painter)
{
    const QTransform t = painter.combinedTransform();
    return {std::hypot(t.m11(), t.m12()), std::hypot(t.m21(), t.m22())};
}

// The em of a font, in device pixels as Qt judges a glyph's size.
qreal EmPixels(const QPainter& painter, const ScaledFont& font)
{
    const qreal em = font.font.pointSizeF() * painter.device()->logicalDpiY() / 72 * font.scale;
    return em * std::sqrt(std::abs(painter.combinedTransform().determinant()));
}

// PDF and printers keep their text as text and are never asked.
RasterSize RasterSizeOf(const QPainter& painter, const ScaledFont& font, qreal cell)
{
    if (painter.paintEngine()->type() != QPaintEngine::Raster)
        return RasterSize::Glyphs;
    const PixelsPerUnit scale = DevicePixelsPerUnit(painter);
    const qreal pixels = cell * std::max(scale.x, scale.y);
    if (!(pixels <= kLargestRasterText))
        return RasterSize::TooLarge;
    if (pixels < kSmallestRasterText)
        return RasterSize::TooSmall;
    const bool large = pixels > kLargestRasterGlyph || EmPixels(painter, font) > kLargestCachedGlyphEm;
    return large ? RasterSize::Outlines : RasterSize::Glyphs;
}

struct PreparedText {
    ScaledFont font;
    qreal ascent;                        // of font.font, before its scale
    qreal cell;                          // ascent plus descent, scale included
    std::optional<QPainterPath> outline; // made on first use, in device-sized units
    RasterSize size = RasterSize::Glyphs;
    bool drawn = false; // a text, of a size that can be seen
};

// Fonts for the painter's device, and how each text is drawn under its
// current mapping (which stays the same for every label).
std::array<PreparedText, kMaxPlacedTexts> PrepareFonts(
    const TLabelLayout& layout, const QPainter& painter)
{
    const QPaintDevice& device = *painter.device();
    std::array<PreparedText, kMaxPlacedTexts> prepared;
    for (int i = 0; i < layout.count; ++i) {
        const ScaledFont font = LabelFont(painter.font(), layout.items[i].font_height, device);
        const QFontMetricsF metrics(font.font, &device);
        const qreal cell = metrics.height() * font.scale;
        const RasterSize size = RasterSizeOf(painter, font, cell);
        const bool drawn = !DrawsNothing(layout.items[i]) && size != RasterSize::TooLarge
            && size != RasterSize::TooSmall;
        prepared[i] = {font, metrics.ascent(), cell, std::nullopt, size, drawn};
    }
    return prepared;
}

Reach ItemReach(const TPlacedText& item)
{
    const std::int64_t h = std::abs(std::int64_t {item.font_height});
    return {item.x - h, item.x + item.width + h + 1, item.y - h, item.y + 2 * h + 1};
}

Reach TextReach(
    const TLabelLayout& layout, const std::array<PreparedText, kMaxPlacedTexts>& prepared)
{
    Reach reach;
    for (int i = 0; i < layout.count; ++i) {
        if (!prepared[i].drawn)
            continue;
        const Reach item = ItemReach(layout.items[i]);
        reach.left = std::min(reach.left, item.left);
        reach.right = std::max(reach.right, item.right);
        reach.top = std::min(reach.top, item.top);
        reach.bottom = std::max(reach.bottom, item.bottom);
    }
    return reach;
}

// Whether a text of the label at origin can reach into the area. Labels are
// visited when any of their texts can; the others are not handed to Qt,
// which would shape them only to clip them away.
bool ReachesInto(const Reach& reach, LabelOrigin origin, const UnitArea& area)
{
    return origin.x + reach.right > area.x && origin.x + reach.left < area.x + area.width
        && origin.y + reach.bottom > area.y && origin.y + reach.top < area.y + area.height;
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
    const RasterSize size = prepared.size;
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

int BuildLabelLayout(
    TLabelLayout& layout, QPainter& painter, const TLabelDefinition& definition, QDate printDate)
{
    layout.count = 0;
    layout.paper = definition.paper;
    const QFont face = painter.font();
    const QPaintDevice& device = *painter.device();

    for (const DatedItem& dated : DatedItems(definition, printDate)) {
        const TDateItem& date = *dated.item;
        layout.items[layout.count++] = PlaceText(face, device, dated.text, date.font_height,
            date.left, date.right, date.top, date.bottom);
    }
    for (const TLabelItem& caption : definition.captions) {
        if (caption.valid) {
            layout.items[layout.count++] = PlaceText(face, device, caption.caption,
                caption.font_height, caption.left, caption.right, caption.top, caption.bottom);
        }
    }
    layout.barcodeCount = 0;
    for (const TBarcodeItem& barcode : definition.barcodes) {
        if (!barcode.valid)
            continue;
        if (auto placed = PlaceBarcode(barcode, definition, printDate))
            layout.barcodes[layout.barcodeCount++] = std::move(*placed);
    }
    return layout.count;
}

namespace {

// Where labels lie less than a device pixel apart, only one label per
// pixel step is visited, and always the same ones (every step-th from the
// first), whatever part of the sheet is drawn: the others would land on the
// same pixels.
struct IndexSteps {
    IndexRange range;
    std::int64_t step = 1;

    std::int64_t first() const { return (range.begin + step - 1) / step * step; }
    std::int64_t count() const
    {
        return range.empty() ? 0
                             : std::max<std::int64_t>(0, (range.end - first() + step - 1) / step);
    }
};

IndexSteps OnePerPixel(IndexRange range, std::int64_t pitch, qreal pixelsPerUnit)
{
    const qreal pitchPixels = std::abs(static_cast<qreal>(pitch)) * pixelsPerUnit;
    if (pitch == 0 || !(pitchPixels < 1))
        return {range, 1};
    // No axis has 2^40 labels: a longer step is never needed.
    const qreal step = std::ceil(1 / std::max(pitchPixels, qreal {1e-12}));
    return {range, static_cast<std::int64_t>(std::min(step, qreal {1ll << 40}))};
}

// More labels than this whose texts could reach the area happen only when
// texts are many times larger than the labels' spacing, so that they lie over
// one another many times; then only the labels whose own box reaches into the
// area get their texts, which bounds the work by the labels in sight.
constexpr std::int64_t kMostTextVisits = 400000;

// A text drawn from its outlines (an em over kLargestCachedGlyphEm pixels)
// costs from tens of microseconds to a millisecond and more, growing with its
// size: about one of these units for each 2048 pixels of its height, and one
// more. A picture holds side by side at most one such text for each
// kLargestCachedGlyphEm² of its pixels; beyond four times that many units
// (and never fewer than kMostOutlineWork) the texts lie over one another many
// times, a smear in which no text can be read, and are left out.
constexpr qreal kMostOutlineWork = 1024;

// Texts drawn as glyphs cost a few microseconds each, but a mapping that
// squeezes labels together under long texts can stack a million of them on
// a small picture. Each covers its box's pixels (no more than the picture's);
// beyond this many times the picture's pixels (and never fewer than a
// thousand of the largest glyph texts) they lie over one another many times,
// a smear, and are left out. Texts of real labels cover a picture about once.
constexpr qreal kMostGlyphCover = 64;

// What drawing the texts of one label costs, in the units of each budget.
struct TextWork {
    qreal outlines = 0;
    qreal glyphCover = 0; // pixels
};

qreal PicturePixels(const QPaintDevice& device)
{
    return static_cast<qreal>(device.width()) * device.height();
}

TextWork WorkPerLabel(const TLabelLayout& layout,
    const std::array<PreparedText, kMaxPlacedTexts>& prepared, PixelsPerUnit scale,
    qreal picturePixels)
{
    TextWork work;
    for (int i = 0; i < layout.count; ++i) {
        const PreparedText& text = prepared[i];
        if (!text.drawn)
            continue;
        if (text.size == RasterSize::Outlines)
            work.outlines += 1 + text.cell * std::max(scale.x, scale.y) / 2048;
        else if (text.size == RasterSize::Glyphs) {
            const qreal box = static_cast<qreal>(layout.items[i].width) * scale.x * text.cell * scale.y;
            work.glyphCover += std::clamp<qreal>(box, 1, picturePixels);
        }
    }
    return work;
}

TextWork WorkBudget(qreal picturePixels)
{
    const qreal largestGlyphText = kLargestCachedGlyphEm * kLargestCachedGlyphEm;
    return {std::max(kMostOutlineWork, 4 * picturePixels / largestGlyphText),
        std::max(1024 * largestGlyphText, kMostGlyphCover * picturePixels)};
}

// Which kinds of text the labels would draw beyond their budget.
struct Overrun {
    bool outlines = false;
    bool glyphs = false;
    bool any() const { return outlines || glyphs; }
};

Overrun OverrunOf(std::int64_t labels, const TextWork& perLabel, const TextWork& budget)
{
    const auto count = static_cast<qreal>(labels);
    return {count * perLabel.outlines > budget.outlines,
        count * perLabel.glyphCover > budget.glyphCover};
}

void LeaveOut(std::array<PreparedText, kMaxPlacedTexts>& prepared, const Overrun& overrun)
{
    for (PreparedText& text : prepared) {
        if ((overrun.outlines && text.size == RasterSize::Outlines)
            || (overrun.glyphs && text.size == RasterSize::Glyphs))
            text.drawn = false;
    }
}

struct LabelSteps {
    IndexSteps rows;
    IndexSteps columns;
    std::int64_t count() const { return rows.count() * columns.count(); }
};

LabelSteps LabelsReaching(
    const TLabelPaper& paper, const Reach& reach, const UnitArea& visible, PixelsPerUnit scale)
{
    const std::int64_t rowPitch = std::int64_t {paper.label_height} + paper.row_margin;
    const std::int64_t columnPitch = std::int64_t {paper.label_width} + paper.column_margin;
    return {OnePerPixel(VisibleIndices(paper.top_margin - visible.y, rowPitch, paper.rows,
                            reach.top, reach.bottom, visible.height),
                rowPitch, scale.y),
        OnePerPixel(VisibleIndices(paper.left_margin - visible.x, columnPitch, paper.columns,
                        reach.left, reach.right, visible.width),
            columnPitch, scale.x)};
}

// A barcode's shape, made once for all the labels, and how far it reaches.
struct PreparedBarcode {
    const TPlacedBarcode* placed;
    QPainterPath shape;
    Reach reach;
};

// A box under a device pixel on a raster canvas shows nothing, and one
// larger than kLargestRasterText pixels shows a sliver of one module: both
// are left out of pictures, as such texts are.
bool ShowsOnCanvas(const QPainter& painter, const TPlacedBarcode& barcode)
{
    if (painter.paintEngine()->type() != QPaintEngine::Raster)
        return true;
    const PixelsPerUnit scale = DevicePixelsPerUnit(painter);
    const qreal width = static_cast<qreal>(barcode.right - barcode.left) * scale.x;
    const qreal height = static_cast<qreal>(barcode.bottom - barcode.top) * scale.y;
    const auto visible = [](qreal pixels) { return pixels >= 1 && pixels <= kLargestRasterText; };
    return visible(width) && visible(height);
}

std::vector<PreparedBarcode> PrepareBarcodes(const TLabelLayout& layout, const QPainter& painter)
{
    std::vector<PreparedBarcode> prepared;
    for (int i = 0; i < layout.barcodeCount; ++i) {
        const TPlacedBarcode& placed = layout.barcodes[i];
        if (!ShowsOnCanvas(painter, placed))
            continue;
        // A pixel of slack each way for the rounding to whole pixels.
        const Reach reach {placed.left - 1, placed.right + 2, placed.top - 1, placed.bottom + 2};
        prepared.push_back({&placed, SymbolShape(placed.symbol, painter.font()), reach});
    }
    return prepared;
}

// So many symbols in one picture lie over one another, far too small to
// scan: a smear that would take minutes to fill. They are left out.
bool BarcodesOverrun(std::int64_t labels, const std::vector<PreparedBarcode>& barcodes)
{
    return static_cast<qreal>(labels) * static_cast<qreal>(barcodes.size()) > kMostTextVisits;
}

Reach WithBarcodes(Reach reach, const std::vector<PreparedBarcode>& barcodes)
{
    for (const PreparedBarcode& barcode : barcodes) {
        reach.left = std::min(reach.left, barcode.reach.left);
        reach.right = std::max(reach.right, barcode.reach.right);
        reach.top = std::min(reach.top, barcode.reach.top);
        reach.bottom = std::max(reach.bottom, barcode.reach.bottom);
    }
    return reach;
}

Reach OwnBox(const TLabelPaper& paper)
{
    return {std::min<std::int64_t>(0, paper.label_width),
        std::max<std::int64_t>(0, paper.label_width) + 1,
        std::min<std::int64_t>(0, paper.label_height),
        std::max<std::int64_t>(0, paper.label_height) + 1};
}

} // namespace

void DrawLabelTexts(const TLabelLayout& layout, QPainter& painter, const LabelSelection& isSelected,
    std::int64_t visibleWidth, std::int64_t visibleHeight)
{
    DrawLabelTexts(layout, painter, isSelected, UnitArea {0, 0, visibleWidth, visibleHeight});
}

void DrawLabelTexts(const TLabelLayout& layout, QPainter& painter, const LabelSelection& isSelected,
    const UnitArea& visible)
{
    auto prepared = PrepareFonts(layout, painter);
    const auto begin = prepared.begin();
    std::vector<PreparedBarcode> barcodes = PrepareBarcodes(layout, painter);
    if (std::none_of(begin, begin + layout.count, [](const PreparedText& p) { return p.drawn; })
        && barcodes.empty())
        return;
    const TLabelPaper& paper = layout.paper;
    const PixelsPerUnit scale = DevicePixelsPerUnit(painter);
    const qreal picturePixels = PicturePixels(*painter.device());
    const TextWork perLabel = WorkPerLabel(layout, prepared, scale, picturePixels);
    const TextWork budget = WorkBudget(picturePixels);
    LabelSteps labels = LabelsReaching(
        paper, WithBarcodes(TextReach(layout, prepared), barcodes), visible, scale);
    if (labels.count() > kMostTextVisits || OverrunOf(labels.count(), perLabel, budget).any())
        labels = LabelsReaching(paper, OwnBox(paper), visible, scale);
    LeaveOut(prepared, OverrunOf(labels.count(), perLabel, budget));
    if (BarcodesOverrun(labels.count(), barcodes))
        barcodes.clear();

    std::array<Reach, kMaxPlacedTexts> reaches;
    for (int i = 0; i < layout.count; ++i)
        reaches[i] = ItemReach(layout.items[i]);

    for (std::int64_t row = labels.rows.first(); row < labels.rows.range.end;
         row += labels.rows.step) {
        for (std::int64_t column = labels.columns.first(); column < labels.columns.range.end;
             column += labels.columns.step) {
            if (!isSelected(static_cast<int>(column), static_cast<int>(row)))
                continue;
            const LabelOrigin origin = LabelOriginAt(paper, column, row);
            for (int i = 0; i < layout.count; ++i) {
                if (!prepared[i].drawn || !ReachesInto(reaches[i], origin, visible))
                    continue;
                const TPlacedText& item = layout.items[i];
                DrawText(painter, prepared[i],
                    QPointF(static_cast<qreal>(origin.x + item.x),
                        static_cast<qreal>(origin.y + item.y)),
                    item.text);
            }
            for (const PreparedBarcode& barcode : barcodes) {
                if (ReachesInto(barcode.reach, origin, visible))
                    DrawBarcode(painter, *barcode.placed, barcode.shape, origin.x, origin.y);
            }
        }
    }
}

} // namespace labelon

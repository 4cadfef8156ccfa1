#include "render/barcode_drawing.h"

#include "definition/date_items.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPaintEngine>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace labelon {
namespace {

// The text is laid out at this pixel size and scaled to the symbol's em:
// Qt lays out fonts in whole pixels, too coarse at a few modules.
constexpr int kTextLayoutPixels = 1000;

void AddText(QPainterPath& shape, const SymbolText& text, const QFont& face)
{
    QFont font(face);
    font.setPixelSize(kTextLayoutPixels);
    font.setHintingPreference(QFont::PreferNoHinting);
    const qreal width = QFontMetricsF(font).horizontalAdvance(text.text);
    qreal scale = text.fontSize / kTextLayoutPixels;
    // Never wider than the room zint gives it, or it runs into the bars.
    if (text.width > 0 && width * scale > text.width)
        scale = text.width / width;
    const qreal drawnWidth = width * scale;
    const qreal left = text.align == TextAlign::Left ? text.x
        : text.align == TextAlign::Right             ? text.x - drawnWidth
                                                     : text.x - drawnWidth / 2;
    QPainterPath laidOut;
    laidOut.addText(QPointF(0, 0), font, text.text);
    QTransform place;
    place.translate(left, text.y);
    place.scale(scale, scale);
    shape.addPath(place.map(laidOut));
}

double BoxWidth(const TPlacedBarcode& barcode)
{
    return static_cast<double>(barcode.right - barcode.left);
}

double BoxHeight(const TPlacedBarcode& barcode)
{
    return static_cast<double>(barcode.bottom - barcode.top);
}

// Units of the definition per module, the symbol kept in proportion.
double UnitsPerModule(const TPlacedBarcode& barcode)
{
    const BarcodeSymbol& symbol = barcode.symbol;
    return std::min(BoxWidth(barcode) / symbol.width, BoxHeight(barcode) / symbol.height);
}

} // namespace

std::optional<TPlacedBarcode> PlaceBarcode(
    const TBarcodeItem& item, const TLabelDefinition& definition, QDate printDate)
{
    const auto type = BarcodeTypeNamed(item.type);
    if (!type)
        return std::nullopt;
    const QDate date = BarcodeDate(definition, printDate, item.date);
    EncodedBarcode encoded = EncodeBarcode(
        *type, FilledBarcodeData(item.data, date), item.human_readable == 1);
    auto* symbol = std::get_if<BarcodeSymbol>(&encoded);
    if (!symbol || !(symbol->width > 0) || !(symbol->height > 0))
        return std::nullopt;
    return TPlacedBarcode {std::move(*symbol), std::min(item.left, item.right),
        std::min(item.top, item.bottom), std::max(item.left, item.right),
        std::max(item.top, item.bottom)};
}

QPainterPath SymbolShape(const BarcodeSymbol& symbol, const QFont& face)
{
    QPainterPath shape;
    shape.setFillRule(Qt::WindingFill); // touching bars must not cancel out
    for (const SymbolRect& r : symbol.rects)
        shape.addRect(QRectF(r.x, r.y, r.width, r.height));
    for (const SymbolText& text : symbol.texts)
        AddText(shape, text, face);
    return shape;
}

std::optional<int> WholePixelsPerModule(const QPainter& painter, const TPlacedBarcode& barcode)
{
    if (painter.paintEngine()->type() != QPaintEngine::Raster)
        return std::nullopt;
    const QTransform t = painter.combinedTransform();
    if (t.m12() != 0 || t.m21() != 0 || !(t.m11() > 0) || !(t.m22() > 0) || t.isRotating())
        return std::nullopt;
    const BarcodeSymbol& symbol = barcode.symbol;
    const double fits = std::min(BoxWidth(barcode) * t.m11() / symbol.width,
        BoxHeight(barcode) * t.m22() / symbol.height);
    // Below one pixel a module cannot be whole; it is drawn to scale, a grey
    // smudge as small as the picture is.
    if (!(fits >= 1))
        return std::nullopt;
    return static_cast<int>(std::min(std::floor(fits), 1e6));
}

void DrawBarcode(QPainter& painter, const TPlacedBarcode& barcode, const QPainterPath& shape,
    std::int64_t originX, std::int64_t originY)
{
    const BarcodeSymbol& symbol = barcode.symbol;
    const QPointF centre(static_cast<qreal>(originX) + (barcode.left + barcode.right) / 2.0,
        static_cast<qreal>(originY) + (barcode.top + barcode.bottom) / 2.0);
    const QBrush ink = painter.pen().brush();
    painter.save();
    if (const auto pixels = WholePixelsPerModule(painter, barcode)) {
        // Module edges on whole device pixels, so that the picture scans.
        const QPointF deviceCentre = painter.combinedTransform().map(centre);
        const QPointF corner(std::round(deviceCentre.x() - symbol.width * *pixels / 2),
            std::round(deviceCentre.y() - symbol.height * *pixels / 2));
        painter.resetTransform();
        painter.translate(corner);
        painter.scale(*pixels, *pixels);
    } else {
        const double scale = UnitsPerModule(barcode);
        painter.translate(centre - QPointF(symbol.width * scale / 2, symbol.height * scale / 2));
        painter.scale(scale, scale);
    }
    painter.fillPath(shape, ink);
    painter.restore();
}

} // namespace labelon

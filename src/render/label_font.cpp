#include "render/label_font.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace labelon {
namespace {

// Qt sizes fonts by their em; a cell is taller by the face's ascent and descent.
qreal CellHeightPerEm(const QFont& face)
{
    constexpr qreal kReferenceSize = 1000;
    QFont reference = face;
    reference.setPixelSize(static_cast<int>(kReferenceSize));
    const qreal cell = QFontMetricsF(reference).height();
    return cell > 0 ? cell / kReferenceSize : 1;
}

// Far beyond any page; keeps glyph rasterising within what the font engine handles.
constexpr qreal kLargestEm = 1.0e6;

} // namespace

QFont LabelFont(const QFont& face, std::int32_t height, const QPaintDevice& device)
{
    QFont font = face;
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::PreferOutline);
    if (height == 0)
        return font;

    const qreal requested = std::abs(static_cast<qreal>(height));
    const qreal em = height > 0 ? requested / CellHeightPerEm(font) : requested;
    // Point sizes are turned into pixels with the device's resolution, and
    // the painter's mapping then turns those pixels into logical units.
    font.setPointSizeF(std::min(em, kLargestEm) * 72.0 / device.logicalDpiY());
    return font;
}

void UseDefinitionFace(QPainter& painter, const TLabelPaper& paper)
{
    QFont face = painter.font();
    face.setFamily(paper.font_name);
    painter.setFont(face);
}

} // namespace labelon

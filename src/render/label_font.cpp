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

QFont UnsizedFont(const QFont& face)
{
    QFont font = face;
    font.setHintingPreference(QFont::PreferNoHinting);
    // Whether missing glyphs come from other faces stays the face's choice.
    font.setStyleStrategy(
        QFont::StyleStrategy(QFont::PreferOutline | (face.styleStrategy() & QFont::NoFontMerging)));
    return font;
}

} // namespace

ScaledFont LabelFont(const QFont& face, std::int32_t height, const QPaintDevice& device)
{
    ScaledFont scaled {UnsizedFont(face), 1};
    if (height == 0)
        return scaled;

    const qreal requested = std::abs(static_cast<qreal>(height));
    const qreal em = height > 0 ? requested / CellHeightPerEm(scaled.font) : requested;
    // Without hinting, glyphs scale exactly: a huge em is a smaller one drawn larger.
    scaled.scale = std::max<qreal>(1, em / kLargestOutlineEm);
    // Point sizes are turned into pixels with the device's resolution, and
    // the painter's mapping then turns those pixels into logical units.
    scaled.font.setPointSizeF(em / scaled.scale * 72.0 / device.logicalDpiY());
    return scaled;
}

std::int64_t DrawnCellHeight(const QFont& face, std::int32_t height)
{
    if (height >= 0)
        return height;
    return std::llround(-static_cast<qreal>(height) * CellHeightPerEm(UnsizedFont(face)));
}

void UseDefinitionFace(QPainter& painter, const TLabelPaper& paper)
{
    QFont face = painter.font();
    face.setFamily(paper.font_name);
    painter.setFont(face);
}

} // namespace labelon

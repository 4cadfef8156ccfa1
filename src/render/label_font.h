// Fonts sized in the logical units of a canvas, the way definition files
// give them: a positive height is the whole character cell (ascent plus
// descent), a negative one the em height. Sizes are fractional and hinting
// is off, so a width measured here is the width drawn at any scale.
#pragma once

#include "definition/label_definition.h"

#include <QFont>
#include <cstdint>

class QPaintDevice;
class QPainter;

namespace labelon {

// Above this em, in pixels of the measuring device, Qt gives up its outline
// engines for one that measures and draws every glyph as a plain box.
inline constexpr qreal kLargestOutlineEm = 16384;

// A font no larger than kLargestOutlineEm, and how many times larger it is to
// be measured and drawn (1 for every usual height).
struct ScaledFont {
    QFont font;
    qreal scale = 1;
};

// The face with its size set for device; everything else of face is kept.
// A height of 0 asks for no size at all: the face comes back unchanged.
ScaledFont LabelFont(const QFont& face, std::int32_t height, const QPaintDevice& device);

// The height of the cell that a font height draws, in the same units: a
// positive height is the cell itself, a negative one an em, whose cell is
// taller by the face's ascent and descent.
std::int64_t DrawnCellHeight(const QFont& face, std::int32_t height);

// Gives the painter's font the definition's face: the preview and the printed
// sheet both draw in it.
void UseDefinitionFace(QPainter& painter, const TLabelPaper& paper);

} // namespace labelon

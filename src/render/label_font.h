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

// The face with its size set for device; everything else of face is kept.
// A height of 0 asks for no size at all: the face comes back unchanged.
QFont LabelFont(const QFont& face, std::int32_t height, const QPaintDevice& device);

// Gives the painter's font the definition's face: the preview and the printed
// sheet both draw in it.
void UseDefinitionFace(QPainter& painter, const TLabelPaper& paper);

} // namespace labelon

// The alignment sheet: every label's frame, a cross at each label's centre
// and millimetre rulers along the top and left edges of the paper. Printed
// on plain paper and laid over a label sheet against the light, it shows
// which way and how far a printer's output is off.
#pragma once

#include "definition/label_definition.h"

#include <QColor>
#include <QSizeF>

class QPainter;

namespace labelon {

// painter maps the definition's units onto the paper, whose size is paperMm.
void DrawAlignmentSheet(
    QPainter& painter, const TLabelPaper& paper, QSizeF paperMm, const QColor& ink = Qt::black);

} // namespace labelon

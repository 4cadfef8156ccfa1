// The length unit a definition may name for its paper ([LabelPaper] unit):
// with one, the sheet has a real size and is printed at it; without one its
// width x height is stretched over whatever page it is printed on.
#pragma once

#include "definition/label_definition.h"

#include <QSizeF>
#include <QString>
#include <QStringList>
#include <optional>

namespace labelon {

// The values the unit key takes, as written in a file.
QStringList PaperUnitNames();

// Millimetres in one unit of the named unit, none for no or an unknown unit.
std::optional<double> MillimetresPerUnit(const QString& unit);

// Why a written unit is refused, for the problems list; none when accepted.
std::optional<QString> PaperUnitProblem(const QString& unit);

// The paper's real width x height in millimetres, none without a unit.
std::optional<QSizeF> PaperSizeMm(const TLabelPaper& paper);

} // namespace labelon

// Whether a barcode's box lets its modules be printed large enough to scan.
// Only a paper with a unit has a real size; without one the sheet is
// stretched over whatever page it is printed on and nothing can be said.
#pragma once

#include "definition/label_definition.h"
#include "definition/problem.h"

#include <QStringList>
#include <optional>

namespace labelon {

// Below this a module of a linear code is too narrow for common scanners.
inline constexpr double kSmallestLinearModuleMm = 0.25;

// The width of one module of the barcode drawn in its box, in millimetres;
// none without a paper unit or for data that does not encode.
std::optional<double> ModuleMm(const TBarcodeItem& item, const TLabelPaper& paper);

// A warning at the section's header for each used linear barcode whose
// module would be narrower than kSmallestLinearModuleMm.
Problems SmallBarcodeProblems(const TLabelDefinition& definition, const QStringList& lines);

} // namespace labelon

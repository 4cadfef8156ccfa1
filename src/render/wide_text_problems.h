// Texts wider than their label: drawn all the same, they spill onto the
// neighbouring labels, so the problems list warns of each with both widths.
#pragma once

#include "definition/definition_loader.h"

#include <QDate>

namespace labelon {

// Adds a warning to a loaded result's problems for the date (as printed on
// printDate) and each caption wider than the label, measured as the preview
// measures them (the definition's font). A caption's warning points at its
// caption line, the date's at its font_height. Nothing for a result that did
// not load.
void AddWideTextProblems(LoadResult& result, QDate printDate);

} // namespace labelon

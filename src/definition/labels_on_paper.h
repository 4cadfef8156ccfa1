// Whether a sheet's grid puts any label on its paper: a definition without
// one would print blank pages, so the editor and `set` refuse to save it.
#pragma once

#include "definition/label_definition.h"

#include <QString>

namespace labelon {

// Why no label lies on the paper, wholly or in part; empty when one does.
QString NoLabelOnPaperReason(const TLabelPaper& paper);

} // namespace labelon

// A barcode whose data takes its date from [Date1] .. [Date3] while that
// item is not used: its fields are then filled with the base date, which is
// seldom what the file meant.
#pragma once

#include "definition/label_definition.h"
#include "definition/problem.h"

#include <QStringList>

namespace labelon {

// A warning at the `date` key of each used barcode whose data has a date
// field and whose date item is not used.
Problems UnusedBarcodeDateProblems(const TLabelDefinition& definition, const QStringList& lines);

} // namespace labelon

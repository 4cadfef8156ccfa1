// A new definition for a sheet of the catalogue: its geometry, a date box
// and a 賞味期限 caption, in whole units of the chosen length, which it
// names as its unit. The file's text is definition/definition_file_text.h's.
#pragma once

#include "definition/label_definition.h"
#include "stock/stock_catalogue.h"

namespace labelon {

enum class LengthUnit { Millimetre, TenthMillimetre };

// Each length is rounded to the unit; a gap is the rounded pitch less the
// rounded label size, so the grid keeps the pitch as closely as it can.
TLabelDefinition DefinitionForStock(const StockEntry& entry, LengthUnit unit);

} // namespace labelon

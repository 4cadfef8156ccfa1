// A number of labels printed row by row over as many sheets as they take:
// the chosen labels of the first sheet (a partly used one) first, then
// every label of each further, fresh sheet from its first label on.
#pragma once

#include "render/sheet_selection.h"

#include <cstdint>
#include <optional>

namespace labelon {

struct CountedSheets {
    SheetSelection first;               // the first sheet's labels
    std::int64_t fullSheets = 0;        // further sheets with every label
    std::optional<SheetSelection> last; // a last sheet with its first labels only

    std::int64_t Pages() const { return 1 + fullSheets + (last ? 1 : 0); }
};

// count labels from the chosen labels of firstSheet on. A first sheet
// without a chosen label would come out blank (printing refuses it before
// asking for a count); a sheet without labels takes none of the count.
CountedSheets SheetsForCount(const SheetSelection& firstSheet, std::int64_t count);

// The most labels that fit on pages pages from the chosen labels of firstSheet on.
std::int64_t MostLabelsOnPages(const SheetSelection& firstSheet, std::int64_t pages);

} // namespace labelon

/*
 * Splits a label count into a partly used first sheet, full sheets and a remainder, and conversely
 * bounds the count by pages.
 */
#include "render/counted_labels.h"

#include <algorithm>
#include <limits>

namespace labelon {

CountedSheets SheetsForCount(const SheetSelection& firstSheet, std::int64_t count)
{
    CountedSheets sheets {firstSheet, 0, std::nullopt};
    sheets.first.KeepFirstChosen(count);
    const std::int64_t perSheet = firstSheet.LabelCount();
    const std::int64_t left = count - sheets.first.SelectedCount();
    // Also keeps a sheet without labels from dividing by zero below.
    if (left <= 0 || perSheet <= 0)
        return sheets;
    // With 3 chosen on a sheet of 10, a count of 25 leaves 22: two full sheets, then 2 labels.
    sheets.fullSheets = left / perSheet;
    if (const std::int64_t rest = left % perSheet; rest > 0) {
        SheetSelection last(firstSheet.columns(), firstSheet.rows());
        last.KeepFirstChosen(rest);
        sheets.last = last;
    }
    return sheets;
}

std::int64_t MostLabelsOnPages(const SheetSelection& firstSheet, std::int64_t pages)
{
    if (pages <= 0)
        return 0;
    const std::int64_t further = pages - 1;
    const std::int64_t perSheet = firstSheet.LabelCount();
    const std::int64_t limit = std::numeric_limits<std::int64_t>::max();
    // Dividing the room left tests for overflow without overflowing; too many pages give the
    // largest value instead.
    if (perSheet > 0 && further > (limit - firstSheet.SelectedCount()) / perSheet)
        return limit;
    return firstSheet.SelectedCount() + further * perSheet;
}

} // namespace labelon

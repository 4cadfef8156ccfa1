/*
 * Splits a wanted number of labels over a first sheet that may be partly used, a run of full
 * sheets and an optional last sheet, and checks the reverse question of how many labels fit on a
 * number of pages. The sheets come back as selections, which are flattened to ascending indexes
 * and compared with plain lists. The two directions are also checked against each other.
 */
#include "render/counted_labels.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>

namespace labelon {
namespace {

// The labels chosen on a sheet, row by row, as indexes from 0.
std::vector<std::int64_t> ChosenIndexes(const SheetSelection& selection)
{
    std::vector<std::int64_t> chosen;
    for (std::int64_t index = 0; index < selection.LabelCount(); ++index) {
        const LabelCell cell = selection.CellAt(index);
        if (selection.IsSelected(cell.column, cell.row))
            chosen.push_back(index);
    }
    return chosen;
}

// Half open: Range(4, 12) gives the eight indexes 4 to 11.
std::vector<std::int64_t> Range(std::int64_t from, std::int64_t to)
{
    std::vector<std::int64_t> indexes;
    for (std::int64_t index = from; index < to; ++index)
        indexes.push_back(index);
    return indexes;
}

TEST(CountedSheets, FillTheFirstSheetFromItsChosenLabelsThenWholeSheets)
{
    struct Case {
        const char* name;
        int columns, rows;
        std::function<void(SheetSelection&)> firstSheet;
        std::int64_t count;
        std::vector<std::int64_t> first; // chosen on the first sheet
        std::int64_t fullSheets;
        std::vector<std::int64_t> last; // chosen on the last sheet; empty for none
    };
    const auto nothing = [](SheetSelection&) {};
    // On 3 x 4 labels this leaves indexes 4 to 11, eight labels, for the first sheet.
    const auto startAt5 = [](SheetSelection& s) { s.StartAtIndex(4); };
    // Over four sheets, 34 labels are 8 on the first, 2 x 12 on full sheets and 2 on the last.
    const Case cases[] = {
        {"fewer than a sheet", 3, 4, nothing, 5, Range(0, 5), 0, {}},
        {"exactly a sheet", 3, 4, nothing, 12, Range(0, 12), 0, {}},
        {"a sheet and one label", 3, 4, nothing, 13, Range(0, 12), 0, {0}},
        {"from label 5, the rest of the sheet", 3, 4, startAt5, 8, Range(4, 12), 0, {}},
        {"from label 5 over four sheets", 3, 4, startAt5, 8 + 24 + 2, Range(4, 12), 2, {0, 1}},
        {"from label 5, ending within the sheet", 3, 4, startAt5, 3, Range(4, 7), 0, {}},
        {"labels left out on the first sheet are passed over", 3, 4,
            [](SheetSelection& s) {
                s.StartAtIndex(2);
                s.Set({1, 1}, false); // index 4
            },
            5, {2, 3, 5, 6, 7}, 0, {}},
        {"one label on the paper: one page per label", 1, 1, nothing, 7, {0}, 6, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SheetSelection firstSheet(c.columns, c.rows);
        c.firstSheet(firstSheet);
        const CountedSheets sheets = SheetsForCount(firstSheet, c.count);
        EXPECT_EQ(ChosenIndexes(sheets.first), c.first);
        EXPECT_EQ(sheets.fullSheets, c.fullSheets);
        // A count that ends exactly with a sheet must leave the last sheet unset, not set with
        // nothing chosen.
        ASSERT_EQ(sheets.last.has_value(), !c.last.empty());
        if (sheets.last) {
            EXPECT_EQ(ChosenIndexes(*sheets.last), c.last);
        }
        EXPECT_EQ(sheets.Pages(), 1 + c.fullSheets + (c.last.empty() ? 0 : 1));
        // Adds up the case's own expected lists, so a mistyped row in the table fails here.
        const std::int64_t printed = static_cast<std::int64_t>(c.first.size())
            + c.fullSheets * c.columns * c.rows + static_cast<std::int64_t>(c.last.size());
        EXPECT_EQ(printed, c.count);
    }
}

TEST(CountedSheets, MostLabelsOnPagesIsTheLargestCountThatFits)
{
    SheetSelection firstSheet(3, 4);
    firstSheet.StartAtIndex(4); // 8 chosen on the first sheet
    // Two pages hold 8 + 12 = 20 labels, and a 21st needs a third page.
    for (const std::int64_t pages : {1, 2, 5, 9999}) {
        SCOPED_TRACE(pages);
        const std::int64_t most = MostLabelsOnPages(firstSheet, pages);
        EXPECT_EQ(SheetsForCount(firstSheet, most).Pages(), pages);
        EXPECT_EQ(SheetsForCount(firstSheet, most + 1).Pages(), pages + 1);
    }
    EXPECT_EQ(MostLabelsOnPages(firstSheet, 0), 0);
    // Beyond what 64 bits hold the answer stays at their largest.
    EXPECT_EQ(MostLabelsOnPages(SheetSelection(INT_MAX, INT_MAX), 9999), INT64_MAX);
}

} // namespace
} // namespace labelon

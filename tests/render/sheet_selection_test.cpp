/*
 * Checks which labels of a sheet count as chosen after clicks, ranges, start positions and limits.
 * On small sheets, random changes go both to SheetSelection and to DenseSelection, a plain array
 * of flags, and the two must agree label by label. On sheets of INT32_MAX columns and rows no such
 * array could exist, so the expected counts are worked out by arithmetic. The remaining tests fix
 * the behaviour at and beyond the edges, the bound on stored regions, and the difference between
 * equal histories and equal choices.
 */
#include "render/sheet_selection.h"

#include <QRandomGenerator>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace labelon {
namespace {

// The square of this, about 4.6e18, still fits in a signed 64-bit count, whose limit is about
// 9.2e18.
constexpr int kMax = INT32_MAX;

// A plain grid of flags: what a selection of a small sheet must answer.
struct DenseSelection {
    int columns, rows;
    std::vector<bool> used;

    // Starts with every label used, as a new SheetSelection does. The size is multiplied as
    // size_t, not int.
    DenseSelection(int c, int r)
        : columns(c)
        , rows(r)
        , used(std::size_t(c) * r, true)
    {
    }
    // Cells off the sheet are ignored, so callers may pass whole ranges without clipping them.
    // Flags lie row by row: with 4 columns, column 3 of row 2 is at 2 * 4 + 3 = 11.
    void set(int column, int row, bool value)
    {
        if (column >= 0 && row >= 0 && column < columns && row < rows)
            used[std::size_t(row) * columns + column] = value;
    }
    std::int64_t count() const { return std::count(used.begin(), used.end(), true); }
};

TEST(SheetSelection, AgreesWithAPlainGridUnderRandomChanges)
{
    // A fixed seed gives the same changes on every run, so the round named in a failure can be
    // reproduced.
    QRandomGenerator random(20261215);
    for (int round = 0; round < 200; ++round) {
        // The upper bound of bounded() is exclusive: sheets have 1 to 8 columns and 1 to 12 rows.
        const int columns = random.bounded(1, 9);
        const int rows = random.bounded(1, 13);
        SheetSelection selection(columns, rows);
        DenseSelection oracle(columns, rows);
        for (int step = 0; step < 12; ++step) {
            // Coordinates run from -1 to columns or rows, one step off the sheet on either side,
            // so edges and misses are tried as well.
            const LabelCell a {random.bounded(-1, columns + 1), random.bounded(-1, rows + 1)};
            const LabelCell b {random.bounded(-1, columns + 1), random.bounded(-1, rows + 1)};
            const bool used = random.bounded(2) == 1;
            switch (random.bounded(4)) {
            case 0:
                selection.Set(a, used);
                oracle.set(a.column, a.row, used);
                break;
            case 1:
                // The corners may come in any order and may lie off the sheet. The range covers
                // the cells between them, both ends included, and the part off the sheet has no
                // effect.
                selection.SetRange(a, b, used);
                for (int r = std::min(a.row, b.row); r <= std::max(a.row, b.row); ++r)
                    for (int c = std::min(a.column, b.column); c <= std::max(a.column, b.column);
                         ++c)
                        oracle.set(c, r, used);
                break;
            case 2:
                // StartAt replaces all earlier choices: labels before the cell become unused and
                // the rest used, even those skipped before. With 4 columns, {2, 1} is index 6, so
                // 0 to 5 are cleared. A cell off the sheet changes nothing.
                selection.StartAt(a);
                if (selection.IsOnSheet(a)) {
                    for (int i = 0; i < columns * rows; ++i)
                        oracle.used[i] = i >= a.row * columns + a.column;
                }
                break;
            default:
                selection.SetAll(used);
                oracle.used.assign(oracle.used.size(), used);
            }
            ASSERT_EQ(selection.SelectedCount(), oracle.count()) << "round " << round;
            // The limits may exceed the sheet by one column or row. The extra labels must add
            // nothing to the count, although IsSelected answers true for them.
            const int someColumns = random.bounded(0, columns + 2);
            const int someRows = random.bounded(0, rows + 2);
            std::int64_t within = 0;
            for (int r = 0; r < std::min(someRows, rows); ++r)
                for (int c = 0; c < std::min(someColumns, columns); ++c)
                    within += oracle.used[std::size_t(r) * columns + c];
            ASSERT_EQ(selection.SelectedCountWithin(someColumns, someRows), within)
                << "round " << round;
            // Comparing every label after every step catches a wrong cell even when the totals
            // happen to match.
            for (int r = 0; r < rows; ++r)
                for (int c = 0; c < columns; ++c)
                    ASSERT_EQ(selection.IsSelected(c, r), oracle.used[std::size_t(r) * columns + c])
                        << "round " << round << " column " << c << " row " << r;
        }
    }
}

TEST(SheetSelection, CountsOnTheLargestSheet)
{
    // Widened before multiplying, since the product does not fit in an int.
    const std::int64_t all = std::int64_t {kMax} * kMax;
    struct Case {
        const char* name;
        std::function<void(SheetSelection&)> change;
        std::int64_t selected;
    };
    const Case cases[] = {
        {"nothing changed", [](SheetSelection&) {}, all},
        {"the last label skipped",
            [](SheetSelection& s) {
                s.Set({kMax - 1, kMax - 1}, false);
            },
            all - 1},
        {"all cleared", [](SheetSelection& s) { s.SetAll(false); }, 0},
        {"all cleared, then one used",
            [](SheetSelection& s) {
                s.SetAll(false);
                s.Set({12345, 67890}, true);
            },
            1},
        {"start at row 1, column 2",
            [](SheetSelection& s) {
                // Row 0 with its kMax labels and two labels of row 1 come before the start, so
                // kMax + 2 are lost.
                s.StartAt({2, 1});
            },
            all - kMax - 2},
        {"a block of 1000 x 1000 skipped, its middle used again",
            [](SheetSelection& s) {
                // The later change wins where the two overlap: 1,000,000 labels are skipped, then
                // 10,000 of them are used again.
                s.SetRange({0, 0}, {999, 999}, false);
                s.SetRange({100, 100}, {199, 199}, true);
            },
            all - 1000 * 1000 + 100 * 100},
        {"a column and a row skipped, crossing",
            [](SheetSelection& s) {
                // Column 5 and row 7 each skip kMax labels but share {5, 7}, which must be
                // subtracted once only; hence the + 1.
                s.SetRange({5, 0}, {5, kMax - 1}, false);
                s.SetRange({0, 7}, {kMax - 1, 7}, false);
            },
            all - 2 * std::int64_t {kMax} + 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SheetSelection selection(kMax, kMax);
        c.change(selection);
        EXPECT_EQ(selection.SelectedCount(), c.selected);
        // Skipping labels changes the selected count, never the size of the sheet.
        EXPECT_EQ(selection.LabelCount(), all);
    }
}

// Anything outside the sheet answers as used and stays so after Set(..., false), while
// SelectedCount leaves it out: here it is 0 although cells off the sheet read as selected.
TEST(SheetSelection, LabelsOffTheSheetCountAsUsedAndCannotBeSkipped)
{
    SheetSelection selection(4, 11);
    selection.SetAll(false);
    selection.Set({4, 0}, false);
    selection.Set({0, 11}, false);
    selection.Set({-1, 0}, false);
    EXPECT_TRUE(selection.IsSelected(4, 0));
    EXPECT_TRUE(selection.IsSelected(0, 11));
    EXPECT_TRUE(selection.IsSelected(-1, -1));
    EXPECT_FALSE(selection.IsSelected(3, 10));
    EXPECT_EQ(selection.SelectedCount(), 0);

    // A sheet without labels counts as fully selected, because nothing on it is skipped. Negative
    // columns give 0 labels, not a negative count.
    const SheetSelection none = SheetSelection::ForPaper(TLabelPaper {});
    EXPECT_EQ(none.LabelCount(), 0);
    EXPECT_TRUE(none.AllSelected());
    EXPECT_EQ(SheetSelection(-3, 5).LabelCount(), 0);
}

TEST(SheetSelection, RepeatedClicksDoNotPileUp)
{
    SheetSelection selection(4, 11);
    // The clicks walk through all 44 labels and start over, about 22 times. As 44 is not a
    // multiple of 3, a label's value changes from pass to pass. However many clicks there were, no
    // more than one region per label may remain.
    for (int i = 0; i < 1000; ++i)
        selection.Set({i % 4, (i / 4) % 11}, i % 3 == 0);
    EXPECT_LE(selection.Regions().size(), 44u);
}

TEST(SheetSelection, StartAtIndexCountsRowByRowFromZero)
{
    SheetSelection selection(4, 11);
    // Index 5 is column 5 % 4 = 1 of row 5 / 4 = 1. Five labels come before it, which leaves 44 -
    // 5 = 39.
    selection.StartAtIndex(5); // label 6
    for (int index = 0; index < 44; ++index) {
        const LabelCell cell = selection.CellAt(index);
        EXPECT_EQ(selection.IsSelected(cell.column, cell.row), index >= 5) << index;
    }
    EXPECT_EQ(selection.CellAt(5), (LabelCell {1, 1}));
    EXPECT_EQ(selection.SelectedCount(), 39);
}

TEST(SheetSelection, LeaveOutBeforeKeepsTheChoicesAfterTheLabel)
{
    SheetSelection selection(4, 11);
    selection.Set({3, 1}, false); // before the label: left out anyway
    selection.Set({3, 2}, false); // after it, in its row
    selection.Set({2, 9}, false); // after it, rows below
    selection.Set({1, 2}, false); // the label itself: printing starts there
    // {1, 2} is index 2 * 4 + 1 = 9, so 0 to 8 are left out and 9 is chosen even though it was
    // skipped. Unlike StartAt, this keeps the skips at index 11 and 38.
    selection.LeaveOutBefore({1, 2});
    for (int index = 0; index < 44; ++index) {
        const LabelCell cell = selection.CellAt(index);
        const bool skippedAfter = cell == LabelCell {3, 2} || cell == LabelCell {2, 9};
        const bool expected = index >= 9 && !skippedAfter;
        EXPECT_EQ(selection.IsSelected(cell.column, cell.row), expected) << index;
    }
    EXPECT_EQ(selection.SelectedCount(), 44 - 9 - 2);

    SheetSelection offSheet = selection;
    offSheet.LeaveOutBefore({4, 0});
    EXPECT_EQ(offSheet, selection) << "a label off the sheet changes nothing";
}

// Keeping the first chosen labels keeps exactly the first so many labels
// that a plain grid has chosen, row by row, whatever chose them.
TEST(SheetSelection, KeepFirstChosenAgreesWithAPlainGrid)
{
    QRandomGenerator random(20261217);
    for (int round = 0; round < 300; ++round) {
        const int columns = random.bounded(1, 7);
        const int rows = random.bounded(1, 9);
        SheetSelection selection(columns, rows);
        DenseSelection oracle(columns, rows);
        for (int step = random.bounded(0, 6); step > 0; --step) {
            const LabelCell a {random.bounded(0, columns), random.bounded(0, rows)};
            const LabelCell b {random.bounded(0, columns), random.bounded(0, rows)};
            const bool used = random.bounded(2) == 1;
            selection.SetRange(a, b, used);
            for (int r = std::min(a.row, b.row); r <= std::max(a.row, b.row); ++r)
                for (int c = std::min(a.column, b.column); c <= std::max(a.column, b.column); ++c)
                    oracle.set(c, r, used);
        }
        // Runs from 0 to one more than the sheet holds, so keeping none and asking for more than
        // were chosen are both tried.
        const std::int64_t keep = random.bounded(0, columns * rows + 2);
        selection.KeepFirstChosen(keep);
        std::int64_t kept = 0;
        for (std::size_t i = 0; i < oracle.used.size(); ++i) {
            // The counter moves only for chosen labels, as && stops at an unused one. With keep =
            // 2 and flags 1, 0, 1, 1, only the last flag is cleared.
            if (oracle.used[i] && ++kept > keep)
                oracle.used[i] = false;
        }
        ASSERT_EQ(selection.SelectedCount(), std::min(keep, oracle.count())) << "round " << round;
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c)
                ASSERT_EQ(selection.IsSelected(c, r), oracle.used[std::size_t(r) * columns + c])
                    << "round " << round << " keep " << keep << " column " << c << " row " << r;
    }
}

TEST(SheetSelection, KeepFirstChosenOnTheLargestSheet)
{
    SheetSelection selection(kMax, kMax);
    selection.StartAt({5, 3});
    // Row 3 gives kMax - 5 labels from column 5 on and row 4 gives kMax. Of 2 * kMax + 7 that
    // leaves 12, which are columns 0 to 11 of row 5.
    const std::int64_t keep = std::int64_t {kMax} * 2 + 7; // two rows and seven labels on
    selection.KeepFirstChosen(keep);
    EXPECT_EQ(selection.SelectedCount(), keep);
    // The run starts at column 5 of row 3 and ends at column 11 of row 5.
    EXPECT_FALSE(selection.IsSelected(4, 3));
    EXPECT_TRUE(selection.IsSelected(5, 3));
    EXPECT_TRUE(selection.IsSelected(kMax - 1, 4));
    EXPECT_TRUE(selection.IsSelected(11, 5));
    EXPECT_FALSE(selection.IsSelected(12, 5));
    EXPECT_FALSE(selection.IsSelected(0, 6));
    EXPECT_FALSE(selection.IsSelected(kMax - 1, kMax - 1));
}

// SameChoice looks at the labels that result, while == also tells apart selections that reached
// the same labels by different changes. Code that asks whether the same labels will print needs
// SameChoice.
TEST(SheetSelection, SameChoiceComparesLabelsNotHistory)
{
    QRandomGenerator random(20261216);
    for (int round = 0; round < 300; ++round) {
        const int columns = random.bounded(1, 6);
        const int rows = random.bounded(1, 7);
        SheetSelection a(columns, rows);
        SheetSelection b(columns, rows);
        // Both selections get their own random ranges. The sheets are at most 5 x 6, small enough
        // for equal and unequal results to turn up.
        for (SheetSelection* s : {&a, &b}) {
            for (int step = random.bounded(0, 6); step > 0; --step) {
                const LabelCell c1 {random.bounded(columns), random.bounded(rows)};
                const LabelCell c2 {random.bounded(columns), random.bounded(rows)};
                s->SetRange(c1, c2, random.bounded(2) == 1);
            }
        }
        bool sameLabels = true;
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c)
                sameLabels = sameLabels && a.IsSelected(c, r) == b.IsSelected(c, r);
        ASSERT_EQ(a.SameChoice(b), sameLabels) << "round " << round;
        // Asked both ways round, because the answer must not depend on which side has the longer
        // history.
        ASSERT_EQ(b.SameChoice(a), sameLabels) << "round " << round;
    }

    SheetSelection toggled(kMax, kMax);
    // Skipping a label and using it again restores every label but leaves a trace that == sees.
    toggled.Set({kMax - 1, 5}, false);
    toggled.Set({kMax - 1, 5}, true);
    EXPECT_NE(toggled, SheetSelection(kMax, kMax)) << "a different history";
    EXPECT_TRUE(toggled.SameChoice(SheetSelection(kMax, kMax)));
    toggled.Set({kMax - 1, kMax - 1}, false);
    EXPECT_FALSE(toggled.SameChoice(SheetSelection(kMax, kMax)));
    // Both have 12 labels, all chosen, yet sheets of different shape are never the same choice.
    EXPECT_FALSE(SheetSelection(3, 4).SameChoice(SheetSelection(4, 3))) << "another sheet";
}

} // namespace
} // namespace labelon

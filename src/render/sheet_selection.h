// Which labels of a sheet are printed: one value that the window, the
// options dialog, printing and labelon-cli all read and change. It holds
// every label of any sheet, also of 2147483647 x 2147483647 labels, as a
// starting state and the rectangles changed since, later over earlier.
#pragma once

#include "definition/label_definition.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace labelon {

struct LabelCell {
    int column = 0;
    int row = 0;
    bool operator==(const LabelCell&) const = default;
};

class SheetSelection {
public:
    // A block of labels, columns [column0, column1) x rows [row0, row1), set used or skipped.
    struct Region {
        std::int64_t column0, row0, column1, row1;
        bool used;
        bool operator==(const Region&) const = default;
    };

    SheetSelection() = default; // a sheet without labels
    // Every label of the sheet used; negative counts are taken as 0.
    SheetSelection(std::int64_t columns, std::int64_t rows);
    static SheetSelection ForPaper(const TLabelPaper& paper);

    std::int64_t columns() const { return m_columns; }
    std::int64_t rows() const { return m_rows; }
    std::int64_t LabelCount() const { return m_columns * m_rows; }
    bool IsOnSheet(LabelCell cell) const;

    // Labels that are not on the sheet have nothing to leave out: they count as used.
    bool IsSelected(int column, int row) const;
    bool operator()(int column, int row) const { return IsSelected(column, row); }

    // Cells off the sheet are ignored; a range is cut to the sheet.
    void Set(LabelCell cell, bool used);
    // The rectangle with these two labels at opposite corners, both included.
    void SetRange(LabelCell corner1, LabelCell corner2, bool used);
    void SetAll(bool used);
    // A partly used sheet: the label and every later one (row by row) used,
    // every earlier one skipped.
    void StartAt(LabelCell cell);
    // The same by position in printing order, counted from 0.
    void StartAtIndex(std::int64_t index);
    // Printing from this label on a sheet already chosen from: the label
    // used, every earlier one skipped, every later one as it was.
    void LeaveOutBefore(LabelCell cell);
    // Only the first count chosen labels (row by row) stay chosen, every
    // later one is left out: a run of labels that ends on this sheet.
    void KeepFirstChosen(std::int64_t count);
    // The label at an index in printing order (row by row, from 0).
    LabelCell CellAt(std::int64_t index) const;

    std::int64_t SelectedCount() const { return SelectedCountWithin(m_columns, m_rows); }
    // Of the labels in the first columns x rows of the sheet only.
    std::int64_t SelectedCountWithin(std::int64_t columns, std::int64_t rows) const;
    bool AllSelected() const { return SelectedCount() == LabelCount(); }

    // For drawing the whole selection at once: the starting state, then the
    // regions in the order they apply.
    bool BaseUsed() const { return m_baseUsed; }
    const std::vector<Region>& Regions() const { return m_regions; }

    // The same labels used, however each came to be chosen.
    bool SameChoice(const SheetSelection& other) const;

    // The same starting state and the same regions.
    bool operator==(const SheetSelection&) const = default;

private:
    void Apply(Region region);
    // The used columns of one row, as sorted, disjoint [begin, end) runs.
    std::vector<std::pair<std::int64_t, std::int64_t>> UsedRuns(std::int64_t row) const;

    std::int64_t m_columns = 0;
    std::int64_t m_rows = 0;
    bool m_baseUsed = true;
    std::vector<Region> m_regions;
};

} // namespace labelon

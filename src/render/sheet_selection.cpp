/*
 * Keeps the choice of labels as a starting state plus a list of rectangles, so memory and work
 * grow with the changes made and not with the size of the sheet. The changing methods end in
 * SetAll, which resets both, or in Apply, which cuts a rectangle to the sheet and appends it. The
 * last rectangle over a label decides it, so the order of the list carries meaning. Counting and
 * comparing cut the sheet into bands of rows in which the covering rectangles stay the same, and
 * look at one row of each.
 */
#include "render/sheet_selection.h"

#include <algorithm>
#include <functional>

namespace labelon {
namespace {

bool Contains(const SheetSelection::Region& region, std::int64_t column, std::int64_t row)
{
    return column >= region.column0 && column < region.column1 && row >= region.row0
        && row < region.row1;
}

bool Covers(const SheetSelection::Region& outer, const SheetSelection::Region& inner)
{
    return outer.column0 <= inner.column0 && outer.column1 >= inner.column1
        && outer.row0 <= inner.row0 && outer.row1 >= inner.row1;
}

// Length of [begin, end) that the sorted, disjoint intervals in decided do
// not cover yet; adds it to them.
std::int64_t ClaimUndecided(std::vector<std::pair<std::int64_t, std::int64_t>>& decided,
    std::int64_t begin, std::int64_t end)
{
    std::int64_t covered = 0;
    // The decided intervals are disjoint, so no column is counted twice. With [0, 3) decided and
    // [2, 6) claimed, covered is 1 and the result 3; max drops intervals that miss the span.
    for (const auto& [from, to] : decided)
        covered += std::max<std::int64_t>(0, std::min(to, end) - std::max(from, begin));
    decided.emplace_back(begin, end);
    std::sort(decided.begin(), decided.end());
    std::vector<std::pair<std::int64_t, std::int64_t>> merged;
    for (const auto& interval : decided) {
        // Restores the sorted, disjoint form the next claim relies on: [0, 3) and [2, 6) become
        // [0, 6).
        if (!merged.empty() && interval.first <= merged.back().second)
            merged.back().second = std::max(merged.back().second, interval.second);
        else
            merged.push_back(interval);
    }
    decided = std::move(merged);
    return (end - begin) - covered;
}

// The smallest value in [low, high] where holds, which is false below some
// value and true from it on; high when it holds nowhere before.
std::int64_t FirstWhere(
    std::int64_t low, std::int64_t high, const std::function<bool(std::int64_t)>& holds)
{
    // Bisection. holds is not called for the initial high, so the caller must know that it is true
    // there.
    while (low < high) {
        const std::int64_t middle = low + (high - low) / 2;
        if (holds(middle))
            high = middle;
        else
            low = middle + 1;
    }
    return low;
}

using Runs = std::vector<std::pair<std::int64_t, std::int64_t>>;

// The runs with [begin, end) taken out.
Runs WithoutSpan(const Runs& runs, std::int64_t begin, std::int64_t end)
{
    Runs kept;
    for (const auto& [from, to] : runs) {
        // A run reaching past both ends of the span leaves two pieces: [0, 10) without [4, 6)
        // gives [0, 4) and [6, 10).
        if (from < begin)
            kept.emplace_back(from, std::min(to, begin));
        if (to > end)
            kept.emplace_back(std::max(from, end), to);
    }
    return kept;
}

// The runs with [begin, end) added, merged where they touch.
Runs WithSpan(Runs runs, std::int64_t begin, std::int64_t end)
{
    runs = WithoutSpan(runs, begin, end);
    runs.emplace_back(begin, end);
    std::sort(runs.begin(), runs.end());
    Runs merged;
    for (const auto& run : runs) {
        // Runs that only touch are joined too, [0, 2) and [2, 5) into [0, 5), so equal sets of
        // columns give equal lists, which SameChoice compares directly.
        if (!merged.empty() && run.first <= merged.back().second)
            merged.back().second = std::max(merged.back().second, run.second);
        else
            merged.push_back(run);
    }
    return merged;
}

} // namespace

SheetSelection::SheetSelection(std::int64_t columns, std::int64_t rows)
    : m_columns(std::max<std::int64_t>(columns, 0))
    , m_rows(std::max<std::int64_t>(rows, 0))
{
}

SheetSelection SheetSelection::ForPaper(const TLabelPaper& paper)
{
    return SheetSelection(paper.columns, paper.rows);
}

bool SheetSelection::IsOnSheet(LabelCell cell) const
{
    return cell.column >= 0 && cell.row >= 0 && cell.column < m_columns && cell.row < m_rows;
}

bool SheetSelection::IsSelected(int column, int row) const
{
    if (!IsOnSheet({column, row}))
        return true;
    // Searched from the newest region back, as the latest one over a label decides; m_baseUsed
    // speaks only for labels under no region.
    for (auto region = m_regions.rbegin(); region != m_regions.rend(); ++region) {
        if (Contains(*region, column, row))
            return region->used;
    }
    return m_baseUsed;
}

void SheetSelection::Apply(Region region)
{
    region.column0 = std::max<std::int64_t>(region.column0, 0);
    region.row0 = std::max<std::int64_t>(region.row0, 0);
    region.column1 = std::min(region.column1, m_columns);
    region.row1 = std::min(region.row1, m_rows);
    // Nothing is left of a region off the sheet, or of one empty from the start, such as the rows
    // above row 0 in StartAt.
    if (region.column0 >= region.column1 || region.row0 >= region.row1)
        return;
    // A region over the whole sheet becomes the new starting state, which empties the list and
    // lets SelectedCountWithin answer with one product.
    if (region.column0 == 0 && region.row0 == 0 && region.column1 == m_columns
        && region.row1 == m_rows) {
        SetAll(region.used);
        return;
    }
    // What the new region covers no longer matters: repeated clicks on the
    // same labels do not pile up.
    std::erase_if(m_regions, [&](const Region& earlier) { return Covers(region, earlier); });
    m_regions.push_back(region);
}

void SheetSelection::Set(LabelCell cell, bool used)
{
    // A label already in the wanted state adds no region.
    if (!IsOnSheet(cell) || IsSelected(cell.column, cell.row) == used)
        return;
    Apply(
        {cell.column, cell.row, std::int64_t {cell.column} + 1, std::int64_t {cell.row} + 1, used});
}

void SheetSelection::SetRange(LabelCell corner1, LabelCell corner2, bool used)
{
    // The corners may come in either order and may lie off the sheet. They are widened before the
    // 1 is added, because 2147483647 + 1 overflows an int.
    Apply({std::min(corner1.column, corner2.column), std::min(corner1.row, corner2.row),
        std::int64_t {std::max(corner1.column, corner2.column)} + 1,
        std::int64_t {std::max(corner1.row, corner2.row)} + 1, used});
}

void SheetSelection::SetAll(bool used)
{
    m_baseUsed = used;
    m_regions.clear();
}

// On a sheet of 4 x 3, column 2 of row 1 skips the four labels of row 0 and two of row 1, leaving
// 6 used. Earlier choices are dropped, but a cell off the sheet changes nothing.
void SheetSelection::StartAt(LabelCell cell)
{
    if (!IsOnSheet(cell))
        return;
    SetAll(true);
    Apply({0, 0, m_columns, cell.row, false});                             // the rows above
    Apply({0, cell.row, cell.column, std::int64_t {cell.row} + 1, false}); // left in its row
}

void SheetSelection::LeaveOutBefore(LabelCell cell)
{
    if (!IsOnSheet(cell))
        return;
    Apply({0, 0, m_columns, cell.row, false});                             // the rows above
    Apply({0, cell.row, cell.column, std::int64_t {cell.row} + 1, false}); // left in its row
    // The label itself may have been skipped before, and the two regions above do not touch it.
    Set(cell, true);
}

void SheetSelection::StartAtIndex(std::int64_t index)
{
    // CellAt does not check the upper bound, so it is checked here.
    if (index >= 0 && index < LabelCount())
        StartAt(CellAt(index));
}

// With all of 3 x 2 labels chosen and count 4, row 0 holds only 3, so the last kept label is in
// row 1; 3 + 1 reaches 4 at column 0, and columns 1 and 2 of that row are left out.
void SheetSelection::KeepFirstChosen(std::int64_t count)
{
    if (count <= 0) {
        SetAll(false);
        return;
    }
    // From here on more than count labels are chosen, so the sheet has a row and a column, and
    // both searches find their answer at the last one at the latest.
    if (count >= SelectedCount())
        return;
    // The row of the last label kept: the first whose rows up to it hold count chosen labels.
    std::int64_t row = FirstWhere(0, m_rows - 1,
        [&](std::int64_t r) { return SelectedCountWithin(m_columns, r + 1) >= count; });
    const std::int64_t inRowsAbove = SelectedCountWithin(m_columns, row);
    // Counts always start at the top-left corner, so the share of this row is the difference of
    // two of them.
    const auto inRowUpTo = [&](std::int64_t column) {
        return SelectedCountWithin(column + 1, row + 1) - SelectedCountWithin(column + 1, row);
    };
    const std::int64_t column = FirstWhere(
        0, m_columns - 1, [&](std::int64_t c) { return inRowsAbove + inRowUpTo(c) >= count; });
    Apply({column + 1, row, m_columns, row + 1, false}); // right of it in its row
    Apply({0, row + 1, m_columns, m_rows, false});       // the rows below
}

LabelCell SheetSelection::CellAt(std::int64_t index) const
{
    // Avoids a division by zero on a sheet without columns.
    if (m_columns <= 0)
        return {};
    return {static_cast<int>(index % m_columns), static_cast<int>(index / m_columns)};
}

std::int64_t SheetSelection::SelectedCountWithin(std::int64_t columns, std::int64_t rows) const
{
    columns = std::clamp<std::int64_t>(columns, 0, m_columns);
    rows = std::clamp<std::int64_t>(rows, 0, m_rows);
    if (m_regions.empty())
        return m_baseUsed ? columns * rows : 0;
    // Cut the area into bands of rows within which every region either
    // covers a row or not; in each band the later regions decide first.
    std::vector<std::int64_t> edges {0, rows};
    for (const Region& region : m_regions) {
        // Edges below the counted area are pulled up to its end, where unique drops the repeats.
        edges.push_back(std::min(region.row0, rows));
        edges.push_back(std::min(region.row1, rows));
    }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());

    std::int64_t selected = 0;
    for (std::size_t band = 0; band + 1 < edges.size(); ++band) {
        const std::int64_t row0 = edges[band];
        const std::int64_t height = edges[band + 1] - row0;
        std::vector<std::pair<std::int64_t, std::int64_t>> decided;
        std::int64_t usedColumns = 0;
        for (auto region = m_regions.rbegin(); region != m_regions.rend(); ++region) {
            // Given the region's own first column, Contains tests only the row, and the band's
            // first row stands for all of it. A region starting right of the counted columns must
            // be skipped, or its span would end before it begins.
            if (!Contains(*region, region->column0, row0) || region->column0 >= columns)
                continue;
            const std::int64_t claimed
                = ClaimUndecided(decided, region->column0, std::min(region->column1, columns));
            if (region->used)
                usedColumns += claimed;
        }
        // The starting state comes last and gets only the columns no region claimed: with [0, 2)
        // skipped in a band 4 wide, it adds 2.
        if (m_baseUsed)
            usedColumns += ClaimUndecided(decided, 0, columns);
        selected += usedColumns * height;
    }
    return selected;
}

Runs SheetSelection::UsedRuns(std::int64_t row) const
{
    Runs used;
    if (m_baseUsed && m_columns > 0)
        used.emplace_back(0, m_columns);
    // Replayed oldest first, so that later regions overwrite earlier ones.
    for (const Region& region : m_regions) {
        if (region.row0 > row || region.row1 <= row)
            continue;
        used = region.used ? WithSpan(std::move(used), region.column0, region.column1)
                           : WithoutSpan(used, region.column0, region.column1);
    }
    return used;
}

bool SheetSelection::SameChoice(const SheetSelection& other) const
{
    if (m_columns != other.m_columns || m_rows != other.m_rows)
        return false;
    // Different histories can still choose the same labels: one skipped and then used again leaves
    // a region behind that an untouched sheet lacks.
    if (*this == other)
        return true;
    // Between these rows no region of either starts or ends, so one row stands for all.
    std::vector<std::int64_t> bandStarts {0};
    for (const SheetSelection* selection : {this, &other}) {
        for (const Region& region : selection->m_regions)
            bandStarts.insert(bandStarts.end(), {region.row0, region.row1});
    }
    std::sort(bandStarts.begin(), bandStarts.end());
    bandStarts.erase(std::unique(bandStarts.begin(), bandStarts.end()), bandStarts.end());
    for (const std::int64_t row : bandStarts) {
        // A region's end can equal m_rows, which is no row of the sheet.
        if (row < m_rows && UsedRuns(row) != other.UsedRuns(row))
            return false;
    }
    return true;
}

} // namespace labelon

/*
 * Checks the printing of a label sheet at two levels: the answers worked out from paper and
 * selection alone, and the pages that PrintSheet draws. The first two tests run tables of papers,
 * copies and selections through NeedsCopiesConfirmation and WhyBlank. The PrintSheet tests draw
 * through a QPdfWriter into a memory buffer, so no printer is needed, and judge the page count,
 * the labels visited or the returned text, which is empty on success. Small builders supply
 * papers, selections and whole definitions.
 */
#include "render/sheet_printer.h"

#include "pdf_pages.h"

#include <QBuffer>
#include <QPdfWriter>
#include <gtest/gtest.h>
#include <optional>
#include <set>
#include <vector>

namespace labelon {
namespace {

// An A4 sheet with 70 x 37 labels laid edge to edge: 3 x 8 of them cover 210 x 296. A 4 x 11 grid
// runs past the paper's edge, which does not matter to the selection tests, as their answers go by
// columns and rows.
TLabelPaper Paper(std::int32_t columns, std::int32_t rows)
{
    return {true, 210, 297, 0, 0, 70, 37, columns, rows, 0, 0, QStringLiteral("Noto Sans CJK JP")};
}

// A new selection has every label chosen, so only the listed cells end up left out.
SheetSelection Skipping(std::int64_t columns, std::int64_t rows, std::vector<LabelCell> skipped)
{
    SheetSelection selection(columns, rows);
    for (const LabelCell& cell : skipped)
        selection.Set(cell, false);
    return selection;
}

TEST(NeedsCopiesConfirmation, OnlyForSeveralCopiesWithAnyLabelOfTheSheetLeftOut)
{
    struct Case {
        const char* name;
        TLabelPaper paper;
        int copies;
        SheetSelection selection;
        bool asks;
    };
    // Everything is cleared here, but the empty paper it is paired with has no label that could be
    // left out, so nothing is asked.
    SheetSelection noneChosen(8, 8);
    noneChosen.SetAll(false);
    // Cells count from zero, so {2, 7} is the last label of 3 x 8. On the 2-column paper there is
    // no column 2, and the same cell no longer counts as left out. The largest sheet has about
    // 4.6e18 labels, so the answer cannot come from visiting each one.
    const Case cases[] = {
        {"one copy with a label left out", Paper(3, 8), 1, Skipping(3, 8, {{2, 7}}), false},
        {"three copies of every label", Paper(3, 8), 3, SheetSelection(3, 8), false},
        {"three copies with a label left out", Paper(3, 8), 3, Skipping(3, 8, {{2, 7}}), true},
        {"left-out label not on the sheet", Paper(2, 8), 3, Skipping(3, 8, {{2, 7}}), false},
        {"row 10 of a 4 x 11 sheet, beyond the dialog's grid", Paper(4, 11), 3,
            Skipping(4, 11, {{0, 10}}), true},
        {"the last label of the largest sheet", Paper(INT32_MAX, INT32_MAX), 3,
            Skipping(INT32_MAX, INT32_MAX, {{INT32_MAX - 1, INT32_MAX - 1}}), true},
        {"every label of the largest sheet", Paper(INT32_MAX, INT32_MAX), 3,
            SheetSelection(INT32_MAX, INT32_MAX), false},
        {"nothing loaded, nothing chosen yet", TLabelPaper {}, 3, noneChosen, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(NeedsCopiesConfirmation(c.paper, c.copies, c.selection), c.asks);
    }
}

// Printing the texts of these would send blank pages.
TEST(WhyBlank, NoLabelOnThePaperOrNoneChosen)
{
    struct Case {
        const char* name;
        TLabelPaper paper;
        SheetSelection selection;
        // No value means that at least one label would be printed.
        std::optional<BlankSheet> blank;
    };
    SheetSelection noneChosen(4, 11);
    noneChosen.SetAll(false);
    SheetSelection onlyTheLast(4, 11);
    onlyTheLast.SetAll(false);
    onlyTheLast.Set({3, 10}, true);
    // Covers only 2 x 2 of a 4 x 11 paper. The 40 labels outside it count as chosen, so the sheet
    // is not blank although the selection itself has none.
    SheetSelection noneOfTheFirst(2, 2);
    noneOfTheFirst.SetAll(false);
    // A zero or negative count is reported as a paper without labels, not as an empty choice, even
    // though those selections had nothing cleared.
    const Case cases[] = {
        {"every label chosen", Paper(4, 11), SheetSelection(4, 11), std::nullopt},
        {"only the last label, beyond the dialog's grid", Paper(4, 11), onlyTheLast, std::nullopt},
        {"no column", Paper(0, 8), SheetSelection(0, 8), BlankSheet::NoLabelOnPaper},
        {"no row", Paper(3, 0), SheetSelection(3, 0), BlankSheet::NoLabelOnPaper},
        {"negative columns", Paper(-2, 8), SheetSelection(-2, 8), BlankSheet::NoLabelOnPaper},
        {"nothing loaded", TLabelPaper {}, SheetSelection(), BlankSheet::NoLabelOnPaper},
        {"every label left out", Paper(4, 11), noneChosen, BlankSheet::NoLabelChosen},
        {"labels beyond the selection's own print", Paper(4, 11), noneOfTheFirst, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WhyBlank(c.paper, c.selection), c.blank);
    }
}

// Returns the PDF bytes and hands PrintSheet's message back through problem; the callback accepts
// every label.
QByteArray PrintToPdf(const TLabelDefinition& definition, int copies, QString& problem)
{
    QBuffer buffer;
    // The inner scope destroys the writer before the buffer is read, so the bytes returned include
    // whatever it writes while closing.
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        problem = PrintSheet(
            writer, definition, copies, QDate(2026, 12, 15), [](int, int) { return true; });
    }
    return buffer.data();
}

// Copies of 0 and -4 still give one page: the count is raised to 1, not refused.
TEST(PrintSheet, OnePagePerCopyAndAtLeastOne)
{
    TLabelDefinition definition;
    definition.paper = Paper(3, 8);
    definition.captions[0] = {true, 5, 0, 10, 0, 70, QStringLiteral("賞味期限")};
    for (auto [copies, pages] :
        {std::pair {3, 3}, std::pair {1, 1}, std::pair {0, 1}, std::pair {-4, 1}}) {
        QString problem;
        EXPECT_EQ(testing::PdfPageCount(PrintToPdf(definition, copies, problem)), pages) << copies;
        EXPECT_TRUE(problem.isEmpty());
    }
}

// The message gives the width even when the height is at fault: for 210 x -1 it must contain
// "width = 210".
TEST(PrintSheet, PaperWithoutSizePrintsNothingAndSaysWhy)
{
    for (auto [width, height] : {std::pair {0, 297}, std::pair {210, -1}}) {
        TLabelDefinition definition;
        definition.paper = Paper(3, 8);
        definition.paper.width = width;
        definition.paper.height = height;
        QString problem;
        const QByteArray pdf = PrintToPdf(definition, 2, problem);
        EXPECT_TRUE(pdf.isEmpty());
        EXPECT_TRUE(problem.contains(QStringLiteral("width = %1").arg(width)));
    }
}

// A square grid of labels of two units on a paper of side units.
TLabelDefinition Grid(std::int32_t side, std::int32_t perSide)
{
    TLabelDefinition definition;
    // Labels touch each other, so side / 2 of them fit along an edge. A larger perSide puts the
    // rest off the paper: side 10 holds 5 x 5, however many the grid claims.
    definition.paper = {
        true, side, side, 0, 0, 2, 2, perSide, perSide, 0, 0, QStringLiteral("Noto Sans CJK JP")};
    definition.captions[0] = {true, 2, 0, 2, 0, 2, QStringLiteral("X")};
    return definition;
}

// A 100 x 100 grid of 2 mm labels on a 200 mm paper: every label gets its text.
TEST(PrintSheet, EveryLabelOnThePaperIsDrawn)
{
    const TLabelDefinition grid = Grid(200, 100);
    std::set<std::pair<int, int>> visited;
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    // The page is made as large as the definition's paper, 200 mm square, so that all 100 x 100
    // labels lie on it.
    writer.setPageSize(QPageSize(QSizeF(200, 200), QPageSize::Millimeter));
    // The callback receives column and row. A set keeps repeated calls for one label from hiding a
    // missing one: only 10,000 different pairs give the expected size.
    const QString problem = PrintSheet(writer, grid, 1, QDate(2026, 12, 15), [&](int c, int r) {
        visited.insert({c, r});
        return true;
    });
    EXPECT_EQ(problem, QString());
    EXPECT_EQ(visited.size(), 100u * 100u);
    EXPECT_TRUE(visited.contains({99, 99}));
}

// Beyond kMostLabelsOnPaper labels on the paper, which no stock has, a sheet
// is refused with the reason; labels off the paper do not count.
TEST(PrintSheet, MoreLabelsOnThePaperThanAnyStockHasAreRefusedWithTheReason)
{
    struct Case {
        const char* name;
        std::int32_t side, perSide;
        bool refused;
    };
    // 316 x 316 is 99,856 labels, just under the limit of 100,000, and 317 x 317 is 100,489, just
    // over it. The last case has far more labels in its grid, but only 25 on the paper.
    const Case cases[] = {
        {"316 x 316 labels", 632, 316, false},
        {"317 x 317 labels", 634, 317, true},
        {"1000 x 1000 labels", 2000, 1000, true},
        {"the largest sheet, 5 x 5 of it on the paper", 10, INT32_MAX, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TLabelDefinition grid = Grid(c.side, c.perSide);
        EXPECT_EQ(!UnprintablePaperReason(grid.paper).isEmpty(), c.refused);
        // Accepted papers are only asked for their reason; drawing stops here for them, so the
        // sheet of 99,856 labels is never rendered.
        if (!c.refused)
            continue;
        QString problem;
        EXPECT_TRUE(PrintToPdf(grid, 1, problem).isEmpty());
        EXPECT_TRUE(problem.contains(QStringLiteral("100000"))) << problem.toStdString();
        // The message must also give the number of labels, for example 100489 for 317 per side.
        // The product is taken in 64 bits.
        EXPECT_TRUE(
            problem.contains(QStringLiteral("%1 枚").arg(std::int64_t {c.perSide} * c.perSide)));
    }
}

} // namespace
} // namespace labelon

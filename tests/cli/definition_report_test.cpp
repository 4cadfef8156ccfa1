/*
 * Pins the exact text that DefinitionText gives for a filled definition and for an empty one. The
 * printed order is not the struct's: font_name is the last field but the first line. A section is
 * marked by its valid flag and, apart from [LabelPaper], printed only if something was read into
 * it.
 */
#include "cli/definition_report.h"

#include <gtest/gtest.h>

#include "qt_print.h"

namespace labelon::cli {
namespace {

TEST(DefinitionText, SectionsWithAnythingReadEachMarkedUsedOrNot)
{
    TLabelDefinition d;
    // Distinct numbers make two swapped keys show up.
    d.paper = {true, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, QStringLiteral("Noto Sans CJK JP")};
    d.date = {false, 11, 12, 13, 14, 15, -16};
    d.captions[2] = {true, 21, 22, 23, 24, 25, QStringLiteral("賞味期限")};
    const QString expected = QStringLiteral(
        "[LabelPaper] ; used\nfont_name = Noto Sans CJK JP\nwidth = 1\nheight = 2\n"
        "top_margin = 3\nleft_margin = 4\nlabel_width = 5\nlabel_height = 6\ncolumns = 7\n"
        "rows = 8\ncolumn_margin = 9\nrow_margin = 10\n"
        "\n[Date] ; not used\nfont_height = 11\ntop = 12\nbottom = 13\nleft = 14\nright = 15\n"
        "days_to_add = -16\n"
        "\n[LabelString2] ; used\ncaption = 賞味期限\nfont_height = 21\ntop = 22\nbottom = 23\n"
        "left = 24\nright = 25\n");
    EXPECT_EQ(DefinitionText(d), expected);
    EXPECT_EQ(DefinitionText(TLabelDefinition {}),
        QStringLiteral("[LabelPaper] ; not used\nfont_name = \nwidth = 0\nheight = 0\n"
                       "top_margin = 0\nleft_margin = 0\nlabel_width = 0\nlabel_height = 0\n"
                       "columns = 0\nrows = 0\ncolumn_margin = 0\nrow_margin = 0\n"));
}

} // namespace
} // namespace labelon::cli

/*
 * Checks the warnings for texts that are wider than their label. Each test assembles a definition
 * file from section builders, loads it as bytes and lets AddWideTextProblems add to the problems
 * of that same result. The warnings are then reduced to line, section and key and compared with
 * the places expected. Expected line numbers depend on how many lines each builder writes, so
 * adding or removing a line in one of them shifts the numbers in the table.
 */
#include "render/wide_text_problems.h"

#include "qt_print.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace labelon {
namespace {

// A 40 x 20 label; the texts below are added after this.
const QString kPaper = QStringLiteral("[LabelPaper]\nfont_name = Noto Sans CJK JP\n"
                                      "width = 100\nheight = 60\ntop_margin = 5\nleft_margin = 5\n"
                                      "label_width = 40\nlabel_height = 20\ncolumns = 2\nrows = 2\n"
                                      "column_margin = 10\nrow_margin = 5\n");

// Seven lines with the section name, two of them before top: after the 12 lines of kPaper it fills
// 13 to 19.
QString Date(int fontHeight)
{
    return QStringLiteral("[Date]\nfont_height = %1\ntop = 0\nbottom = 10\nleft = 0\n"
                          "right = 40\ndays_to_add = 0\n")
        .arg(fontHeight);
}

// Six lines, one fewer than Date, as it has no days_to_add. After a Date it fills 20 to 25.
QString ExtraDate(int number, int fontHeight)
{
    return QStringLiteral("[Date%1]\nfont_height = %2\ntop = 0\nbottom = 10\nleft = 0\n"
                          "right = 40\n")
        .arg(number)
        .arg(fontHeight);
}

// The text is filled in last, so a percent sign and digit inside it would not be taken for a
// placeholder.
QString Caption(int number, const QString& text)
{
    return QStringLiteral("[LabelString%1]\ncaption = %2\nfont_height = 5\ntop = 11\n"
                          "bottom = 18\nleft = 0\nright = 40\n")
        .arg(number)
        .arg(text);
}

// Loading comes first, as the width check works on the loaded result and adds to its problems. The
// text gets a UTF-8 byte order mark, and the date is fixed so that the printed date is equally
// wide on every run.
LoadResult Measured(const QString& text)
{
    LoadResult result = LoadDefinitionBytes(
        QStringLiteral("sheet.txt"), QByteArray("\xEF\xBB\xBF") + text.toUtf8());
    AddWideTextProblems(result, QDate(2026, 12, 15));
    return result;
}

struct Warned {
    int line;
    QString section;
    QString key;
    bool operator==(const Warned&) const = default;
};

// Picks the wide-text warnings by a phrase of their message, so rewording it there means changing
// it here. A match that is not a Warning gets line -1 and one without a line gets 0; no expected
// entry has either, so both fail the comparison.
std::vector<Warned> WideTextWarnings(const Problems& problems)
{
    std::vector<Warned> warned;
    for (const Problem& problem : problems) {
        if (problem.text.contains(QStringLiteral("はみ出して")))
            warned.push_back({problem.severity == Severity::Warning ? problem.line.value_or(0) : -1,
                problem.section, problem.key});
    }
    return warned;
}

// Texts wider than the label are warned about where they are written; the
// drawing is left as it is (the layout still centres them over the label).
TEST(WideTextProblems, EachTextWiderThanItsLabelIsWarnedAboutAtItsLine)
{
    struct Case {
        const char* name;
        QString sheet;
        std::vector<Warned> warned;
    };
    const QString wide = QStringLiteral("賞味期限は開封前の日付です。開封後はお早めに");
    // A caption is reported at its caption line, where its text stands. A date's text is not in
    // the file, so its font_height line is named instead. Where several texts are too wide, the
    // warnings must come in the order of the table.
    const Case cases[] = {
        {"texts that fit", kPaper + Date(6) + Caption(0, QStringLiteral("賞味期限")), {}},
        // [Date] is on lines 13 to 19, its font_height on 14.
        {"a date of a large font", kPaper + Date(20),
            {{14, QStringLiteral("Date"), QStringLiteral("font_height")}}},
        // [LabelString3] on line 13, its caption on 14; [LabelString0] after a date on 20, 21.
        {"a long caption", kPaper + Caption(3, wide) + Caption(4, QStringLiteral("短い")),
            {{14, QStringLiteral("LabelString3"), QStringLiteral("caption")}}},
        {"a long caption after a date that fits", kPaper + Date(6) + Caption(0, wide),
            {{21, QStringLiteral("LabelString0"), QStringLiteral("caption")}}},
        // [Date1] on line 20, its font_height on 21; [LabelString0] on 26, its caption on 27.
        {"an extra date of a large font before a long caption",
            kPaper + Date(6) + ExtraDate(1, 20) + Caption(0, wide),
            {{21, QStringLiteral("Date1"), QStringLiteral("font_height")},
                {27, QStringLiteral("LabelString0"), QStringLiteral("caption")}}},
        {"an extra date that fits before a caption that fits",
            kPaper + ExtraDate(2, 6) + Caption(0, QStringLiteral("短い")), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LoadResult result = Measured(c.sheet);
        // A text that is too wide is only a warning, so the definition must still load.
        ASSERT_TRUE(result.loaded);
        EXPECT_EQ(WideTextWarnings(result.problems), c.warned);
    }
}

TEST(WideTextProblems, TheWarningGivesBothWidths)
{
    const LoadResult result = Measured(
        kPaper + Caption(0, QStringLiteral("賞味期限は開封前の日付です。開封後はお早めに")));
    // Has to stop the test on failure, because the search below reads the problem it finds.
    ASSERT_EQ(WideTextWarnings(result.problems).size(), 1u);
    const QString text
        = std::find_if(result.problems.begin(), result.problems.end(), [](const Problem& problem) {
              return problem.key == u"caption";
          })->text;
    EXPECT_TRUE(text.contains(
        QStringLiteral("見出し「賞味期限は開封前の日付です。開封後はお早めに」の幅 ")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("がラベルの幅 40 を超える"))) << text.toStdString();
    // 22 glyphs of a 5-unit cell: about 3.5 units each in this face.
    const qsizetype at = text.indexOf(QStringLiteral("の幅 ")) + 3;
    const int width = text.mid(at, text.indexOf(u' ', at) - at).toInt();
    // The number must exceed the label's 40 and stay below 22 full cells of 5, which is 110. Text
    // that is not a number would convert to 0 and fail here.
    EXPECT_GT(width, 40);
    EXPECT_LT(width, 22 * 5);
}

TEST(WideTextProblems, NothingForAFileThatDidNotLoad)
{
    // The paper section gives only a width, so loading fails. The caption would be too wide for a
    // 40-unit label, yet the check must add no warning.
    LoadResult result = Measured(QStringLiteral("[LabelPaper]\nwidth = 100\n")
        + Caption(0, QStringLiteral("賞味期限は開封前の日付です。開封後はお早めに")));
    ASSERT_FALSE(result.loaded);
    EXPECT_EQ(WideTextWarnings(result.problems), std::vector<Warned>());
}

} // namespace
} // namespace labelon

/*
 * Checks the problems reported for a label definition, with their line, section, key and severity,
 * and that the loader hands them on. The first tests skip decoding: Diagnose splits a text into
 * lines and runs DiagnoseDefinition on them with a fake font lookup. The later ones send bytes
 * through LoadDefinitionBytes, where an undecidable encoding comes back as a problem in the result
 * while malformed UTF-8 leaves as a DecodeError, which DecodeProblem turns into a problem. The
 * expected line numbers are counted from kPaper and kDate, so adding or moving a line in either
 * shifts them.
 */
#include "definition/definition_diagnostics.h"

#include "definition/definition_loader.h"
#include "definition/definition_reader.h"
#include "definition/test_files.h"
#include "definition/text_file.h"
#include "encoding/encoding_detect.h"

#include <algorithm>

namespace labelon {
namespace {

using testing::TestFiles;

// Lines 1 to 12; the Date section starts on line 14.
const QString kPaper = QStringLiteral("[LabelPaper]\n"
                                      "font_name = Noto Sans CJK JP\n"
                                      "width = 2100\n"
                                      "height = 2970\n"
                                      "top_margin = 0\n"
                                      "left_margin = 0\n"
                                      "label_width = 700\n"
                                      "label_height = 371\n"
                                      "columns = 3\n"
                                      "rows = 8\n"
                                      "column_margin = 0\n"
                                      "row_margin = 0\n");
const QString kDate = QStringLiteral("\n[Date]\nfont_height = 60\ntop = 40\nbottom = 140\n"
                                     "left = 0\nright = 700\ndays_to_add = 0\n");

// Every face is installed except the ones named "Missing ...".
QString FakeFaceFor(const QString& name)
{
    // A returned name that differs from the one asked for means another face stands in, and the
    // warning then quotes the returned name.
    return name.startsWith(QStringLiteral("Missing")) ? QStringLiteral("Noto Sans CJK JP") : name;
}

// Takes text that is already decoded, so neither a BOM nor the choice of encoding plays a part in
// the tests that use it.
Problems Diagnose(const QString& text)
{
    return DiagnoseDefinition(SplitLines(text), FakeFaceFor);
}

QString Replaced(QString text, const QString& from, const QString& to)
{
    return text.replace(from, to);
}

// An empty list gives an empty string, so comparing with "" both tests for no problems and prints
// any there are.
std::string Describe(const Problems& problems)
{
    return ProblemsText(problems).toStdString();
}

TEST(DiagnoseDefinition, CleanFileHasNoProblems)
{
    EXPECT_EQ(Describe(Diagnose(kPaper + kDate)), "");
    // Neither a comment before the first header nor the lack of a [Date] section is a problem.
    EXPECT_EQ(
        Describe(Diagnose(QStringLiteral("; a comment before any section\n\n") + kPaper)), "");
}

TEST(DiagnoseDefinition, EachKindOfProblemPointsAtItsLine)
{
    struct Case {
        const char* name;
        QString text;
        // Empty when there is no line to point at, as when [LabelPaper] is missing altogether.
        std::optional<int> line;
        QString section;
        // Empty when the problem concerns a whole section or a stray line and not one key.
        QString key;
        Severity severity;
        QString textPart; // the sentence names or quotes this
    };
    const Case cases[] = {
        {"letter O typed for a zero", Replaced(kPaper, "2100", "21OO"), 3, "LabelPaper", "width",
            Severity::Error, "「21OO」"},
        {"full-width digits", Replaced(kPaper, "2970", "２９７０"), 4, "LabelPaper", "height",
            Severity::Error, "全角"},
        {"empty integer value", Replaced(kPaper, "rows = 8", "rows ="), 10, "LabelPaper", "rows",
            Severity::Error, "空"},
        {"missing key points at the header", Replaced(kPaper, "row_margin = 0\n", ""), 1,
            "LabelPaper", "row_margin", Severity::Error, "row_margin"},
        {"invalid paper refuses the definition", Replaced(kPaper, "rows = 8", "rows = 8mm"), 1,
            "LabelPaper", "", Severity::Error, "読み込めません"},
        {"invalid date section is ignored", kPaper + Replaced(kDate, "= 40", "= 4.0"), 14, "Date",
            "", Severity::Error, "無視"},
        {"no paper section at all", kDate, std::nullopt, "LabelPaper", "", Severity::Error,
            "[LabelPaper]"},
        {"font without an installed face", Replaced(kPaper, "Noto Sans CJK JP", "Missing ゴシック"),
            2, "LabelPaper", "font_name", Severity::Warning, "「Noto Sans CJK JP」"},
        {"duplicated key: the first counts", kPaper + QStringLiteral("rows = 9\n"), 13,
            "LabelPaper", "rows", Severity::Warning, "10 行目"},
        {"duplicated section: the first counts", kPaper + kDate + kDate, 22, "Date", "",
            Severity::Warning, "14 行目"},
        {"unknown key, likely a typo", Replaced(kPaper, "columns", "colums"), 9, "LabelPaper",
            "colums", Severity::Warning, "「columns」"},
        {"tab between key and equals", Replaced(kPaper, "rows = 8", "rows\t= 8"), 10, "LabelPaper",
            "rows", Severity::Warning, "タブ"},
        {"text before the first section", QStringLiteral("width = 2100\n") + kPaper, 1, "", "",
            Severity::Warning, "最初のセクション"},
        {"misspelt section name", kPaper + QStringLiteral("[LabelStrin0]\n"), 13, "LabelStrin0", "",
            Severity::Warning, "「LabelString0」"},
        {"header without closing bracket", kPaper + QStringLiteral("[Date\n"), 13, "", "",
            Severity::Warning, "]"},
        {"caption index beyond nine", kPaper + QStringLiteral("[LabelString10]\n"), 13,
            "LabelString10", "", Severity::Warning, "LabelString9"},
        {"unknown paper unit", kPaper + QStringLiteral("unit = cm\n"), 13, "LabelPaper", "unit",
            Severity::Error, "「cm」"},
        {"paper unit in capitals", kPaper + QStringLiteral("unit = MM\n"), 13, "LabelPaper",
            "unit", Severity::Error, "0.01mm"},
        {"empty caption", kPaper + QStringLiteral("[LabelString2]\ncaption =\n"), 14,
            "LabelString2", "caption", Severity::Error, "空"},
    };
    for (const Case& c : cases) {
        const Problems problems = Diagnose(c.text);
        const bool found = std::any_of(problems.begin(), problems.end(), [&](const Problem& p) {
            return p.line == c.line && p.section == c.section && p.key == c.key
                && p.severity == c.severity && p.text.contains(c.textPart);
        });
        EXPECT_TRUE(found) << c.name << "\n" << Describe(problems);
    }
}

TEST(DiagnoseDefinition, WarningsAloneLeaveTheLoadAsItWas)
{
    // Lines the reader skips must not change what loads.
    const QString text
        = QStringLiteral("stray\n") + kPaper + QStringLiteral("colums = 4\n") + kDate + kDate;
    // The text is plain ASCII, whose encoding the loader cannot decide. The BOM in front settles
    // it as UTF-8.
    const LoadResult withWarnings = LoadDefinitionBytes(QStringLiteral("w.txt"),
        QByteArray("\xEF\xBB\xBF") + text.toUtf8(), AcceptAnyFontName, FakeFaceFor);
    const LoadResult clean = LoadDefinitionBytes(QStringLiteral("c.txt"),
        QByteArray("\xEF\xBB\xBF") + (kPaper + kDate).toUtf8(), AcceptAnyFontName, FakeFaceFor);
    EXPECT_TRUE(withWarnings.loaded);
    EXPECT_TRUE(withWarnings.messages.empty());
    EXPECT_EQ(withWarnings.definition, clean.definition);
    // One each for the stray first line, the unknown key colums and the second [Date]. The keys
    // inside the repeated section add none of their own.
    EXPECT_EQ(withWarnings.problems.size(), 3u) << Describe(withWarnings.problems);
    EXPECT_TRUE(std::all_of(withWarnings.problems.begin(), withWarnings.problems.end(),
        [](const Problem& p) { return p.severity == Severity::Warning; }));
}

TEST(DiagnoseDefinition, ProblemsAreInLineOrder)
{
    const Problems problems
        = Diagnose(Replaced(Replaced(kPaper, "2970", "x"), "columns", "colums"));
    ASSERT_GE(problems.size(), 3u);
    // Comparing with less-than lets problems on the same line stand in either order. A problem
    // without a line would have to come first, because an empty optional is less than any number.
    EXPECT_TRUE(std::is_sorted(problems.begin(), problems.end(),
        [](const Problem& a, const Problem& b) { return a.line < b.line; }));
}

TEST(LoadDefinitionProblems, BytesThatCannotBeDecoded)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        std::optional<int> line;
        QString textPart;
    };
    // The length 8 is needed because the bytes contain NULs. Without it QByteArray would stop at
    // the first one and keep just FF FE, which is the mark of UTF-16.
    const Case cases[] = {
        {"plain ASCII cannot be told", kPaper.toUtf8(), std::nullopt, "BOM 付きの UTF-8"},
        {"UTF-32 is not read", QByteArray("\xFF\xFE\x00\x00[\x00\x00\x00", 8), std::nullopt,
            "UTF-32"},
    };
    for (const Case& c : cases) {
        const LoadResult result = LoadDefinitionBytes(QStringLiteral("x.txt"), c.bytes);
        EXPECT_FALSE(result.loaded) << c.name;
        // Must stop the test on failure, because the checks below index the first problem.
        ASSERT_EQ(result.problems.size(), 1u) << c.name;
        EXPECT_EQ(result.problems[0].line, c.line) << c.name;
        EXPECT_EQ(result.problems[0].severity, Severity::Error) << c.name;
        EXPECT_TRUE(result.problems[0].text.contains(c.textPart)) << c.name;
    }
}

TEST(LoadDefinitionProblems, MalformedUtf8NamesItsLine)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        int line;
    };
    const Case cases[] = {
        // 日 then a lone lead byte at the end
        {"cut sequence at the end of line 1", "\xE6\x97\xA5\xE3", 1},
        {"cut sequence on line 3 after LF", "\xE6\x97\xA5\n\n\xE6\x97\xA5\xE3", 3},
        {"CR LF counts once", "\xE6\x97\xA5\r\n\r\n\xC0\xAF", 3},
        {"lone CR ends a line", "\xE6\x97\xA5\r\xED\xA0\x80", 2}, // a surrogate
    };
    for (const Case& c : cases) {
        try {
            LoadDefinitionBytes(QStringLiteral("u.txt"), c.bytes);
            // Reached only when nothing was thrown. Without it, a load that returned normally
            // would pass unnoticed.
            ADD_FAILURE() << c.name << ": no decoding error";
        } catch (const DecodeError& error) {
            EXPECT_EQ(DecodeProblem(error).line, c.line) << c.name;
        }
    }
}

} // namespace
} // namespace labelon

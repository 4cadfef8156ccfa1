/*
 * Checks FormatDate, which replaces each pattern in braces with the date's fields, and
 * CheckDateFormat, which returns nothing for a good format or else the kind and place of the
 * problem. Both run on every table row, so a format that passes the check gives its text and one
 * that fails gives none.
 */
#include "dates/date_text.h"

#include <gtest/gtest.h>

namespace labelon {
namespace {

struct FormatCase {
    const char16_t* format;
    QDate date;
    const char16_t* expected;
};

// In {{{yyyy}}} the first two braces print one and the third opens the pattern; the closing three
// mirror this. G gives the era's name (令和), GGGGG its letter (R).
const FormatCase kFormatCases[] = {
    // The forms shops use.
    {u"{yyyy.MM.dd}", QDate(2026, 12, 15), u"2026.12.15"},
    {u"{yy.MM.dd}", QDate(2026, 12, 15), u"26.12.15"},
    {u"{yyMMdd}", QDate(2026, 12, 15), u"261215"},
    {u"{yyyy年M月d日}", QDate(2026, 12, 15), u"2026年12月15日"},
    {u"{Gy年M月d日}", QDate(2026, 12, 15), u"令和8年12月15日"},
    {u"{GGGGGy.M.d}", QDate(2026, 12, 15), u"R8.12.15"},
    {u"{yyyy.MM}", QDate(2018, 6, 30), u"2018.06"},
    {u"{M/d} ({EEE})", QDate(2026, 12, 15), u"12/15 (火)"},
    // Era boundaries: the first year is 元 before 年, a digit elsewhere.
    {u"{Gy年M月d日}", QDate(2019, 4, 30), u"平成31年4月30日"},
    {u"{Gy年M月d日}", QDate(2019, 5, 1), u"令和元年5月1日"},
    {u"{GGGGGy.M.d}", QDate(2019, 5, 1), u"R1.5.1"},
    {u"{Gy年M月d日}", QDate(1989, 1, 7), u"昭和64年1月7日"},
    {u"{Gy年M月d日}", QDate(1989, 1, 8), u"平成元年1月8日"},
    {u"{GGGGGy.M.d}", QDate(1989, 1, 8), u"H1.1.8"},
    // Text outside braces stands as it is; doubled braces print one.
    {u"製造 {yyyy.MM.dd}", QDate(2026, 12, 15), u"製造 2026.12.15"},
    {u"{{{yyyy}}}", QDate(2026, 12, 15), u"{2026}"},
    {u"no pattern at all", QDate(2026, 12, 15), u"no pattern at all"},
    {u"{yyyy}-{MM}", QDate(2026, 1, 5), u"2026-01"},
    // Quoted text inside a pattern, a quote doubled.
    {u"{yyyy'年度'}", QDate(2026, 12, 15), u"2026年度"},
    {u"{''yy}", QDate(2026, 12, 15), u"'26"},
    // Before the Gregorian reform, counted as QDate counts.
    {u"{yyyy-MM-dd}", QDate(1500, 3, 1), u"1500-03-01"},
};

TEST(DateText, FillsEachPatternWithTheDate)
{
    for (const FormatCase& c : kFormatCases) {
        const QString format = QString::fromUtf16(c.format);
        SCOPED_TRACE(format.toStdString());
        EXPECT_FALSE(CheckDateFormat(format));
        EXPECT_EQ(FormatDate(format, c.date), QString::fromUtf16(c.expected));
    }
}

struct ProblemCase {
    const char16_t* format;
    DateFormatProblem::Kind kind;
    qsizetype position;
};

// Positions count from 0 and point at the character that starts the trouble: in {yyyy.MM.dd HH:mm}
// the first H is at 12. For an unclosed pattern or quote it is the opening mark, so "a {yyyy {MM}"
// gives 2, not the inner brace at 8.
const ProblemCase kProblemCases[] = {
    {u"{yyyy.MM.dd", DateFormatProblem::Kind::UnclosedPattern, 0},
    {u"a {yyyy {MM}", DateFormatProblem::Kind::UnclosedPattern, 2},
    {u"yyyy}", DateFormatProblem::Kind::UnopenedPattern, 4},
    {u"x {} y", DateFormatProblem::Kind::EmptyPattern, 2},
    {u"{yyyy'年}", DateFormatProblem::Kind::UnclosedQuote, 5},
    {u"{yyyy.MM.dd HH:mm}", DateFormatProblem::Kind::TimeField, 12},
    {u"{yyyy.ii}", DateFormatProblem::Kind::UnknownField, 6},
    {u"{yyyy}{tt}", DateFormatProblem::Kind::UnknownField, 7},
};

TEST(DateText, NamesWhereAFormatBreaks)
{
    for (const ProblemCase& c : kProblemCases) {
        const QString format = QString::fromUtf16(c.format);
        SCOPED_TRACE(format.toStdString());
        const auto problem = CheckDateFormat(format);
        // Must hold before problem is dereferenced below.
        ASSERT_TRUE(problem);
        EXPECT_EQ(problem->kind, c.kind);
        EXPECT_EQ(problem->position, c.position);
        // A broken format gives no partial text, even where an earlier pattern is good, as in
        // {yyyy}{tt}.
        EXPECT_EQ(FormatDate(format, QDate(2026, 12, 15)), QString());
    }
}

TEST(DateText, AnInvalidDateGivesNoText)
{
    // A default-built QDate is not a valid date.
    EXPECT_EQ(FormatDate(QStringLiteral("{yyyy}"), QDate()), QString());
}

} // namespace
} // namespace labelon

/*
 * Checks the reading of definition text from the bottom up: SplitLines cuts it into lines,
 * ExtractSection collects the body of a section, ReadKeyText and ReadKeyInt look up a key in that
 * body, and the readers for paper, date and captions fill a record from the lines of a file. At
 * both levels the first match counts and the case of ASCII letters is ignored. A record reader
 * returns false and leaves valid false when a key it needs is missing or bad. It stops there, and
 * what the record already held in later fields stays.
 */
#include "definition/definition_reader.h"

#include <gtest/gtest.h>

namespace labelon {
namespace {

// fromUtf16 without a length reads up to the NUL at the end of each literal, so a line with a NUL
// inside cannot be built this way.
QStringList Lines(std::initializer_list<const char16_t*> lines)
{
    QStringList list;
    for (const char16_t* line : lines)
        list.append(QString::fromUtf16(line));
    return list;
}

// The trace takes narrow text, so the UTF-16 name is converted to UTF-8 to stay readable in a
// failure.
std::string Name(const char16_t* name)
{
    return QString::fromUtf16(name).toStdString();
}

TEST(SplitLines, CutsAtEveryKindOfLineBreak)
{
    struct Case {
        const char16_t* name;
        QString text;
        QStringList lines;
    };
    // CR LF is one break, but only in that order. In "a\r\r\nb" the first CR stands alone and the
    // second pairs with the LF, which gives a, an empty line and b. A break ends a line and does
    // not open a new one, so "a\r\n" is a single line.
    const Case cases[] = {
        {u"no line break is one line", QStringLiteral("a b "), {QStringLiteral("a b ")}},
        {u"empty text has no lines", QString(), {}},
        {u"final break adds no empty line", QStringLiteral("a\r\n"), {QStringLiteral("a")}},
        {u"CR CR LF leaves an empty line", QStringLiteral("a\r\r\nb"),
            {QStringLiteral("a"), QString(), QStringLiteral("b")}},
        {u"lone CR and lone LF", QStringLiteral("a\rb\nc"),
            {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}},
        {u"LF CR is two breaks", QStringLiteral("a\n\rb"),
            {QStringLiteral("a"), QString(), QStringLiteral("b")}},
        {u"NUL ends the text", QStringLiteral("a\nb") + QChar(u'\0') + QStringLiteral("c\nd"),
            {QStringLiteral("a"), QStringLiteral("b")}},
        {u"blanks are kept", QStringLiteral("  x\t\n\t"),
            {QStringLiteral("  x\t"), QStringLiteral("\t")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Name(c.name));
        EXPECT_EQ(SplitLines(c.text), c.lines);
    }
}

TEST(SectionHeader, OpensLabelPaperOnlyWhenWrittenExactly)
{
    struct Case {
        const char16_t* name;
        const char16_t* header;
        bool opens;
    };
    // The opening bracket must be the first character of the line and the closing one must follow
    // the name directly. Whatever comes after the closing bracket is ignored, comment or not.
    const Case cases[] = {
        {u"mixed case", u"[LabelPaper]", true},
        {u"lower case with a comment after", u"[labelpaper] ; the sheet", true},
        {u"upper case", u"[LABELPAPER]", true},
        {u"text after the bracket", u"[LabelPaper]xyz", true},
        {u"space before the bracket", u" [LabelPaper]", false},
        {u"spaces inside the brackets", u"[ LabelPaper ]", false},
        {u"no closing bracket", u"[LabelPaper", false},
        {u"longer name", u"[LabelPaperX]", false},
        {u"full-width letters do not fold", u"[ＬabelPaper]", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Name(c.name));
        // The header stands on the second line, so the search has to pass over a line, and the
        // body must hold just what follows the header.
        const QStringList lines = Lines({u"; comment", c.header, u"width = 1"});
        EXPECT_EQ(SectionExists(lines, u"LabelPaper"), c.opens);
        QStringList body;
        // Has to agree with SectionExists for each header, and leaves the body empty when the
        // section is not found.
        EXPECT_EQ(ExtractSection(lines, u"LabelPaper", body), c.opens);
        EXPECT_EQ(body, c.opens ? Lines({u"width = 1"}) : QStringList());
    }
}

TEST(SectionBody, EndsAtAnyLineStartingWithABracket)
{
    // The first character decides where the body ends. "[Date without bracket" ends it although it
    // opens no section, so bottom = 2 belongs to nothing, while " [NotAHeader]" with its leading
    // space is ordinary body text.
    const QStringList lines = Lines({
        u"before = 0",
        u"[Date]",
        u"top = 1",
        u"",
        u"   ",
        u" [NotAHeader]",
        u"; comment",
        u"[Date without bracket",
        u"bottom = 2",
        u"[Date]",
        u"left = 3",
    });
    // Filled beforehand because ExtractSection does not clear the list; a caller that wants one
    // section alone has to pass an empty one.
    QStringList body {QStringLiteral("kept")};
    ASSERT_TRUE(ExtractSection(lines, u"date", body));
    // Appended after what was there; only the first [Date] counts; empty lines are left out.
    EXPECT_EQ(body, Lines({u"kept", u"top = 1", u"   ", u" [NotAHeader]", u"; comment"}));
}

TEST(SectionBody, EmptyNameAndLabelString10AreNeverFound)
{
    // LabelString1 is not found in "[LabelString10]", since a 0 and not the closing bracket
    // follows the name. The line "[]" would suit an empty name by its form, yet an empty name is
    // not found either.
    const QStringList lines = Lines({u"[LabelString10]", u"caption = x", u"[]"});
    QStringList body;
    EXPECT_FALSE(SectionExists(lines, u""));
    EXPECT_FALSE(ExtractSection(lines, u"", body));
    EXPECT_FALSE(SectionExists(lines, u"LabelString1"));
    EXPECT_FALSE(ExtractSection(lines, u"LabelString1", body));
    EXPECT_TRUE(body.isEmpty());
}

TEST(KeyLookup, MatchesKeyThenSpacesThenEquals)
{
    struct Case {
        const char16_t* name;
        const char16_t* line;
        const char16_t* value;
    };
    // A tab counts differently by its place: before the key it is skipped, between key and equals
    // sign it spoils the match, and after the equals sign it becomes part of the value. The value
    // runs from the first equals sign to the semicolon, without the spaces around it. An empty
    // result can mean no match or an empty value; ReadKeyText does not tell them apart.
    const Case cases[] = {
        {u"no spaces, capital letter", u"Width=210", u"210"},
        {u"blanks around", u"   width = 210   ", u"210"},
        {u"tab before the key", u"\twidth = 210", u"210"},
        {u"comment after", u"width = 210 ; paper", u"210"},
        {u"empty comment", u"width = 210;", u"210"},
        {u"colon is no equals sign", u"width:210", u""},
        {u"tab before the equals sign", u"width\t= 210", u""},
        {u"longer key", u"width_x = 210", u""},
        {u"commented out", u"; width = 210", u""},
        {u"tab after the equals sign stays", u"width =\t210", u"\t210"},
        {u"further equals signs stay", u"width = 2=1", u"2=1"},
        {u"empty value", u"width =", u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Name(c.name));
        EXPECT_EQ(ReadKeyText(Lines({c.line}), u"width"), QString::fromUtf16(c.value));
    }
}

TEST(KeyLookup, FirstMatchingLineWinsEvenWhenEmpty)
{
    // top_margin must not answer for top, although it starts the same. The empty top is then the
    // first match, so the 5 on the line below it is not used.
    const QStringList body = Lines({u"top_margin = 9", u"top =", u"top = 5"});
    EXPECT_EQ(ReadKeyText(body, u"top"), QString());
    // The 42 shows that a failed ReadKeyInt leaves the variable alone, so a caller can set a
    // default first but must look at the result to know whether a number was read.
    std::int32_t top = 42;
    EXPECT_FALSE(ReadKeyInt(body, u"top", top));
    EXPECT_EQ(top, 42);
    EXPECT_TRUE(ReadKeyInt(body, u"TOP_MARGIN", top));
    EXPECT_EQ(top, 9);
}

TEST(KeyLookup, CaptionsKeepInnerTextAndLoseComments)
{
    // Only the first equals sign parts key and value, so a caption may contain more of them.
    EXPECT_EQ(ReadKeyText(Lines({u"caption = A = B"}), u"caption"), QStringLiteral("A = B"));
    // The spaces before the semicolon go along with the comment.
    EXPECT_EQ(ReadKeyText(Lines({u"caption = Best before ; note"}), u"caption"),
        QStringLiteral("Best before"));
    EXPECT_EQ(ReadKeyText(Lines({u"caption = 賞味期限　"}), u"caption"),
        QStringLiteral("賞味期限　")); // the ideographic space is no blank
}

// The sheet of the format's worked example, line for line.
const QStringList kWorkedExample = Lines({
    u"; 24 labels, 3 across and 8 down",
    u"[LabelPaper]",
    u"font_name = Meiryo UI",
    u"width = 210",
    u"height = 297",
    u"top_margin = 13",
    u"left_margin = 7",
    u"label_width = 63",
    u"label_height = 33",
    u"columns = 3",
    u"rows = 8",
    u"column_margin = 3",
    u"row_margin = 0",
    u"",
    u"[date]   ; the date on every label",
    u"FONT_HEIGHT = 6",
    u"top = 3",
    u"bottom = 12 ; box from 3 to 12",
    u"left = 0",
    u"right = 63",
    u"days_to_add = 0",
    u"",
    u"[LabelString0]",
    u"caption = 賞味期限",
    u"font_height = 5",
    u"top = 18",
    u"bottom = 26",
    u"left = 0",
    u"right = 63",
    u"[LabelString1]",
    u"caption = Lot;12",
    u"font_height = 4",
    u"top = 27",
    u"bottom = 32",
    u"left = 0",
    u"right = 63mm",
});

TEST(SectionReaders, ReadTheWorkedExample)
{
    TLabelDefinition d;
    // Finds the paper below a comment line. The 3 across take 7 + 3 * 63 + 2 * 3 = 202 of the
    // width of 210, and the 8 down take 13 + 8 * 33 = 277 of the height of 297.
    ASSERT_TRUE(ReadLabelPaper(d.paper, kWorkedExample));
    const TLabelPaper paper {
        true, 210, 297, 13, 7, 63, 33, 3, 8, 3, 0, QStringLiteral("Meiryo UI")};
    EXPECT_EQ(d.paper, paper);

    // The header is in lower case with a comment after it, FONT_HEIGHT is in capitals and bottom
    // has a comment after its 12; none of this disturbs the reading.
    ASSERT_TRUE(ReadDateItem(d.date, kWorkedExample));
    EXPECT_EQ(d.date, (TDateItem {true, 6, 3, 12, 0, 63, 0}));

    ASSERT_TRUE(ReadLabelString(d.captions[0], kWorkedExample, 0));
    EXPECT_EQ(d.captions[0], (TLabelItem {true, 5, 18, 26, 0, 63, QStringLiteral("賞味期限")}));

    // Everything up to the bad "right" is read; the item stays unused.
    EXPECT_FALSE(ReadLabelString(d.captions[1], kWorkedExample, 1));
    // "Lot;12" is cut at the semicolon, which leaves Lot as the caption. "63mm" is no integer, so
    // right keeps its default of 0.
    EXPECT_EQ(d.captions[1], (TLabelItem {false, 4, 27, 32, 0, 0, QStringLiteral("Lot")}));

    // The example has no third caption, so the read fails and the record stays as it was created.
    EXPECT_FALSE(ReadLabelString(d.captions[2], kWorkedExample, 2));
    EXPECT_EQ(d.captions[2], TLabelItem {});
}

TEST(SectionReaders, StopAtTheFirstBadValue)
{
    TLabelPaper paper;
    // Both fields are set beforehand to show what a failed read does to them: valid is cleared,
    // while rows keeps its -5 because reading ends at height, before the "rows = 9" is reached.
    paper.valid = true;
    paper.rows = -5;
    const QStringList lines = Lines({u"[LabelPaper]", u"font_name = F", u"width = 10",
        u"height = x", u"top_margin = 3", u"rows = 9"});
    EXPECT_FALSE(ReadLabelPaper(paper, lines));
    EXPECT_FALSE(paper.valid);
    EXPECT_EQ(paper.width, 10);
    EXPECT_EQ(paper.top_margin, 0); // after the failure: not read
    // A record used for a second read can thus hold old values beside new ones, and valid is what
    // tells whether they belong together.
    EXPECT_EQ(paper.rows, -5);
}

TEST(SectionReaders, MissingTextOrMissingSectionIsInvalid)
{
    struct Case {
        const char16_t* name;
        QStringList lines;
    };
    // In the second case the comment leaves no text for the font name. In the last, the first
    // section has a font name and no width, and the complete section after it is not tried.
    const Case cases[] = {
        {u"no section", Lines({u"[Other]", u"font_name = F"})},
        {u"empty font name", Lines({u"[LabelPaper]", u"font_name = ; none"})},
        {u"row_margin missing",
            Lines({u"[LabelPaper]", u"font_name = F", u"width=1", u"height=1", u"top_margin=1",
                u"left_margin=1", u"label_width=1", u"label_height=1", u"columns=1", u"rows=1",
                u"column_margin=1"})},
        {u"only the second of two sections is valid",
            Lines({u"[LabelPaper]", u"font_name = F", u"[LabelPaper]", u"font_name = F", u"width=1",
                u"height=1", u"top_margin=1", u"left_margin=1", u"label_width=1", u"label_height=1",
                u"columns=1", u"rows=1", u"column_margin=1", u"row_margin=1"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Name(c.name));
        TLabelPaper paper;
        EXPECT_FALSE(ReadLabelPaper(paper, c.lines));
        EXPECT_FALSE(paper.valid);
    }

    TLabelItem item;
    // All five numbers are good, so the empty caption alone makes the item invalid. The 3 passed
    // at the end selects [LabelString3].
    EXPECT_FALSE(ReadLabelString(item,
        Lines({u"[LabelString3]", u"caption =", u"font_height=1", u"top=1", u"bottom=1", u"left=1",
            u"right=1"}),
        3));
}

TEST(SectionReaders, StoreZeroAndNegativeValuesAsRead)
{
    TDateItem date;
    ASSERT_TRUE(ReadDateItem(date,
        Lines({u"[Date]", u"font_height=0", u"top=9", u"bottom=-1", u"left=$10", u"right=0",
            u"days_to_add=-3"})));
    // The dollar sign marks a hexadecimal number, so $10 is stored as 16. Neither range nor order
    // is checked: a font height of 0 and a bottom of -1 with a top of 9 still give a valid item,
    // so code that uses the values has to cope with them.
    EXPECT_EQ(date, (TDateItem {true, 0, 9, -1, 16, 0, -3}));
}

TEST(Records, CopiesAreIndependentValues)
{
    TLabelDefinition source;
    source.captions[3] = {true, 5, 1, 2, 3, 4, QStringLiteral("賞味期限")};
    source.date.days_to_add = 7;

    TLabelDefinition copy;
    // Assigns to a record that already exists, so that assignment is what gets tested and not
    // construction from source.
    copy = source;
    EXPECT_EQ(copy, source);
    // QString shares its data between copies until one of them is changed. The append has to give
    // the copy a text of its own and leave the caption in source as it was.
    copy.captions[3].caption += QStringLiteral("!");
    copy.paper.font_name = QStringLiteral("Other");
    EXPECT_EQ(source.captions[3].caption, QStringLiteral("賞味期限"));
    EXPECT_TRUE(source.paper.font_name.isEmpty());
    // A new definition has default values right up to the last of its ten captions.
    EXPECT_EQ(TLabelDefinition {}.captions[9], TLabelItem {});
}

} // namespace
} // namespace labelon

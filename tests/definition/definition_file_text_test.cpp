/*
 * Checks both ways of getting a TLabelDefinition into a file: writing the whole text, and working
 * out which single values to set in an existing file after an edit. ReadDefinitionTextForEditing
 * supplies the starting point for the second, reading even sections the loader would ignore and
 * returning a shape that lists the sections present and the keys without a usable value.
 * ChangesBetween compares original and edited and, given that shape, also sets the keys a section
 * lacks once it is put to use. It does not remove sections: dropping one gives a problem text
 * instead.
 */
#include "definition/definition_changes.h"
#include "definition/definition_file_text.h"
#include "definition/definition_for_editing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "qt_print.h"

namespace labelon {
namespace {

// Every field a different number, so that a key written with another's value shows.
TLabelDefinition Numbered()
{
    TLabelDefinition d;
    // The braces fill the members in order of declaration: valid, then width to row_margin as 1 to
    // 10, then the font name. The unit is left out and stays empty, so no unit line is expected in
    // the text.
    d.paper = {true, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, QStringLiteral("Noto Sans CJK JP")};
    d.date = {true, 11, 12, 13, 14, 15, -16};
    d.captions[0] = {true, 21, 22, 23, 24, 25, QStringLiteral("賞味期限")};
    // Filled in but not valid, so none of it may appear in the text. Captions 1 and 2 are thus
    // both skipped, which shows that caption 3 is written under its own index and not renumbered.
    d.captions[1] = {false, 31, 32, 33, 34, 35, QStringLiteral("not used")};
    d.captions[3] = {true, 41, 42, 43, 44, 45, QStringLiteral("ロット")};
    return d;
}

TEST(DefinitionFileText, EveryKeyOfTheUsedSectionsInTheFileOrder)
{
    // An empty line stands before each section except the paper, which follows the comment
    // directly. The text keys font_name and caption come first in their sections although the
    // records hold them after the numbers.
    const QString expected = QStringLiteral(
        "; ラベロンの定義ファイル\n"
        "[LabelPaper]\nfont_name = Noto Sans CJK JP\nwidth = 1\nheight = 2\ntop_margin = 3\n"
        "left_margin = 4\nlabel_width = 5\nlabel_height = 6\ncolumns = 7\nrows = 8\n"
        "column_margin = 9\nrow_margin = 10\n"
        "\n[Date]\nfont_height = 11\ntop = 12\nbottom = 13\nleft = 14\nright = 15\n"
        "days_to_add = -16\n"
        "\n[LabelString0]\ncaption = 賞味期限\nfont_height = 21\ntop = 22\nbottom = 23\n"
        "left = 24\nright = 25\n"
        "\n[LabelString3]\ncaption = ロット\nfont_height = 41\ntop = 42\nbottom = 43\n"
        "left = 44\nright = 45\n");
    EXPECT_EQ(DefinitionFileText(Numbered(), QStringLiteral("ラベロンの定義ファイル")), expected);

    // Clearing valid drops the date but not the paper, and an empty comment still leaves the line
    // "; " at the top.
    TLabelDefinition paperOnly = Numbered();
    paperOnly.paper.valid = false;
    paperOnly.date.valid = false;
    paperOnly.captions = {};
    EXPECT_EQ(DefinitionFileText(paperOnly, QString()),
        QStringLiteral("; \n[LabelPaper]\nfont_name = Noto Sans CJK JP\nwidth = 1\nheight = 2\n"
                       "top_margin = 3\nleft_margin = 4\nlabel_width = 5\nlabel_height = 6\n"
                       "columns = 7\nrows = 8\ncolumn_margin = 9\nrow_margin = 10\n"))
        << "the paper is always written";
}

TEST(ChangesBetween, PaperKeysOneByOneAndNoSectionDropped)
{
    const TLabelDefinition original = Numbered();
    const auto set = [](const char* section, const char* key, const QString& value) {
        return ValueChange {QString::fromLatin1(section), QString::fromLatin1(key), value};
    };

    // Edited further below, so the three changes made here are still in force when the two
    // refusals are checked.
    TLabelDefinition edited = original;
    edited.paper.font_name = QStringLiteral("IPAGothic");
    edited.paper.rows = 12;
    edited.captions[0].left = 0;
    ChangeList list = ChangesBetween(original, edited);
    // Changes come in file order, with numbers as decimal text. The caption's left goes from 24 to
    // 0, and zero is written like any other value.
    EXPECT_EQ(list.changes,
        (std::vector<ValueChange> {set("LabelPaper", "font_name", QStringLiteral("IPAGothic")),
            set("LabelPaper", "rows", QStringLiteral("12")),
            set("LabelString0", "left", QStringLiteral("0"))}));
    EXPECT_TRUE(list.problem.isEmpty());

    edited.captions[3].valid = false;
    list = ChangesBetween(original, edited);
    EXPECT_EQ(list.problem,
        QStringLiteral("見出し 3 をファイルから消すことはできません。"
                       "テキストエディタで [LabelString3] を消してください。"));
    // Caption 3 is still dropped as well, but the date is looked at first, so its refusal is the
    // one given.
    edited.date.valid = false;
    list = ChangesBetween(original, edited);
    EXPECT_EQ(list.problem,
        QStringLiteral("日付の欄をファイルから消すことはできません。"
                       "テキストエディタで [Date] を消してください。"));
    // Caption 0's changed left is not among the two, because the comparison ends at the first
    // refusal. A list with a problem text is therefore incomplete.
    EXPECT_EQ(list.changes.size(), 2u) << "the paper's changes come before the refusal";
}

// A file whose [Date] lacks top (a misspelt key) and whose [LabelString1]
// has a font height that is no integer: both ignored by the loader.
const QString kMendable = QStringLiteral(
    "[LabelPaper]\nfont_name = F\nwidth = 2100\nheight = 2970\ntop_margin = 0\n"
    "left_margin = 0\nlabel_width = 700\nlabel_height = 371\ncolumns = 3\nrows = 8\n"
    "column_margin = 0\nrow_margin = 0\n"
    "[Date]\nfont_height = 60\ntopp = 40\nbottom = 140\nleft = 10\nright = 690\n"
    "days_to_add = 30\n"
    "[LabelString1]\ncaption = ロット\nfont_height = 5O\ntop = 200\nbottom = 300\n"
    "left = 100\nright = 600\n");

TEST(ReadDefinitionForEditing, EveryValueTheFileHasAndTheKeysItLacks)
{
    const DefinitionForEditing read = ReadDefinitionTextForEditing(kMendable);
    EXPECT_TRUE(read.definition.paper.valid);
    // Reading goes on past the missing top, which stays 0. Stopping there would have left 140, 10,
    // 690 and 30 unread.
    EXPECT_EQ(read.definition.date, (TDateItem {false, 60, 0, 140, 10, 690, 30}));
    // The font height "5O" ends in a letter, so it stays 0 while the caption and the four box
    // values are kept.
    EXPECT_EQ(read.definition.captions[1],
        (TLabelItem {false, 0, 200, 300, 100, 600, QStringLiteral("ロット")}));
    EXPECT_EQ(read.definition.captions[2], TLabelItem {}) << "a section the file lacks";
    // One key of each kind that counts as unreadable: missing from a section the file has,
    // belonging to a section it lacks, and present with a value that is no integer.
    KeyNames expected {{QStringLiteral("Date"), QStringLiteral("top")},
        {QStringLiteral("LabelString0"), QStringLiteral("caption")}};
    expected.push_back({QStringLiteral("LabelString1"), QStringLiteral("font_height")});
    // Only Date.top has a fixed place, at the front. The other two are searched for with has,
    // wherever they stand.
    EXPECT_EQ(read.shape.unreadable[0], expected[0]);
    const auto has = [&](const KeyName& key) {
        return std::find(read.shape.unreadable.begin(), read.shape.unreadable.end(), key)
            != read.shape.unreadable.end();
    };
    for (const KeyName& key : expected)
        EXPECT_TRUE(has(key)) << key.section.toStdString() << "." << key.key.toStdString();
    // Keys that come after the bad one in their section were read, so they must not be listed;
    // otherwise putting the section to use would set them again.
    EXPECT_FALSE(has({QStringLiteral("Date"), QStringLiteral("days_to_add")}));
    EXPECT_FALSE(has({QStringLiteral("LabelString1"), QStringLiteral("top")}));
    // Date.top, LabelString1.font_height, the 6 keys of each of the nine
    // captions it lacks, the 5 box keys of each of the three extra dates
    // (their other keys have defaults), and type, data and the 4 box keys
    // of each of the ten barcodes.
    EXPECT_EQ(read.shape.unreadable.size(), 2u + 6u * 9u + 5u * 3u + 6u * 10u);
    const bool namesTheKey = std::any_of(read.problems.begin(), read.problems.end(),
        [](const Problem& p) { return p.section == u"Date" && p.key == u"top"; });
    EXPECT_TRUE(namesTheKey);
    // Date and LabelString1 are listed though neither is valid. What counts is that the file has
    // them, because ChangesBetween treats a section the file lacks differently.
    EXPECT_EQ(read.shape.sections,
        (QStringList {
            QStringLiteral("LabelPaper"), QStringLiteral("Date"), QStringLiteral("LabelString1")}));
}

TEST(ChangesBetween, AFileReadForEditingGetsOnlyWhatChangedAndWhatItLacks)
{
    const DefinitionForEditing read = ReadDefinitionTextForEditing(kMendable);
    const TLabelDefinition& original = read.definition;
    // Values go through fromUtf8 because 品名 lies outside Latin-1; the section and key names are
    // plain ASCII.
    const auto set = [](const char* section, const char* key, const char* value) {
        return ValueChange {
            QString::fromLatin1(section), QString::fromLatin1(key), QString::fromUtf8(value)};
    };
    struct Case {
        const char* name;
        std::function<void(TLabelDefinition&)> edit;
        std::vector<ValueChange> changes;
    };
    // Three rules decide the outcome. A changed value is set if the file has the section, even
    // when the section stays unused. In a section the file lacks, nothing is set until it becomes
    // valid, and then all six keys of a caption are. Putting an ignored section to use also sets
    // its unreadable keys to what the edited definition holds: 0 for an untouched top, 40 once
    // that is typed in, and in that case just once.
    const Case cases[] = {
        {"untouched", [](TLabelDefinition&) {}, {}},
        {"the ignored date put to use: its missing key, nothing it has",
            [](TLabelDefinition& d) { d.date.valid = true; }, {set("Date", "top", "0")}},
        {"a value of the ignored date changed, the section left unused",
            [](TLabelDefinition& d) { d.date.bottom = 150; }, {set("Date", "bottom", "150")}},
        {"values of a section the file lacks, left unused",
            [](TLabelDefinition& d) { d.captions[5].top = 9; }, {}},
        {"the date put to use with its top typed in",
            [](TLabelDefinition& d) {
                d.date.valid = true;
                d.date.top = 40;
            },
            {set("Date", "top", "40")}},
        {"a new caption is written whole",
            [](TLabelDefinition& d) {
                d.captions[4] = {true, 1, 2, 3, 4, 5, QStringLiteral("品名")};
            },
            {set("LabelString4", "caption", "品名"), set("LabelString4", "font_height", "1"),
                set("LabelString4", "top", "2"), set("LabelString4", "bottom", "3"),
                set("LabelString4", "left", "4"), set("LabelString4", "right", "5")}},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case, so that no edit carries over into the next.
        TLabelDefinition edited = original;
        c.edit(edited);
        // The shape is what tells a top the file lacks from one it gives as 0; in the definition
        // both look the same.
        const ChangeList list = ChangesBetween(original, read.shape, edited);
        EXPECT_EQ(list.changes, c.changes) << c.name;
        EXPECT_TRUE(list.problem.isEmpty()) << c.name;
    }
}

} // namespace
} // namespace labelon

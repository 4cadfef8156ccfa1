#include "definition/definition_changes.h"
#include "definition/definition_file_text.h"

#include <gtest/gtest.h>

#include "qt_print.h"

namespace labelon {
namespace {

// Every field a different number, so that a key written with another's value shows.
TLabelDefinition Numbered()
{
    TLabelDefinition d;
    d.paper = {true, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, QStringLiteral("Noto Sans CJK JP")};
    d.date = {true, 11, 12, 13, 14, 15, -16};
    d.captions[0] = {true, 21, 22, 23, 24, 25, QStringLiteral("賞味期限")};
    d.captions[1] = {false, 31, 32, 33, 34, 35, QStringLiteral("not used")};
    d.captions[3] = {true, 41, 42, 43, 44, 45, QStringLiteral("ロット")};
    return d;
}

TEST(DefinitionFileText, EveryKeyOfTheUsedSectionsInTheFileOrder)
{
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

    TLabelDefinition edited = original;
    edited.paper.font_name = QStringLiteral("IPAGothic");
    edited.paper.rows = 12;
    edited.captions[0].left = 0;
    ChangeList list = ChangesBetween(original, edited);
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
    edited.date.valid = false;
    list = ChangesBetween(original, edited);
    EXPECT_EQ(list.problem,
        QStringLiteral("日付の欄をファイルから消すことはできません。"
                       "テキストエディタで [Date] を消してください。"));
    EXPECT_EQ(list.changes.size(), 2u) << "the paper's changes come before the refusal";
}

} // namespace
} // namespace labelon

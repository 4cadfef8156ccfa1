// A key added to a copy of the format's description is read, checked,
// reported and written with no other change: the description is the only
// place that spells the format out.
#include "cli/definition_report.h"
#include "definition/definition_changes.h"
#include "definition/definition_file_text.h"
#include "definition/definition_format.h"
#include "definition/definition_loader.h"
#include "definition/definition_writer.h"

#include <gtest/gtest.h>

#include "qt_print.h"

namespace labelon {
namespace {

// The program's format plus two keys it does not have: "lot", a text read
// after "caption" into the same field (so the printed caption is the lot's),
// and "skip", an integer with a default read after "days_to_add" into its field.
DefinitionFormat WithFictitiousKeys()
{
    DefinitionFormat format = LabelonFormat();
    // Three values and no fourth: lot has no default, so a caption section without it is not
    // valid. The skip entry below gives "2" as its fourth value, which is stored when the key is
    // left out.
    format.captions.keys.push_back(
        {QStringLiteral("lot"), &TLabelItem::caption, QStringLiteral("ロット")});
    format.date.keys.push_back({QStringLiteral("skip"), &TDateItem::days_to_add,
        QStringLiteral("飛ばす日数"), QStringLiteral("2")});
    return format;
}

const QString kPaper
    = QStringLiteral("[LabelPaper]\nfont_name = Noto Sans CJK JP\nwidth = 2100\nheight = 2970\n"
                     "top_margin = 0\nleft_margin = 0\nlabel_width = 700\nlabel_height = 371\n"
                     "columns = 3\nrows = 8\ncolumn_margin = 0\nrow_margin = 0\n");
// Ends inside [Date], so text appended right after it, such as "skip = 5", belongs to that
// section. kCaptions must come after such additions.
const QString kDate = QStringLiteral(
    "\n[Date]\nfont_height = 60\ntop = 40\nbottom = 140\nleft = 0\nright = 700\ndays_to_add = 0\n");
// Has no section header: it continues the section opened before it, and the writing test expects
// the same lines back between caption and lot.
const QString kBox
    = QStringLiteral("font_height = 50\ntop = 200\nbottom = 300\nleft = 0\nright = 700\n");
// LabelString0 has the new key, LabelString1 lacks it.
const QString kCaptions = QStringLiteral("\n[LabelString0]\ncaption = 賞味期限\n") + kBox
    + QStringLiteral("LOT = L-7\n\n[LabelString1]\ncaption = 製造日\n") + kBox;

// Puts the UTF-8 byte order mark in front, so the byte comparison in the writing test also shows
// that the mark survives an edit.
QByteArray Utf8(const QString& text)
{
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

// Compares both names exactly, case included. A missing key is looked for as the format spells it
// (lot), an unknown one as the file spells it (LOT).
bool HasProblem(const Problems& problems, const char* section, const char* key)
{
    for (const Problem& problem : problems) {
        if (problem.section == QLatin1StringView(section) && problem.key == QLatin1StringView(key))
            return true;
    }
    return false;
}

LoadResult Load(const QString& text, const DefinitionFormat& format)
{
    return LoadDefinitionBytes(
        QStringLiteral("lot.txt"), Utf8(text), AcceptAnyFontName,
        [](const QString& name) { return name; }, format);
}

TEST(DefinitionFormat, AFictitiousKeyIsReadAndChecked)
{
    const DefinitionFormat format = WithFictitiousKeys();
    const LoadResult load = Load(kPaper + kDate + kCaptions, format);
    ASSERT_TRUE(load.loaded);
    const TLabelDefinition& read = *load.definition;
    EXPECT_EQ(read.captions[0].caption, QStringLiteral("L-7"));
    EXPECT_TRUE(read.captions[0].valid);
    EXPECT_FALSE(read.captions[1].valid) << "a key without a default must be there";
    EXPECT_TRUE(read.date.valid);
    // The file says days_to_add = 0; skip is missing, and its default 2 ends up in the same field,
    // over the 0.
    EXPECT_EQ(read.date.days_to_add, 2) << "a key left out reads its default";
    EXPECT_TRUE(HasProblem(load.problems, "LabelString1", "lot"));
    // The file's LOT is taken as lot whatever its case, so it is not reported as unknown.
    EXPECT_FALSE(HasProblem(load.problems, "LabelString0", "LOT"));
    EXPECT_FALSE(HasProblem(load.problems, "Date", "skip"));

    // The program's own format does not know the key.
    const LoadResult own = Load(kPaper + kDate + kCaptions, LabelonFormat());
    EXPECT_EQ(own.definition->captions[0].caption, QStringLiteral("賞味期限"));
    EXPECT_TRUE(own.definition->captions[1].valid);
    EXPECT_TRUE(HasProblem(own.problems, "LabelString0", "LOT"));

    const LoadResult skipped
        = Load(kPaper + kDate + QStringLiteral("skip = 5\n") + kCaptions, format);
    EXPECT_EQ(skipped.definition->date.days_to_add, 5);
}

TEST(DefinitionFormat, AFictitiousKeyIsReported)
{
    const DefinitionFormat format = WithFictitiousKeys();
    const QString skip5 = QStringLiteral("skip = 5\n");
    const TLabelDefinition read = *Load(kPaper + kDate + skip5 + kCaptions, format).definition;
    const QString text = cli::DefinitionText(read, format);
    EXPECT_TRUE(text.contains(QStringLiteral("right = 700\nlot = L-7\n"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("days_to_add = 5\nskip = 5\n"))) << text.toStdString();
    const QString json = cli::DefinitionJson(read, format);
    // In JSON the two texts stand together at the end of the object, while the text form has the
    // box between them. The closing brace in the expected piece pins lot as the last member.
    EXPECT_TRUE(json.contains(QStringLiteral("\"caption\": \"L-7\", \"lot\": \"L-7\"}")))
        << json.toStdString();
    EXPECT_TRUE(json.contains(QStringLiteral("\"days_to_add\": 5, ")) && json.contains(QStringLiteral("\"skip\": 5, ")))
        << json.toStdString();
    // At its default, an optional key is left out of the text, as a file may leave it out.
    const TLabelDefinition atDefault = *Load(kPaper + kDate + kCaptions, format).definition;
    // days_to_add holds 2 here, filled from skip's default, and a value equal to the default is
    // not printed.
    EXPECT_FALSE(cli::DefinitionText(atDefault, format).contains(QStringLiteral("skip")));
    EXPECT_FALSE(cli::DefinitionText(read).contains(QStringLiteral("lot")));
    EXPECT_FALSE(cli::DefinitionJson(read).contains(QStringLiteral("lot")));
}

TEST(DefinitionFormat, AFictitiousKeyIsWritten)
{
    const DefinitionFormat format = WithFictitiousKeys();
    const QByteArray original = Utf8(kPaper + kDate + kCaptions);

    // Two paths: LabelString0 has the key, so only its value changes and LOT keeps its spelling;
    // LabelString1 lacks it, so a line is added, spelled lot as in the format although the change
    // says Lot.
    const EditedBytes edited = EditDefinitionBytes(original,
        {{QStringLiteral("LabelString0"), QStringLiteral("lot"), QStringLiteral("L-8")},
            {QStringLiteral("LabelString1"), QStringLiteral("Lot"), QStringLiteral("L-9")}},
        format);
    ASSERT_TRUE(edited.bytes) << edited.problem.toStdString();
    // The new line is expected at the very end because [LabelString1] is the last section. The
    // replacement works on a copy, since original is edited again below.
    EXPECT_EQ(*edited.bytes,
        QByteArray(original).replace("LOT = L-7", "LOT = L-8").append("lot = L-9\n"));
    EXPECT_FALSE(EditDefinitionBytes(
        original, {{QStringLiteral("LabelString0"), QStringLiteral("lot"), QStringLiteral("L-8")}})
                     .bytes)
        << "the program's own format refuses the key";

    TLabelDefinition definition
        = *Load(kPaper + kDate + QStringLiteral("skip = 2\n") + kCaptions, format).definition;
    // 3 differs from the 0 and 2 in the file and from skip's default 2, so both written lines must
    // come from the field.
    definition.date.days_to_add = 3;
    const QString text = DefinitionFileText(definition, QStringLiteral("lot"), format);
    EXPECT_TRUE(text.contains(
        QStringLiteral("[LabelString0]\ncaption = L-7\n") + kBox + QStringLiteral("lot = L-7\n")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("days_to_add = 3\nskip = 3\n"))) << text.toStdString();

    TLabelDefinition later = definition;
    later.date.days_to_add = 4;
    // One changed field gives two changes, one for each key that stores into it, in the order of
    // the format's keys.
    const ChangeList list = ChangesBetween(definition, later, format);
    const std::vector<ValueChange> expected {
        {QStringLiteral("Date"), QStringLiteral("days_to_add"), QStringLiteral("4")},
        {QStringLiteral("Date"), QStringLiteral("skip"), QStringLiteral("4")}};
    EXPECT_EQ(list.changes, expected);
}

} // namespace
} // namespace labelon

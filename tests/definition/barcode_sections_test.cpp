/*
 * Loads a small sheet with a [Barcode3] section added and checks what the loader makes of it. A
 * bad value is an error at its key and leaves that section unused, while the file still loads.
 * Modules that come out too narrow, or a date taken from an unused item, are a warning, and the
 * section stays valid. The tests join kSheet and the sections as plain text, so the expected line
 * numbers depend on how many lines come before.
 */
#include "definition/definition_loader.h"
#include "definition/definition_writer.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace labelon {
namespace {

const QString kSheet = QStringLiteral("; ラベル定義\n[LabelPaper]\nfont_name = F\nwidth = 2100\n"
                                      "height = 2970\ntop_margin = 0\nleft_margin = 0\n"
                                      "label_width = 700\nlabel_height = 371\ncolumns = 3\n"
                                      "rows = 8\ncolumn_margin = 0\nrow_margin = 0\n"
                                      "[Date]\nfont_height = 60\ntop = 40\nbottom = 140\n"
                                      "left = 0\nright = 700\ndays_to_add = 0\n");

// The caller's keys come right after the header, so the first of them is one line below it. They
// must end with a line break, or the last one runs into top.
QString BarcodeSection(const QString& keys)
{
    return QStringLiteral("[Barcode3]\n") + keys
        + QStringLiteral("top = 150\nbottom = 360\nleft = 10\nright = 690\n");
}

LoadResult Load(const QString& text)
{
    return LoadDefinitionBytes(QStringLiteral("sheet.txt"), text.toUtf8(), AcceptAnyFontName,
        [](const QString& name) { return name; });
}

TEST(BarcodeSections, AGoodSectionReadsWithItsDefaults)
{
    const LoadResult result = Load(kSheet
        + BarcodeSection(QStringLiteral(
            "type = gs1-128\ndata = (01)04912345678904(17){yyMMdd}(10)A63\n")));
    ASSERT_TRUE(result.loaded);
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(result.problems.empty()) << result.problems.front().text.toStdString();
    const TBarcodeItem& item = result.definition->barcodes[3];
    EXPECT_TRUE(item.valid);
    EXPECT_EQ(item.type, QStringLiteral("gs1-128"));
    EXPECT_EQ(item.data, QStringLiteral("(01)04912345678904(17){yyMMdd}(10)A63"));
    // date and human_readable are not in the file; 0 and 1 are their defaults.
    EXPECT_EQ(item.date, 0);
    EXPECT_EQ(item.human_readable, 1);
    EXPECT_EQ(item.right, 690);
    EXPECT_FALSE(result.definition->barcodes[0].valid);
}

struct BadSection {
    const char16_t* keys;
    const char16_t* key; // the key the error names
};

// Type names match by case, so EAN13 is refused. 490123456789 has the weighted sum 126, so its
// check digit is 4, not 0. 261331 has month 13, and yyyyMMdd gives 8 digits where (17) takes 6.
// {yyMd} gives 261215 for 2026-12-15 but 2615 for 2026-01-05, so it is refused though some dates
// fit.
const BadSection kBadSections[] = {
    {u"type = ean14\ndata = 4901234567894\n", u"type"},
    {u"type = EAN13\ndata = 4901234567894\n", u"type"},
    {u"type = ean13\ndata = 49012345678A\n", u"data"},
    {u"type = ean13\ndata = 4901234567890\n", u"data"},
    {u"type = gs1-128\ndata = (01)04912345678904(17)261331\n", u"data"},
    {u"type = gs1-128\ndata = (01)04912345678904(17){yyyyMMdd}\n", u"data"},
    {u"type = gs1-128\ndata = (9999)12\n", u"data"},
    {u"type = gs1-qr\ndata = (10)ロット\n", u"data"},
    // A date field that only some dates fill with the digits an AI needs.
    {u"type = gs1-128\ndata = (01)04912345678904(17){yyMd}\n", u"data"},
    {u"type = code128\ndata = {yyyy\n", u"data"},
    {u"type = code128\ndata = LOT\ndate = 4\n", u"date"},
    {u"type = code128\ndata = LOT\nhuman_readable = 2\n", u"human_readable"},
};

TEST(BarcodeSections, BadValuesNameTheirKeyAndTheSectionIsIgnored)
{
    for (const BadSection& c : kBadSections) {
        const QString keys = QString::fromUtf16(c.keys);
        SCOPED_TRACE(keys.toStdString());
        const LoadResult result = Load(kSheet + BarcodeSection(keys));
        ASSERT_TRUE(result.loaded);
        EXPECT_FALSE(result.definition->barcodes[3].valid);
        EXPECT_EQ(result.ignoredSections, QStringList {QStringLiteral("Barcode3")});
        // Looks through all problems, since the section may have others. The error must also carry
        // a line.
        const bool named = std::any_of(result.problems.begin(), result.problems.end(),
            [&](const Problem& p) {
                return p.section == u"Barcode3" && p.key == QString::fromUtf16(c.key)
                    && p.severity == Severity::Error && p.line.has_value();
            });
        EXPECT_TRUE(named);
    }
}

struct SizeCase {
    const char16_t* unit; // the paper's, or empty for none
    const char16_t* type;
    int right;            // of a box from left = 10, 210 high
    bool warned;
};

TEST(BarcodeSections, ABoxTooNarrowForAReadableLinearModuleIsAWarning)
{
    // A Code 128 of "LOT 2612" with its quiet zones is 132 modules wide.
    const SizeCase cases[] = {
        {u"0.1mm", u"code128", 10 + 330, false}, // 0.25 mm a module
        {u"0.1mm", u"code128", 10 + 329, true},
        {u"mm", u"code128", 10 + 33, false},
        {u"mm", u"code128", 10 + 32, true},
        {u"", u"code128", 10 + 32, false}, // no real size to judge
        {u"0.1mm", u"qr", 10 + 30, false}, // only linear codes are judged
    };
    for (const SizeCase& c : cases) {
        const QString unit = QString::fromUtf16(c.unit);
        SCOPED_TRACE(unit.toStdString() + " " + std::to_string(c.right));
        QString sheet = kSheet;
        // The unit goes into [LabelPaper], after its last key, and moves the [Barcode3] header,
        // where the warning points, down one line to 22.
        if (!unit.isEmpty())
            sheet.replace(QStringLiteral("row_margin = 0\n"),
                QStringLiteral("row_margin = 0\nunit = %1\n").arg(unit));
        sheet += QStringLiteral("[Barcode3]\ntype = %1\ndata = LOT 2612\ntop = 150\n"
                                "bottom = 360\nleft = 10\nright = %2\n")
                     .arg(QString::fromUtf16(c.type))
                     .arg(c.right);
        const LoadResult result = Load(sheet);
        ASSERT_TRUE(result.loaded);
        ASSERT_TRUE(result.definition->barcodes[3].valid);
        // Matches on the section alone, so a case without a warning must have no problem there at
        // all.
        const auto warning = std::find_if(result.problems.begin(), result.problems.end(),
            [](const Problem& p) { return p.section == u"Barcode3"; });
        EXPECT_EQ(warning != result.problems.end(), c.warned);
        if (warning != result.problems.end()) {
            EXPECT_EQ(warning->severity, Severity::Warning);
            EXPECT_EQ(warning->line, 22);
        }
    }
}

// A barcode filled from [Date2] while [Date2] is not used gets the base date:
// the file is warned of it at the `date` key, and still prints.
TEST(BarcodeSections, ADateFromAnUnusedItemIsAWarning)
{
    struct Case {
        const char* name;
        const char16_t* data;
        const char16_t* date;
        bool date2Used;
        bool warned;
    };
    // The warning needs three things at once: a date field in data, a date key other than 0, and
    // the item it names not being used. Each later row takes one of them away; [Date] itself is in
    // kSheet.
    const Case cases[] = {
        {"[Date2] not used", u"(17){yyMMdd}(10)A63", u"2", false, true},
        {"[Date2] used", u"(17){yyMMdd}(10)A63", u"2", true, false},
        {"no date field", u"(10)A63", u"2", false, false},
        {"only a brace written as {{", u"A{{63", u"2", false, false},
        {"[Date] itself", u"(17){yyMMdd}(10)A63", u"0", false, false},
    };
    const QString date2 = QStringLiteral("[Date2]\nfont_height = 30\ntop = 150\nbottom = 200\n"
                                         "left = 0\nright = 700\ndays_to_add = 10\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // GS1 data has its identifiers in parentheses; A{{63 has none, so it goes in as a plain
        // Code 128 to stay valid.
        const QString type = QString::fromUtf16(c.data).contains(u'(')
            ? QStringLiteral("gs1-128")
            : QStringLiteral("code128");
        const QString barcode = BarcodeSection(
            QStringLiteral("type = %1\ndata = %2\ndate = %3\n")
                .arg(type, QString::fromUtf16(c.data), QString::fromUtf16(c.date)));
        const LoadResult result = Load(kSheet + (c.date2Used ? date2 : QString()) + barcode);
        ASSERT_TRUE(result.loaded);
        ASSERT_TRUE(result.definition->barcodes[3].valid);
        const auto warning = std::find_if(result.problems.begin(), result.problems.end(),
            [](const Problem& p) { return p.section == u"Barcode3" && p.key == u"date"; });
        ASSERT_EQ(warning != result.problems.end(), c.warned);
        if (c.warned) {
            EXPECT_EQ(warning->severity, Severity::Warning);
            EXPECT_TRUE(warning->text.contains(QStringLiteral("[Date2]")))
                << warning->text.toStdString();
            EXPECT_EQ(warning->line, 24); // the date key: [Barcode3] opens line 21
        }
    }
}

TEST(BarcodeSections, AFileWithoutThemReadsAsBefore)
{
    const LoadResult result = Load(kSheet);
    ASSERT_TRUE(result.loaded);
    EXPECT_TRUE(result.problems.empty());
    for (const TBarcodeItem& item : result.definition->barcodes)
        EXPECT_EQ(item, TBarcodeItem {});
}

} // namespace
} // namespace labelon

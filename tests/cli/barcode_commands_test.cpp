/*
 * Runs the set and check commands in-process on a small definition and follows a barcode from the
 * command line into the file and out again as JSON. SetBarcode builds the arguments for set; check
 * then lays out the same file for a fixed date and reports the data with its date fields filled
 * in. A refused barcode must leave the definition as it was, and a definition without barcodes
 * must report an empty list.
 */
#include "cli/cli.h"

#include "definition/test_files.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace labelon::cli {
namespace {

using testing::TestFiles;

// [Date] prints the print date, 30 days after the base date; [Date1] is not used.
const QString kSheet = QStringLiteral(
    "[LabelPaper]\nfont_name = Noto Sans CJK JP\nwidth = 700\nheight = 500\ntop_margin = 50\n"
    "left_margin = 50\nlabel_width = 600\nlabel_height = 400\ncolumns = 1\nrows = 1\n"
    "column_margin = 0\nrow_margin = 0\n"
    "[Date]\nfont_height = 40\ntop = 20\nbottom = 60\nleft = 0\nright = 600\ndays_to_add = 30\n");

QByteArray Contents(const QString& path)
{
    // The check is EXPECT because ASSERT can only be used in functions that return nothing.
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

// Turns each key=value into an argument of its own, so type=qr becomes Barcode2.type=qr.
QStringList SetBarcode(const QString& path, const QStringList& values)
{
    QStringList arguments {QStringLiteral("set"), path};
    for (const QString& value : values)
        arguments.append(QStringLiteral("Barcode2.") + value);
    return arguments;
}

// Joined to the values of every row, so that a refusal comes from the row's own values and not
// from a missing box. The box lies within the label of 600 by 400.
const QStringList kBox {QStringLiteral("top=80"), QStringLiteral("bottom=380"),
    QStringLiteral("left=20"), QStringLiteral("right=580")};

TEST(BarcodeCommands, SetWritesABarcodeSectionAndCheckListsItsFilledData)
{
    struct Case {
        const char* name;
        QStringList values;
        const char* data; // as printed on 2026-12-15, or null when refused
    };
    // The print date given to check is 15 December and [Date] adds 30 days, so the base date is 15
    // November. That is why date=1 gives 261115 where the default gives 261215.
    const Case cases[] = {
        {"[Date]'s date, the default", {"type=code128", "data=LOT{yyMMdd}"}, "LOT261215"},
        {"[Date1] unused: the base date", {"type=code128", "data=LOT{yyMMdd}", "date=1"},
            "LOT261115"},
        {"GS1 with its AIs in parentheses",
            {"type=gs1-128", "data=(01)04912345678904(17){yyMMdd}(10)A63"},
            "(01)04912345678904(17)261215(10)A63"},
        {"letters in an EAN", {"type=ean13", "data=49012345678A"}, nullptr},
        {"an unknown type", {"type=jan", "data=4901234567894"}, nullptr},
        {"a date item that cannot be", {"type=qr", "data=x", "date=9"}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh folder for each row, so no row sees the section that an earlier one wrote.
        TestFiles files;
        const QString path = files.writeDefinition(QStringLiteral("sheet.txt"), kSheet);
        const QByteArray before = Contents(path);
        const CliResult set = RunCli(SetBarcode(path, c.values + kBox));
        if (!c.data) {
            EXPECT_EQ(set.exitCode, kExitFailed);
            EXPECT_TRUE(set.err.contains(QStringLiteral("Barcode2"))) << set.err.toStdString();
            // The comparison is byte for byte: a refused set may not even rewrite the file in
            // another form.
            EXPECT_EQ(Contents(path), before);
            continue;
        }
        ASSERT_EQ(set.exitCode, kExitDone) << set.err.toStdString();
        // The line break before the bracket makes sure that the section starts on a line of its
        // own.
        EXPECT_TRUE(Contents(path).contains("\n[Barcode2]"));
        const CliResult check = RunCli({QStringLiteral("check"), QStringLiteral("--json"),
            QStringLiteral("--date"), QStringLiteral("2026-12-15"), path});
        ASSERT_EQ(check.exitCode, kExitDone) << check.err.toStdString();
        const QJsonObject report = QJsonDocument::fromJson(check.out.toUtf8()).object();
        const QJsonArray barcodes = report[u"layout"][u"barcodes"].toArray();
        ASSERT_EQ(barcodes.size(), 1);
        EXPECT_EQ(barcodes[0][u"section"].toString(), QStringLiteral("Barcode2"));
        EXPECT_EQ(barcodes[0][u"data"].toString(), QString::fromUtf8(c.data));
        EXPECT_TRUE(barcodes[0][u"drawn"].toBool());
        // Here Barcode2 is found at index 2, whereas the layout's list above holds one entry, the
        // barcode that is drawn.
        EXPECT_TRUE(report[u"definition"][u"barcodes"][2][u"valid"].toBool());
    }
}

TEST(BarcodeCommands, AFileWithoutBarcodesReportsNone)
{
    TestFiles files;
    const QString path = files.writeDefinition(QStringLiteral("sheet.txt"), kSheet);
    const CliResult check = RunCli({QStringLiteral("check"), QStringLiteral("--json"), path});
    ASSERT_EQ(check.exitCode, kExitDone);
    const QJsonObject report = QJsonDocument::fromJson(check.out.toUtf8()).object();
    EXPECT_FALSE(report[u"definition"].toObject().contains(u"barcodes"));
    EXPECT_TRUE(report[u"layout"][u"barcodes"].toArray().isEmpty());
    // An absent key also reads as an empty array, so the line above cannot tell the two apart. The
    // layout must have the key even with nothing in it, while the definition leaves it out.
    EXPECT_FALSE(report[u"layout"][u"barcodes"].isUndefined());
}

} // namespace
} // namespace labelon::cli

/*
 * Runs the set command through RunCli on a real file and checks the exit code, the error text and
 * the bytes left on disk. A refused call leaves the file as it was, even if some of its values
 * were good. Text that is not SECTION.KEY=VALUE or names an unknown section or key ends with
 * kExitUsage; a bad value for a known key, or a missing file, ends with kExitFailed.
 * ParseValueChange, which splits one argument, is also tested alone.
 */
#include "cli/cli.h"
#include "cli/set_command.h"

#include "definition/test_files.h"

#include <QFile>

namespace labelon::cli {
namespace {

using testing::TestFiles;

// Starts with the byte order mark and uses CRLF line ends; the expected bytes keep both, so an
// edit must not normalise them.
const QByteArray kSheet = QByteArray("\xEF\xBB\xBF")
    + QStringLiteral("[LabelPaper]\r\nfont_name = Noto Sans CJK JP\r\nwidth = 2100\r\n"
                     "height = 2970\r\ntop_margin = 0\r\nleft_margin = 0\r\nlabel_width = 700\r\n"
                     "label_height = 371\r\ncolumns = 3\r\nrows = 8\r\ncolumn_margin = 0\r\n"
                     "row_margin = 0\r\n")
          .toUtf8();

ValueChange Set(const char* section, const char* key, const QString& value)
{
    return {QString::fromLatin1(section), QString::fromLatin1(key), value};
}

QByteArray Contents(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

TEST(SetCommand, ExitCodesAndTheFileAfterwards)
{
    struct Case {
        const char* name;
        QStringList values;
        int exitCode;
        QByteArray expected;
    };
    // labelpaper.COLUMNS shows that names match whatever their case. 21OO has letters O for zeros.
    // top_margin = 2970 equals the paper's height, so the first row would start at the bottom
    // edge.
    const Case cases[] = {
        {"two values changed", {"LabelPaper.rows=10", "labelpaper.COLUMNS=4"}, kExitDone,
            QByteArray(kSheet)
                .replace("rows = 8", "rows = 10")
                .replace("columns = 3", "columns = 4")},
        {"one bad value refuses all", {"LabelPaper.rows=10", "LabelPaper.width=21OO"}, kExitFailed,
            kSheet},
        {"not SECTION.KEY=VALUE", {"LabelPaper.rows"}, kExitUsage, kSheet},
        {"unknown key", {"LabelPaper.colums=3"}, kExitUsage, kSheet},
        {"unknown section", {"Paper.rows=3"}, kExitUsage, kSheet},
        {"no columns", {"LabelPaper.columns=0"}, kExitFailed, kSheet},
        {"every label below the paper", {"LabelPaper.top_margin=2970"}, kExitFailed, kSheet},
    };
    for (const Case& c : cases) {
        // Each case writes its own sheet, so none sees an earlier edit.
        TestFiles files;
        const QString path = files.write(QStringLiteral("sheet.txt"), kSheet);
        const CliResult result = RunCli(QStringList {QStringLiteral("set"), path} + c.values);
        EXPECT_EQ(result.exitCode, c.exitCode) << c.name << ": " << result.err.toStdString();
        EXPECT_EQ(Contents(path), c.expected) << c.name;
        EXPECT_EQ(result.err.isEmpty(), c.exitCode == kExitDone) << c.name;
    }
}

TEST(SetCommand, NoLabelOnThePaperIsRefusedWithTheReason)
{
    TestFiles files;
    const QString path = files.write(QStringLiteral("sheet.txt"), kSheet);
    const CliResult result
        = RunCli({QStringLiteral("set"), path, QStringLiteral("LabelPaper.rows=0")});
    EXPECT_EQ(result.exitCode, kExitFailed);
    // 行数 means the number of rows, the value that was set to 0.
    EXPECT_TRUE(result.err.contains(QStringLiteral("行数"))) << result.err.toStdString();
    EXPECT_EQ(Contents(path), kSheet);
}

TEST(SetCommand, MissingFileFailsWithTheReason)
{
    TestFiles files;
    const CliResult result = RunCli({QStringLiteral("set"), files.path(QStringLiteral("none.txt")),
        QStringLiteral("Date.top=1")});
    EXPECT_EQ(result.exitCode, kExitFailed);
    EXPECT_TRUE(result.err.contains(QStringLiteral("none.txt")));
    // A failed set does not leave a new file behind.
    EXPECT_FALSE(QFile::exists(files.path(QStringLiteral("none.txt"))));
}

TEST(ParseValueChange, SectionDotKeyEqualsValue)
{
    // The value is everything after the first =, so it may hold more of them, as in A = B.
    EXPECT_EQ(ParseValueChange(QStringLiteral("Date.top=5")), Set("Date", "top", "5"));
    EXPECT_EQ(ParseValueChange(QStringLiteral("LabelString0.caption=A = B")),
        Set("LabelString0", "caption", QStringLiteral("A = B")));
    for (const char* malformed : {"Date.top", "top=5", ".top=5", "Date.=5", "=5"})
        EXPECT_FALSE(ParseValueChange(QString::fromLatin1(malformed))) << malformed;
}

} // namespace
} // namespace labelon::cli

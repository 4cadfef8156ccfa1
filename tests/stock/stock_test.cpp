/*
 * Checks the catalogue of label sheets and rolls, and the definition files that labelon-cli makes
 * from it. LoadStockCatalogue joins the shipped list with a user file and collects a message for
 * what it leaves out, so many tests load a path that does not exist to get the shipped list alone
 * as a reference. The command tests go through cli::RunCli in this process and then inspect the
 * exit code, the messages and the files made. Some set XDG_CONFIG_HOME to choose the user file,
 * and they clear it straight after the run because the environment is shared by the whole process.
 */
#include "stock/stock_catalogue.h"
#include "stock/stock_definition.h"

#include "cli/cli.h"
#include "definition/definition_loader.h"
#include "definition/test_files.h"
#include "encoding/encoding_detect.h"
#include "file_size_limit.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>
#include <sys/stat.h>

namespace labelon {
namespace {

using testing::TestFiles;

// Converts millimetres to the definition's whole units, with halves going away from zero. A height
// of 37.125 mm is 37 at 1 unit per mm, and 371 at 10, from 371.25.
std::int32_t Rounded(double millimetres, int unitsPerMillimetre)
{
    return static_cast<std::int32_t>(std::lround(millimetres * unitsPerMillimetre));
}

TEST(StockCatalogue, ShippedListHasTheCommonA4Layouts)
{
    // A missing user file is normal and must not be reported as a problem.
    const StockCatalogue catalogue = LoadStockCatalogue(QStringLiteral("/nonexistent/stock.json"));
    EXPECT_TRUE(catalogue.problems.isEmpty()) << catalogue.problems.join(u'\n').toStdString();
    // The number of labels on a sheet is columns times rows. At least one entry must exist for
    // each count, whatever its layout.
    for (const int count : {2, 4, 6, 8, 10, 12, 14, 16, 18, 21, 24, 27, 30, 33, 40, 44, 65}) {
        const bool found = std::any_of(catalogue.entries.begin(), catalogue.entries.end(),
            [&](const StockEntry& e) { return e.columns * e.rows == count; });
        EXPECT_TRUE(found) << count << " labels";
    }
    for (const StockEntry& entry : catalogue.entries) {
        // The last label of each row and column ends on the paper.
        EXPECT_LE(entry.leftMargin + (entry.columns - 1) * entry.pitchX + entry.labelWidth,
            entry.paperWidth + 1e-9)
            << entry.id.toStdString();
        EXPECT_LE(entry.topMargin + (entry.rows - 1) * entry.pitchY + entry.labelHeight,
            entry.paperHeight + 1e-9)
            << entry.id.toStdString();
        // A pitch equal to the label's size means labels that touch; a smaller one would make
        // neighbours overlap.
        EXPECT_GE(entry.pitchX, entry.labelWidth) << entry.id.toStdString();
        EXPECT_GE(entry.pitchY, entry.labelHeight) << entry.id.toStdString();
        // Sheets say their paper and count; a roll says what it is and the label's size.
        const bool roll = entry.id.startsWith(QStringLiteral("roll-"));
        // A double without a fraction prints without a decimal point here, so a roll's name starts
        // like "ロール 62×29mm". For sheets the blank after 面 is part of the required start.
        const QString named = roll
            ? QStringLiteral("ロール %1×%2mm").arg(entry.labelWidth).arg(entry.labelHeight)
            : QStringLiteral("A4 %1面 ").arg(entry.columns * entry.rows);
        EXPECT_TRUE(entry.name.startsWith(named)) << entry.name.toStdString();
        if (!roll) {
            EXPECT_EQ(entry.paperWidth, 210) << entry.id.toStdString();
            EXPECT_EQ(entry.paperHeight, 297) << entry.id.toStdString();
        }
    }
}

// Label printers print a roll or die-cut labels one label per page: the
// paper is the label, without margins.
TEST(StockCatalogue, ShippedListHasCommonRollSizes)
{
    const StockCatalogue catalogue = LoadStockCatalogue(QStringLiteral("/nonexistent/stock.json"));
    const std::pair<double, double> sizes[]
        = {{62, 29}, {62, 100}, {29, 90}, {38, 90}, {50, 30}, {40, 30}};
    for (const auto& [width, height] : sizes) {
        // The id is built from the size, for example roll-62x29, so width must come before height.
        const QString id = QStringLiteral("roll-%1x%2").arg(width).arg(height);
        SCOPED_TRACE(id.toStdString());
        const StockEntry* entry = FindStock(catalogue, id);
        // Stops this test on a missing entry, because the lines below use the pointer.
        ASSERT_NE(entry, nullptr);
        // The name is taken from the entry itself, so this comparison covers only the geometry:
        // paper and label of one size, one column and one row, no margins, and a pitch equal to
        // the label.
        const StockEntry expected {id, entry->name, width, height, width, height, 1, 1, 0, 0,
            width, height};
        EXPECT_EQ(*entry, expected);
    }
}

TEST(StockCatalogue, UserFileAddsAndOverridesById)
{
    TestFiles files;
    // The first entry reuses a shipped id and must replace that entry; its last row ends at 0.5 +
    // 7 * 37 + 37 = 296.5 mm, within the 297 mm page. The second has a new id and is added. The
    // third has no "rows" and must be left out without taking the other two with it.
    const QString user = files.write(QStringLiteral("stock.json"),
        R"({"stock": [
            {"id": "a4-24-70x37.125", "name": "mine", "paper": {"width_mm": 210, "height_mm": 297},
             "label": {"width_mm": 70, "height_mm": 37}, "columns": 3, "rows": 8,
             "margins": {"top_mm": 0.5, "left_mm": 0}, "pitch": {"x_mm": 70, "y_mm": 37}},
            {"id": "shop-1", "name": "お店の 1 面", "paper": {"width_mm": 100, "height_mm": 50},
             "label": {"width_mm": 100, "height_mm": 50}, "columns": 1, "rows": 1,
             "margins": {"top_mm": 0, "left_mm": 0}, "pitch": {"x_mm": 100, "y_mm": 50}},
            {"id": "broken", "name": "no rows", "paper": {"width_mm": 100, "height_mm": 50},
             "label": {"width_mm": 100, "height_mm": 50}, "columns": 1,
             "margins": {"top_mm": 0, "left_mm": 0}, "pitch": {"x_mm": 100, "y_mm": 50}}]})");
    const StockCatalogue shipped = LoadStockCatalogue(files.path(QStringLiteral("none.json")));
    const StockCatalogue merged = LoadStockCatalogue(user);
    // Three entries in the file make the list only one longer: one replaces, one is added and one
    // is refused.
    EXPECT_EQ(merged.entries.size(), shipped.entries.size() + 1);
    ASSERT_NE(FindStock(merged, QStringLiteral("a4-24-70x37.125")), nullptr);
    EXPECT_EQ(FindStock(merged, QStringLiteral("a4-24-70x37.125"))->name, QStringLiteral("mine"));
    ASSERT_NE(FindStock(merged, QStringLiteral("shop-1")), nullptr);
    EXPECT_EQ(FindStock(merged, QStringLiteral("broken")), nullptr);
    ASSERT_EQ(merged.problems.size(), 1);
    EXPECT_TRUE(merged.problems[0].contains(QStringLiteral("broken")));

    // JSON that ends in the middle of its array gives nothing usable, so the shipped list remains,
    // with one problem for the file as a whole.
    const QString notJson = files.write(QStringLiteral("bad.json"), "{\"stock\": [");
    const StockCatalogue withBadFile = LoadStockCatalogue(notJson);
    EXPECT_EQ(withBadFile.entries.size(), shipped.entries.size());
    EXPECT_EQ(withBadFile.problems.size(), 1);
}

// LABELON_TEST_DATA must be defined by the build as a string literal, since it is joined to the
// rest of the path at compile time.
QString StockData(const char* name)
{
    return QStringLiteral(LABELON_TEST_DATA "/stock/data/") + QString::fromLatin1(name);
}

// Hostile user catalogues of one entry, "w" (id_tab's is "a\tb\nc"): each is
// left out with its reason on one line, and the shipped list stays whole.
TEST(StockCatalogue, EntriesOutOfBoundsOrOverManyLinesAreLeftOutWithTheReason)
{
    struct Case {
        const char* file;
        // Only part of the message, so the check does not depend on the text around it.
        const char* reason;
    };
    const Case cases[] = {
        {"wrap_width.json", "paper's width and height must be from 1 to 10000 mm"},
        {"huge_width.json", "paper's width and height must be from 1 to 10000 mm"},
        {"neg.json", "paper's width and height must be from 1 to 10000 mm"},
        {"str_num.json", "paper's width and height must be from 1 to 10000 mm"},
        {"tiny.json", "paper's width and height must be from 1 to 10000 mm"},
        {"wrap_label.json", "a label must be at least 1 mm a side and fit on the paper"},
        {"wrap_pitch.json", "a label must be at least 1 mm a side and fit on the paper"},
        {"pitch_lt_label.json", "a pitch must be at least the label's size"},
        {"margin_huge.json", "margins must be 0 mm or more and within the paper"},
        {"huge_cols.json", "the labels' grid runs past the paper's edge"},
        {"float_cols.json", "columns and rows must be whole numbers, 1 or more"},
        {"zero_cols.json", "columns and rows must be whole numbers, 1 or more"},
        {"name_newline.json", "w: the id and the name must be one line"},
        {"name_cr.json", "w: the id and the name must be one line"},
        {"id_tab.json", "a\\u0009b\\u000ac: the id and the name must be one line"},
    };
    const StockCatalogue shipped = LoadStockCatalogue(QStringLiteral("/nonexistent/stock.json"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const StockCatalogue catalogue = LoadStockCatalogue(StockData(c.file));
        // Comparing the full lists shows both that the refused entry is absent and that no shipped
        // entry was changed or lost.
        EXPECT_EQ(catalogue.entries, shipped.entries);
        // Exactly one message, and an ASSERT because the next lines index into the list.
        ASSERT_EQ(catalogue.problems.size(), 1);
        EXPECT_TRUE(catalogue.problems[0].contains(QString::fromUtf8(c.reason)))
            << catalogue.problems[0].toStdString();
        EXPECT_FALSE(catalogue.problems[0].contains(u'\n'));
    }

    // A name of any script is one line, and of two entries by one id the later is kept.
    const StockCatalogue emoji = LoadStockCatalogue(StockData("emoji_name.json"));
    EXPECT_TRUE(emoji.problems.isEmpty());
    ASSERT_NE(FindStock(emoji, QStringLiteral("w")), nullptr);
    // These four bytes are one UTF-8 character, which a QString holds as two units. The check for
    // a single line must let both units through.
    EXPECT_EQ(FindStock(emoji, QStringLiteral("w"))->name, QString::fromUtf8("\xF0\x9F\x98\x80"));
    const StockCatalogue twice = LoadStockCatalogue(StockData("dup.json"));
    // The file gives two entries with the id w, yet the list grows by one.
    EXPECT_EQ(twice.entries.size(), shipped.entries.size() + 1);
    ASSERT_NE(FindStock(twice, QStringLiteral("w")), nullptr);
    EXPECT_EQ(FindStock(twice, QStringLiteral("w"))->name, QStringLiteral("second"));
}

// labelon-cli new from a refused entry writes nothing, and says why the entry was left out.
TEST(NewDefinition, ARefusedEntryMakesNoFile)
{
    TestFiles files;
    // The user catalogue is looked up as labelon/stock.json below XDG_CONFIG_HOME, so the same
    // layout is built here.
    const QString config = files.path(QStringLiteral("config"));
    ASSERT_TRUE(QDir().mkpath(config + QStringLiteral("/labelon")));
    ASSERT_TRUE(QFile::copy(
        StockData("name_newline.json"), config + QStringLiteral("/labelon/stock.json")));
    const QString output = files.path(QStringLiteral("new.txt"));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config));
    const cli::CliResult made = cli::RunCli({QStringLiteral("new"), QStringLiteral("--stock"),
        QStringLiteral("w"), QStringLiteral("-o"), output});
    // Cleared before any check, so that later tests do not pick up this folder.
    qunsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(made.exitCode, cli::kExitFailed);
    // Both messages matter: the id is unknown to the command only because its entry was refused,
    // and the first message tells the user so.
    EXPECT_TRUE(made.err.contains(QStringLiteral("stock left out:"))) << made.err.toStdString();
    EXPECT_TRUE(made.err.contains(QStringLiteral("no stock with id 'w'")))
        << made.err.toStdString();
    EXPECT_FALSE(QFile::exists(output));
}

// A named pipe or a device in the user file's place is reported at once, as
// is a file larger than any catalogue; the shipped list stays whole.
TEST(StockCatalogue, AUserFileThatIsNotASmallRegularFileIsReportedWithoutWaiting)
{
    TestFiles files;
    const QString pipe = files.path(QStringLiteral("pipe.json"));
    // No one writes to this pipe, so a plain open for reading would wait for ever.
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString zeros = files.path(QStringLiteral("zeros.json"));
    // /dev/zero never reaches an end, so reading it whole would not finish. The link also shows
    // that the type of the target counts, not that of the link.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zeros));
    // 8 << 20 is 8388608, and with the 13 bytes of JSON in front the file has 8388622 bytes.
    // Blanks after the JSON are valid, so size is the only ground for refusing it.
    const QString large = files.write(QStringLiteral("large.json"),
        QByteArray("{\"stock\": []}") + QByteArray((8 << 20) + 1, ' '));
    const struct {
        QString path;
        QString reason;
    } cases[] = {
        {pipe, QStringLiteral("not a regular file")},
        {zeros, QStringLiteral("not a regular file")},
        {large, QStringLiteral("larger than 8388608 bytes")},
    };
    const StockCatalogue shipped = LoadStockCatalogue(QStringLiteral("/nonexistent/stock.json"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const StockCatalogue catalogue = LoadStockCatalogue(c.path);
        EXPECT_EQ(catalogue.entries, shipped.entries);
        // Comparing the whole list also rules out any second message. Passing both texts to one
        // arg call keeps a % sign in the path from being taken as a place marker.
        EXPECT_EQ(catalogue.problems,
            QStringList {QStringLiteral("cannot read %1: %2").arg(c.path, c.reason)});
    }
}

// labelon-cli new for every entry, in both units, then the file is loaded.
TEST(NewDefinition, EveryEntryLoadsWithItsGeometry)
{
    TestFiles files;
    const StockCatalogue catalogue = LoadStockCatalogue(files.path(QStringLiteral("none.json")));
    // With an empty list the loop below would check nothing and still pass.
    ASSERT_FALSE(catalogue.entries.empty());
    for (const StockEntry& entry : catalogue.entries) {
        // The second number is how many units make one millimetre, so 210 mm is stored as 210 or
        // as 2100.
        for (const auto& [unitName, perMillimetre] :
            {std::pair {"mm", 1}, std::pair {"0.1mm", 10}}) {
            // Each pair of entry and unit gets its own file name, because the command refuses to
            // write over an existing file.
            const QString path
                = files.path(entry.id + QString::fromLatin1(unitName) + QStringLiteral(".txt"));
            const cli::CliResult made = cli::RunCli({QStringLiteral("new"),
                QStringLiteral("--stock"), entry.id, QStringLiteral("--unit"),
                QString::fromLatin1(unitName), QStringLiteral("-o"), path});
            // The checks that follow need the file, so a failed run ends the test here with the
            // command's message.
            ASSERT_EQ(made.exitCode, cli::kExitDone) << made.err.toStdString();
            const LoadResult load = LoadDefinition(path);
            const std::string what = entry.id.toStdString() + " in " + unitName;
            ASSERT_TRUE(load.loaded) << what;
            // Loading must be silent as well as successful: a generated file should not bring up
            // any message.
            EXPECT_TRUE(load.messages.empty()) << what;
            // Refers into load, which lives until the end of this pass.
            const TLabelPaper& paper = load.definition->paper;
            EXPECT_EQ(paper.width, Rounded(entry.paperWidth, perMillimetre)) << what;
            EXPECT_EQ(paper.height, Rounded(entry.paperHeight, perMillimetre)) << what;
            EXPECT_EQ(paper.top_margin, Rounded(entry.topMargin, perMillimetre)) << what;
            EXPECT_EQ(paper.left_margin, Rounded(entry.leftMargin, perMillimetre)) << what;
            EXPECT_EQ(paper.label_width, Rounded(entry.labelWidth, perMillimetre)) << what;
            EXPECT_EQ(paper.label_height, Rounded(entry.labelHeight, perMillimetre)) << what;
            EXPECT_EQ(paper.unit, QString::fromLatin1(unitName)) << what;
            EXPECT_EQ(paper.columns, entry.columns) << what;
            EXPECT_EQ(paper.rows, entry.rows) << what;
            // The definition stores the gap between labels, not the pitch, so the sum has to give
            // the rounded pitch. Take a 63.5 mm label at a 66 mm pitch in whole millimetres: the
            // label becomes 64 and the gap must be 2. Rounding the gap of 2.5 on its own would
            // give 3, and a pitch of 67.
            EXPECT_EQ(paper.label_width + paper.column_margin, Rounded(entry.pitchX, perMillimetre))
                << what;
            // The same rule holds down the page, with the row gap.
            EXPECT_EQ(paper.label_height + paper.row_margin, Rounded(entry.pitchY, perMillimetre))
                << what;
            // The new file also comes with a usable date and a first caption, so it is more than a
            // bare page layout.
            EXPECT_TRUE(load.definition->date.valid) << what;
            EXPECT_TRUE(load.definition->captions[0].valid) << what;
            EXPECT_EQ(load.definition->captions[0].caption, QStringLiteral("賞味期限")) << what;
        }
    }
}

TEST(NewDefinition, OptionsAndRefusals)
{
    TestFiles files;
    const QString id = QStringLiteral("a4-24-70x37.125");
    const QString sjis = files.path(QStringLiteral("sjis.txt"));
    EXPECT_EQ(cli::RunCli({QStringLiteral("new"), QStringLiteral("--stock"), id,
                              QStringLiteral("--encoding"), QStringLiteral("shift_jis"),
                              QStringLiteral("-o"), sjis})
                  .exitCode,
        cli::kExitDone);
    const LoadResult load = LoadDefinition(sjis);
    // Checked before the value is read, as an empty optional must not be dereferenced.
    ASSERT_TRUE(load.encoding.has_value());
    EXPECT_EQ(*load.encoding, etSJIS);
    // No --unit was given, so the 210 mm width is stored as 2100.
    EXPECT_EQ(load.definition->paper.width, 2100) << "0.1 mm is the default unit";

    // Its contents are compared again after the refusals, since an exit code alone would not show
    // whether the file had been touched.
    const QString existing = files.write(QStringLiteral("mine.txt"), "keep me");
    struct Case {
        const char* name;
        QStringList arguments;
        int exitCode;
    };
    // kExitUsage is for a command line that is wrong in itself, such as an unknown unit or no
    // output. kExitFailed is for a well-formed request that cannot be carried out, such as an
    // unknown id or an output that exists.
    const Case cases[] = {
        {"never overwrites", {"new", "--stock", id, "-o", existing}, cli::kExitFailed},
        {"unknown stock", {"new", "--stock", "a4-99", "-o", files.path("x.txt")}, cli::kExitFailed},
        {"unknown unit", {"new", "--stock", id, "--unit", "cm", "-o", files.path("x.txt")},
            cli::kExitUsage},
        {"unknown encoding", {"new", "--stock", id, "--encoding", "euc", "-o", files.path("x.txt")},
            cli::kExitUsage},
        {"no output", {"new", "--stock", id}, cli::kExitUsage},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cli::RunCli(c.arguments).exitCode, c.exitCode) << c.name;
    }
    QFile kept(existing);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("keep me"));
    // The refused runs that named x.txt must not have created it, not even empty.
    EXPECT_FALSE(QFile::exists(files.path(QStringLiteral("x.txt"))));
}

// A new file that cannot take the whole definition (a size limit here, as a
// full disk) is not left behind half written, and the system's reason is given.
TEST(NewDefinition, AFailedWriteLeavesNothingBehind)
{
    TestFiles files;
    const QString output = files.path(QStringLiteral("new.txt"));
    cli::CliResult result;
    {
        // The definition needs more than 64 bytes, so the write fails. The limit ends with the
        // block, before the results are checked.
        const FileSizeLimit limit(64);
        result = cli::RunCli({QStringLiteral("new"), QStringLiteral("--stock"),
            QStringLiteral("a4-24-70x37.125"), QStringLiteral("-o"), output});
    }
    EXPECT_EQ(result.exitCode, cli::kExitFailed);
    // "File too large" is the system's own text for the error EFBIG, passed on after the path.
    EXPECT_TRUE(result.err.contains(QStringLiteral("cannot write %1: File too large").arg(output)))
        << result.err.toStdString();
    // Hidden files count too, so a leftover under a temporary name would also fail the test.
    EXPECT_TRUE(QDir(files.path(QString())).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST(StockCommand, JsonListsEveryEntryWithItsFields)
{
    // Points at a folder that does not exist, so that a stock.json belonging to whoever runs the
    // tests is not merged into the output.
    qputenv("XDG_CONFIG_HOME", "/nonexistent-labelon-test");
    const cli::CliResult result = cli::RunCli({QStringLiteral("stock"), QStringLiteral("--json")});
    qunsetenv("XDG_CONFIG_HOME");
    ASSERT_EQ(result.exitCode, cli::kExitDone);
    const QJsonArray entries = QJsonDocument::fromJson(result.out.toUtf8()).array();
    const StockCatalogue catalogue = LoadStockCatalogue(QStringLiteral("/nonexistent/stock.json"));
    // The sizes must agree before the first elements of both lists are compared.
    ASSERT_EQ(entries.size(), static_cast<qsizetype>(catalogue.entries.size()));
    const QJsonObject first = entries[0].toObject();
    // Eight is also the number of fields in a complete entry of the user file: id, name, paper,
    // label, columns, rows, margins and pitch.
    EXPECT_EQ(first.keys().size(), 8);
    EXPECT_EQ(first[u"id"].toString(), catalogue.entries[0].id);
    // Compared without a tolerance, so the JSON must carry enough digits to give back the same
    // double.
    EXPECT_EQ(first[u"label"][u"height_mm"].toDouble(), catalogue.entries[0].labelHeight);
    EXPECT_EQ(first[u"pitch"][u"x_mm"].toDouble(), catalogue.entries[0].pitchX);
    EXPECT_EQ(first[u"margins"][u"top_mm"].toDouble(), catalogue.entries[0].topMargin);

    const cli::CliResult plain = cli::RunCli({QStringLiteral("stock")});
    // The plain listing is one line per entry, each with its line break, and has no heading line.
    EXPECT_EQ(plain.out.count(u'\n'), static_cast<qsizetype>(catalogue.entries.size()));
}

} // namespace
} // namespace labelon

/*
 * Runs the calibrate command in-process and compares what it prints with what it stores. Each run
 * names a printer; values given on the command line are merged into that printer's stored ones,
 * and the result is printed as a single line of JSON. Wrong values must end with the usage exit
 * code before anything is written, and a calibration file that cannot be read must be left alone.
 * The fixture moves the file to Qt's test folder, which has to happen before its path is first
 * asked for.
 */
#include "cli/cli.h"
#include "print/calibration_store.h"

#include "definition/test_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

namespace labelon::cli {
namespace {

using testing::DataFile;

// Calibrations go to Qt's test folder, never to the user's; each test starts without any.
class CalibrateCommand : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Test mode has to be on before the removal, or CalibrationFilePath would lead to the
        // user's own file.
        QStandardPaths::setTestModeEnabled(true);
        QFile::remove(CalibrationFilePath());
    }
    void TearDown() override
    {
        // The removal comes before test mode ends, for the same reason.
        QFile::remove(CalibrationFilePath());
        QStandardPaths::setTestModeEnabled(false);
    }
};

CliResult Cli(std::initializer_list<QString> arguments)
{
    return RunCli(QStringList(arguments));
}

const QString kPrinter = QStringLiteral("--printer");

TEST_F(CalibrateCommand, StoresTheValuesGivenAndAlwaysPrintsThem)
{
    const CliResult none = Cli({QStringLiteral("calibrate"), kPrinter, QStringLiteral("shop")});
    EXPECT_EQ(none.exitCode, kExitDone) << none.err.toStdString();
    // The line is compared as text, which also fixes the order of the keys; a comparison of parsed
    // JSON would not see it. An unknown printer gets the neutral values, no offset and 100
    // percent.
    EXPECT_EQ(none.out,
        QStringLiteral(R"({"printer": "shop", "offset_mm": [0, 0], "scale_percent": [100, 100]})"
                       "\n"));
    EXPECT_FALSE(QFile::exists(CalibrationFilePath())) << "showing stores nothing";

    const CliResult stored = Cli({QStringLiteral("calibrate"), kPrinter, QStringLiteral("shop"),
        QStringLiteral("--offset"), QStringLiteral("1.5,-0.25"), QStringLiteral("--scale"),
        QStringLiteral("99.5,100.125")});
    EXPECT_EQ(stored.out,
        QStringLiteral(R"({"printer": "shop", "offset_mm": [1.5, -0.25], )"
                       R"("scale_percent": [99.5, 100.125]})"
                       "\n"));
    // Only the scale given: the stored offset stays.
    const CliResult scaled = Cli({QStringLiteral("calibrate"), kPrinter, QStringLiteral("shop"),
        QStringLiteral("--scale=101,102")});
    const QJsonObject json = QJsonDocument::fromJson(scaled.out.toUtf8()).object();
    EXPECT_EQ(json[u"offset_mm"].toArray(), (QJsonArray {1.5, -0.25}));
    EXPECT_EQ(json[u"scale_percent"].toArray(), (QJsonArray {101, 102}));
    // Reads the file past the command, to show that the merged values were stored and not only
    // printed.
    EXPECT_EQ(ReadCalibration(CalibrationFilePath(), QStringLiteral("shop")).calibration,
        (Calibration {1.5, -0.25, 101, 102}));
    // Another printer still gets the neutral values, so the entries are kept apart by name. The
    // copy is needed because replace changes its string in place and none is const.
    EXPECT_EQ(Cli({QStringLiteral("calibrate"), kPrinter, QStringLiteral("other")}).out,
        QString(none.out).replace(QStringLiteral("shop"), QStringLiteral("other")));
}

TEST_F(CalibrateCommand, WrongValuesExitTwoAndStoreNothing)
{
    // Offsets end at 50 and scales at 110, so 51 and 111 are each one step too far. The row with a
    // good offset and a bad scale shows that both options are checked before either is stored. The
    // last two rows put the same options through pdf and print.
    const std::vector<QStringList> wrong = {
        {QStringLiteral("calibrate")},
        {QStringLiteral("calibrate"), kPrinter, QString()},
        {QStringLiteral("calibrate"), kPrinter, QStringLiteral("p"), QStringLiteral("--offset"),
            QStringLiteral("51,0")},
        {QStringLiteral("calibrate"), kPrinter, QStringLiteral("p"), QStringLiteral("--offset"),
            QStringLiteral("1;2")},
        {QStringLiteral("calibrate"), kPrinter, QStringLiteral("p"), QStringLiteral("--scale"),
            QStringLiteral("111,100")},
        {QStringLiteral("calibrate"), kPrinter, QStringLiteral("p"), QStringLiteral("--offset"),
            QStringLiteral("1,1"), QStringLiteral("--scale"), QStringLiteral("100")},
        {QStringLiteral("calibrate"), kPrinter, QStringLiteral("p"), QStringLiteral("file.txt")},
        {QStringLiteral("pdf"), QStringLiteral("--offset"), QStringLiteral("0,inf"),
            QStringLiteral("-o"), QStringLiteral("x.pdf"), DataFile("sheet.sjis.txt")},
        {QStringLiteral("print"), QStringLiteral("--scale"), QStringLiteral("80,80"),
            DataFile("sheet.sjis.txt")},
    };
    for (const QStringList& arguments : wrong) {
        SCOPED_TRACE(arguments.join(u' ').toStdString());
        const CliResult result = RunCli(arguments);
        EXPECT_EQ(result.exitCode, kExitUsage);
        EXPECT_TRUE(result.err.startsWith(QStringLiteral("labelon-cli: ")));
        EXPECT_TRUE(result.out.isEmpty());
    }
    // Looked at once after all rows: a single row that stored or wrote something would be enough
    // to fail here.
    EXPECT_FALSE(QFile::exists(CalibrationFilePath()));
    EXPECT_FALSE(QFile::exists(QStringLiteral("x.pdf")));
}

TEST_F(CalibrateCommand, AFileThatIsNotCalibrationsIsReportedAndKept)
{
    const QString path = CalibrationFilePath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not json");
    // Closing brings the bytes to the disk before the command reads them, and lets the same object
    // open the file again below.
    file.close();
    const CliResult result = Cli({QStringLiteral("calibrate"), kPrinter, QStringLiteral("p"),
        QStringLiteral("--offset"), QStringLiteral("1,1")});
    // A broken file is a failure (kExitFailed), not a wrong command line (kExitUsage), since the
    // arguments themselves are fine.
    EXPECT_EQ(result.exitCode, kExitFailed);
    EXPECT_TRUE(result.err.contains(QStringLiteral("not valid JSON"))) << result.err.toStdString();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("not json"));
}

} // namespace
} // namespace labelon::cli

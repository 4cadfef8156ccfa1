/*
 * Stores calibrations as JSON in a temporary folder that each test makes for itself, then reads
 * them back or looks at what is left on disk. StoreCalibration answers with a problem or with
 * nothing, ReadCalibration with a calibration and perhaps a problem beside it. Two rules run
 * through the tests: storing one printer's entry keeps the entries of the others, and a store that
 * is refused or fails leaves what was on disk as it was.
 */
#include "print/calibration_store.h"

#include "file_size_limit.h"
#include "qt_print.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace labelon {
namespace {

// A file that cannot be opened gives the same empty array as an empty one, so a match with bytes
// that are not empty also shows that the file is there.
QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Opening with WriteOnly truncates, so each call replaces the whole contents. The bytes are on
// disk on return, as the QFile closes when it goes out of scope. A failed ASSERT_TRUE leaves only
// this helper, not the test that called it.
void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

TEST(CalibrationStore, RoundTripsEachPrinterAndKeepsTheOthers)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("new/labelon/calibration.json"));
    // Neither the file nor its two folders exist yet: reading gives the default calibration, and
    // the first store below has to make the folders.
    EXPECT_EQ(ReadCalibration(path, QStringLiteral("none yet")).calibration, Calibration {});

    const Calibration office {1.25, -3.5, 99.5, 100.75};
    // Each value lies on an edge of its range, and the edges are allowed.
    const Calibration shop {-50, 50, 90, 110};
    ASSERT_FALSE(StoreCalibration(path, QStringLiteral("office"), office));
    ASSERT_FALSE(StoreCalibration(path, QStringLiteral("店のプリンタ"), shop));
    EXPECT_EQ(ReadCalibration(path, QStringLiteral("office")).calibration, office);
    EXPECT_EQ(ReadCalibration(path, QStringLiteral("店のプリンタ")).calibration, shop);

    // Unlike the office values above, 0.1 and 0.2 have no exact binary form, so this also tries
    // how such numbers come back from the JSON text.
    const Calibration changed {0.1, 0.2, 100, 100};
    ASSERT_FALSE(StoreCalibration(path, QStringLiteral("office"), changed));
    EXPECT_EQ(ReadCalibration(path, QStringLiteral("office")).calibration, changed);
    EXPECT_EQ(ReadCalibration(path, QStringLiteral("店のプリンタ")).calibration, shop);
    // A printer without an entry in a file that has others gets the default, as with no file at
    // all.
    EXPECT_EQ(ReadCalibration(path, QStringLiteral("other")).calibration, Calibration {});
}

TEST(CalibrationStore, FilesThatAreNotCalibrationsAreReportedAndLeftAlone)
{
    struct Case {
        const char* name;
        QByteArray contents;
        PrintProblemKind kind;
        bool namesPrinter; // the problem is the printer's entry, not the whole file
    };
    using enum PrintProblemKind;
    // The cases go from the outside in: text that breaks off, a top level of the wrong type, a
    // wrong "printers", then one entry with a wrong shape or value. Each entry gives just one of
    // its two pairs, and the problem expected is about that pair, not about the absent one. The
    // offset 80 is beyond 50 and the scale 200 beyond 110.
    const Case cases[] = {
        {"not JSON", "{\"printers\": ", CalibrationNotJson, false},
        {"an array", "[1, 2]", CalibrationNotCalibrations, false},
        {"printers not an object", R"({"printers": 3})", CalibrationNotCalibrations, false},
        {"a pair of three numbers", R"({"printers": {"p": {"offset_mm": [1, 2, 3]}}})",
            CalibrationMalformed, true},
        {"a pair of strings", R"({"printers": {"p": {"scale_percent": ["100", "100"]}}})",
            CalibrationMalformed, true},
        {"an offset out of range", R"({"printers": {"p": {"offset_mm": [80, 0]}}})",
            OffsetOutOfRange, true},
        {"a scale out of range", R"({"printers": {"p": {"scale_percent": [100, 200]}}})",
            ScaleOutOfRange, true},
    };
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("calibration.json"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(path, c.contents);
        const StoredCalibration read = ReadCalibration(path, QStringLiteral("p"));
        // The lines below dereference the optional, which is undefined when it is empty, so the
        // test has to end here if there is no problem.
        ASSERT_TRUE(read.problem.has_value());
        EXPECT_EQ(read.problem->kind, c.kind);
        EXPECT_EQ(read.problem->path, path);
        EXPECT_EQ(read.problem->printer, c.namesPrinter ? QStringLiteral("p") : QString());
        // Nothing of a bad entry is used, not even its good half: an offset of [80, 0] gives the
        // whole default.
        EXPECT_EQ(read.calibration, Calibration {});
    }
    // Storing over a file that cannot be read would lose what it holds.
    WriteBytes(path, "{\"printers\": ");
    // These values are within their ranges, so the refusal can only come from what the file holds.
    const std::optional<PrintProblem> refused
        = StoreCalibration(path, QStringLiteral("p"), {1, 1, 100, 100});
    ASSERT_TRUE(refused.has_value());
    EXPECT_EQ(refused->kind, PrintProblemKind::CalibrationNotJson);
    EXPECT_EQ(ReadBytes(path), QByteArray("{\"printers\": "));
}

// A named pipe, a device or a file far too large in the file's place is
// reported at once, by reading and by storing, and nothing is written over it.
TEST(CalibrationStore, WhatIsNotASmallRegularFileIsRefusedWithoutWaiting)
{
    QTemporaryDir folder;
    const QString pipe = folder.filePath(QStringLiteral("pipe.json"));
    // Opening a pipe for reading normally blocks until something opens it for writing, which
    // nothing does here. Code that opened the path before looking at its type would hang the test.
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString zeros = folder.filePath(QStringLiteral("zeros.json"));
    // The link leads to a device that never reaches an end, so the type that counts is the
    // target's, and reading to the end is no way to find the size.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zeros));
    const QString large = folder.filePath(QStringLiteral("large.json"));
    // Spaces after the closing brace are valid JSON, so size is the only ground for refusing this
    // file.
    WriteBytes(large, "{\"printers\": {}}" + QByteArray((1 << 20) + 1, ' '));
    struct Case {
        const char* name;
        QString path;
        PrintProblemKind kind;
        QString detail;
    };
    using enum PrintProblemKind;
    const Case cases[] = {
        {"a named pipe", pipe, CalibrationUnreadable, QStringLiteral("not a regular file")},
        {"a link to /dev/zero", zeros, CalibrationUnreadable, QStringLiteral("not a regular file")},
        {"over a megabyte", large, CalibrationTooLarge, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const StoredCalibration read = ReadCalibration(c.path, QStringLiteral("p"));
        ASSERT_TRUE(read.problem.has_value());
        EXPECT_EQ(read.problem->kind, c.kind);
        EXPECT_EQ(read.problem->path, c.path);
        EXPECT_EQ(read.problem->detail, c.detail);
        const std::optional<PrintProblem> stored
            = StoreCalibration(c.path, QStringLiteral("p"), {1, 1, 100, 100});
        ASSERT_TRUE(stored.has_value());
        EXPECT_EQ(stored->kind, c.kind);
    }
    // Had the store put a new file in the pipe's place, the path would now be a regular file.
    EXPECT_TRUE(QFileInfo(pipe).exists() && !QFileInfo(pipe).isFile())
        << "the pipe is left in place";
    // The JSON text is 16 bytes and the spaces 1048577, so the size stays 1048593.
    EXPECT_EQ(QFileInfo(large).size(), (1 << 20) + 1 + 16);
}

TEST(CalibrationStore, WrittenWholeOrNotAtAll)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("calibration.json"));
    ASSERT_FALSE(StoreCalibration(path, QStringLiteral("p"), {1, 2, 101, 102}));
    const QByteArray before = ReadBytes(path);

    // Only the scale 111 is out of range, just above 110; the new offsets equal the stored ones.
    const std::optional<PrintProblem> outOfRange
        = StoreCalibration(path, QStringLiteral("p"), {1, 2, 111, 100});
    ASSERT_TRUE(outOfRange.has_value());
    EXPECT_EQ(outOfRange->kind, PrintProblemKind::ScaleOutOfRange);
    EXPECT_EQ(ReadBytes(path), before);

    // A folder that cannot be made: a file stands where it would go.
    const QString blocked = folder.filePath(QStringLiteral("calibration.json/labelon/c.json"));
    const std::optional<PrintProblem> problem
        = StoreCalibration(blocked, QStringLiteral("p"), {3, 4, 100, 100});
    ASSERT_TRUE(problem.has_value());
    EXPECT_EQ(problem->kind, PrintProblemKind::CalibrationFolderNotMade);
    EXPECT_EQ(problem->path, blocked);
    EXPECT_EQ(ReadBytes(path), before);
    // The listing shows that the failed store left neither a folder nor a second file behind.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot),
        QStringList {QStringLiteral("calibration.json")});
}

// A file that cannot take the new bytes (a size limit here, as a full disk)
// keeps every calibration it had, and the system's reason is given.
TEST(CalibrationStore, AFailedWriteLeavesTheOldFileWhole)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("calibration.json"));
    ASSERT_FALSE(StoreCalibration(path, QStringLiteral("p"), {1, 2, 101, 102}));
    const QByteArray before = ReadBytes(path);
    std::optional<PrintProblem> problem;
    {
        // The limit is the size of the file with one printer. Adding a second makes the text
        // longer, so the write cannot finish. The braces end the limit before the checks.
        const FileSizeLimit limit(before.size());
        problem = StoreCalibration(path, QStringLiteral("another"), {3, 4, 100, 100});
    }
    ASSERT_TRUE(problem.has_value());
    EXPECT_EQ(problem->kind, PrintProblemKind::CalibrationNotWritten);
    EXPECT_EQ(problem->write.outcome, WriteOutcome::FileTooLarge);
    // The path given is the one the caller asked for, not that of any temporary file.
    EXPECT_EQ(problem->write.path, path);
    EXPECT_EQ(ReadBytes(path), before);
    // With Hidden in the filter, a leftover whose name starts with a dot would be listed too.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
        QStringList {QStringLiteral("calibration.json")});
}

} // namespace
} // namespace labelon

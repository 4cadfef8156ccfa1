/*
 * Looks up and updates one printer's calibration in a JSON file that holds them all. Reading and
 * storing both start with ReadFile, which treats a missing file as an empty set and reports any
 * other file it cannot use as a problem. Storing checks the values, makes the folder, and then
 * rereads, changes and rewrites the file under a lock, so that entries stored by another process
 * in the meantime are kept. Reading takes no lock.
 */
#include "print/calibration_store.h"

#include "platform/file_error_text.h"
#include "platform/file_lock.h"
#include "platform/regular_file.h"
#include "platform/whole_file.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <cerrno>

namespace labelon {
namespace {

const QString kPrinters = QStringLiteral("printers");
const QString kOffset = QStringLiteral("offset_mm");
const QString kScale = QStringLiteral("scale_percent");

// A calibration file is a few hundred bytes a printer; anything far larger is not one.
constexpr qint64 kLargestFile = 1 << 20;

// With a problem set, root is empty. Both empty means that there is no file yet, which is no
// error: the first store then creates it.
struct FileContents {
    QJsonObject root;
    std::optional<PrintProblem> problem;
};

PrintProblem FileProblem(PrintProblemKind kind, const QString& path, const QString& detail = {})
{
    PrintProblem problem = ProblemOfKind(kind);
    problem.path = path;
    problem.detail = detail;
    return problem;
}

FileContents ReadFile(const QString& path)
{
    // A named pipe or a device in its place is refused, never waited on or read without end.
    const RegularFileRead read = ReadRegularFile(path, kLargestFile);
    switch (read.outcome) {
    case RegularFileOutcome::Ok:
        break;
    case RegularFileOutcome::Missing:
        return {};
    case RegularFileOutcome::TooLarge:
        return {{}, FileProblem(PrintProblemKind::CalibrationTooLarge, path)};
    case RegularFileOutcome::Folder:
    case RegularFileOutcome::NotRegular:
        return {{},
            FileProblem(PrintProblemKind::CalibrationUnreadable, path,
                QStringLiteral("not a regular file"))};
    case RegularFileOutcome::OpenFailed:
        // A file where a folder of the path should be: no calibration yet, and
        // storing one says that the folder cannot be made.
        if (read.error == ENOTDIR)
            return {};
        [[fallthrough]];
    case RegularFileOutcome::ReadFailed:
        return {{},
            FileProblem(
                PrintProblemKind::CalibrationUnreadable, path, SystemErrorText(read.error))};
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(read.bytes, &error);
    if (error.error != QJsonParseError::NoError)
        return {{}, FileProblem(PrintProblemKind::CalibrationNotJson, path, error.errorString())};
    // object() of a top-level array is an empty object, in which "printers" is merely undefined,
    // so isObject() has to be asked as well. A "printers" of another type is refused here because
    // toObject() would later turn it into an empty object, and a store would then overwrite it.
    const QJsonValue printers = document.object().value(kPrinters);
    if (!document.isObject() || !(printers.isObject() || printers.isUndefined()))
        return {{}, FileProblem(PrintProblemKind::CalibrationNotCalibrations, path)};
    return {document.object(), {}};
}

// A missing key succeeds and leaves x and y at the caller's defaults, so an entry with only
// "offset_mm" keeps a scale of 100,100. A value that is no array becomes an empty one and fails
// the size test.
bool ReadPair(const QJsonObject& entry, const QString& key, double& x, double& y)
{
    const QJsonValue value = entry.value(key);
    if (value.isUndefined())
        return true;
    const QJsonArray pair = value.toArray();
    if (pair.size() != 2 || !pair[0].isDouble() || !pair[1].isDouble())
        return false;
    x = pair[0].toDouble();
    y = pair[1].toDouble();
    return true;
}

} // namespace

QString CalibrationFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/labelon/calibration.json");
}

StoredCalibration ReadCalibration(const QString& path, const QString& printer)
{
    const FileContents contents = ReadFile(path);
    if (contents.problem)
        return {{}, contents.problem};
    const QJsonValue entry = contents.root.value(kPrinters).toObject().value(printer);
    // A printer without an entry gets the identity and no problem.
    if (entry.isUndefined())
        return {};
    Calibration calibration;
    if (!entry.isObject()
        || !ReadPair(entry.toObject(), kOffset, calibration.offsetXMm, calibration.offsetYMm)
        || !ReadPair(
            entry.toObject(), kScale, calibration.scaleXPercent, calibration.scaleYPercent)) {
        // The offset may already have been filled in when the scale turns out malformed, so a
        // fresh identity is returned instead of the half-read calibration.
        PrintProblem malformed = FileProblem(PrintProblemKind::CalibrationMalformed, path);
        malformed.printer = printer;
        return {{}, malformed};
    }
    // The ranges are checked on reading too: a well-formed entry with a scale of 200 is refused,
    // not clamped.
    if (std::optional<PrintProblem> outOfRange = CalibrationProblem(calibration)) {
        outOfRange->path = path;
        outOfRange->printer = printer;
        return {{}, outOfRange};
    }
    return {calibration, {}};
}

namespace {

// The read-modify-write of the file, while this process holds its lock.
std::optional<PrintProblem> StoreLocked(
    const QString& path, const QString& printer, const Calibration& calibration)
{
    FileContents contents = ReadFile(path);
    // Returning before the write is what leaves a file that cannot be understood untouched.
    if (contents.problem)
        return contents.problem;

    // toObject() gives a copy, so the changed object must be put back into root below. The
    // printer's old entry is replaced as a whole; other printers and other top-level keys stay.
    QJsonObject printers = contents.root.value(kPrinters).toObject();
    printers.insert(printer,
        QJsonObject {
            {kOffset, QJsonArray {calibration.offsetXMm, calibration.offsetYMm}},
            {kScale, QJsonArray {calibration.scaleXPercent, calibration.scaleYPercent}},
        });
    contents.root.insert(kPrinters, printers);

    const WriteResult written = WriteWholeFile(path, QJsonDocument(contents.root).toJson());
    if (written.written())
        return std::nullopt;
    PrintProblem problem = FileProblem(PrintProblemKind::CalibrationNotWritten, path);
    problem.write = written;
    return problem;
}

} // namespace

std::optional<PrintProblem> StoreCalibration(
    const QString& path, const QString& printer, const Calibration& calibration)
{
    // Checked before anything on disk is touched, so a refused value does not even create the
    // folder.
    if (std::optional<PrintProblem> outOfRange = CalibrationProblem(calibration))
        return outOfRange;
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return FileProblem(PrintProblemKind::CalibrationFolderNotMade, path);
    // The result leaves the lambda through problem, because WithFileLock's own return value only
    // tells of a lock that was not obtained in time.
    std::optional<PrintProblem> problem;
    const std::optional<LockTimeout> busy
        = WithFileLock(path, [&] { problem = StoreLocked(path, printer, calibration); });
    if (busy)
        return FileProblem(PrintProblemKind::CalibrationBusy, path, QString::number(busy->holder));
    return problem;
}

} // namespace labelon

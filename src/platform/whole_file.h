// Writing a whole file, the one way the program writes a file of its own
// (definitions, the settings file, calibrations, pictures and PDFs, print to
// a file). The bytes go to a new file beside the target, which takes the
// target's place only once every byte has been written and synced: a full
// disk, a size limit or a folder that may not be written leaves the old file
// as it was. Every write is checked (Qt 6.4's QSaveFile commits a file after
// a failed write). The result says what happened; each front end words it
// for its user (file_error_text.h).
#pragma once

#include <QByteArray>
#include <QString>

namespace labelon {

enum class WriteMode {
    Replace, // make the file, or replace the one there (a link: the file it names)
    // Make the file only where nothing is there yet, not even a link; never
    // replace anything. It is made in place and removed again if a write fails.
    CreateNew,
};

enum class WriteOutcome {
    Written,
    AlreadyExists,  // CreateNew found something at the path
    NotRegularFile, // a folder, a device or a pipe is at the path
    NoPermission,   // the folder, or the file itself, may not be written
    ReadOnly,       // the file system is mounted read-only
    NoSpace,        // the disk (or the user's quota) is full
    FileTooLarge,   // the bytes pass a limit on file sizes
    CannotCreate,   // the file could not be made for another reason (a missing folder, ...)
    WriteFailed,    // the bytes could not be written or put in place for another reason
};

struct WriteResult {
    WriteOutcome outcome = WriteOutcome::Written;
    int error = 0; // the system's errno, 0 where there is none
    QString path;  // the path as given

    bool written() const { return outcome == WriteOutcome::Written; }
    bool operator==(const WriteResult&) const = default;
};

WriteResult WriteWholeFile(
    const QString& path, const QByteArray& bytes, WriteMode mode = WriteMode::Replace);

} // namespace labelon

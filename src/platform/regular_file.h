// The few file operations that Qt leaves to the operating system: file names
// that are bytes rather than text, and opening a file that may turn out to be
// a pipe or a device without waiting on it. Everything POSIX-only of the
// program lives behind this header; elsewhere Qt stands in.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <memory>

namespace labelon {

// A file name as the system passes it (argv, a directory entry) made text
// without loss: valid UTF-8 decodes as QFile::decodeName does, and each byte
// outside it becomes one of U+DC80..U+DCFF, which NativeFileName turns back
// into that byte. Only such names need these two; Qt handles all others.
QString FileNameFromNative(const QByteArray& name);
QByteArray NativeFileName(const QString& name);

enum class OpenOutcome {
    Opened,         // file reads the regular file that was checked
    CannotOpen,     // reason says why (missing, no access, a folder)
    NotRegularFile, // a pipe, a device or a socket: it has no size to read
};

struct ReadableFile {
    OpenOutcome outcome = OpenOutcome::CannotOpen;
    std::unique_ptr<QFile> file; // open for reading when outcome is Opened
    QString reason;              // the system's description of the error
};

// Opens path for reading without ever waiting (a named pipe without a writer,
// a terminal) and decides on the opened file itself, so that nothing swapped
// in between a check and the open is read. Names from FileNameFromNative open.
ReadableFile OpenRegularFileForReading(const QString& path);

} // namespace labelon

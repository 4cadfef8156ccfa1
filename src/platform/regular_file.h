// Reading a small file that must be a regular file, for the Qt side of the
// program: the name as Qt text, the bytes as a QByteArray, the answer as the
// core gives it (regular_file_core.h, POSIX-only, where a named pipe, a
// device or a folder is told apart on the opened file itself). Elsewhere
// Qt's own checks stand in.
#pragma once

#include "platform/regular_file_core.h"

#include <QByteArray>
#include <QString>

namespace labelon {

struct RegularFileRead {
    RegularFileOutcome outcome = RegularFileOutcome::OpenFailed;
    int error = 0;    // the system's errno where it gave one
    QByteArray bytes; // the whole file when Ok
};

// Names from FileNameFromNative (file_name.h) open the file they came from.
RegularFileRead ReadRegularFile(const QString& path, qint64 maxBytes);

} // namespace labelon

// Reading a small file that must be a regular file, without ever waiting:
// a named pipe, a device or a folder at the path is told apart on the
// opened file itself, so that nothing can be swapped in between a check
// and the open.
#pragma once

#include <QByteArray>
#include <QString>

namespace labelon {

struct RegularFileRead {
    enum class Outcome { Read, Missing, NotRegular, TooLarge, Failed };
    Outcome outcome = Outcome::Failed;
    QByteArray bytes; // the whole file when Read
    QString reason;   // the system's reason when Failed
};

RegularFileRead ReadRegularFile(const QString& path, qint64 maxSize);

} // namespace labelon

/*
 * Fits the core reader to Qt's types or, without POSIX, reaches its outcomes through Qt's own
 * checks.
 */
#include "platform/regular_file.h"

#include "platform/file_name.h"

#include <QtGlobal>

#ifndef Q_OS_UNIX
#include <QFile>
#include <QFileInfo>
#endif

namespace labelon {

#ifdef Q_OS_UNIX

RegularFileRead ReadRegularFile(const QString& path, qint64 maxBytes)
{
    // The converted name is a temporary that lives until this statement ends, long enough for the
    // call.
    RegularFileBytes read = ReadRegularFileBytes(NativeFileName(path).constData(), maxBytes);
    return {read.outcome, read.error, QByteArray::fromStdString(read.bytes)};
}

#else

// No named pipes to wait on here: Qt's checks before the open stand in.
RegularFileRead ReadRegularFile(const QString& path, qint64 maxBytes)
{
    using Outcome = RegularFileOutcome;
    const QFileInfo info(path);
    // Asked first: a missing path also fails isFile and would come out as NotRegular.
    if (!info.exists())
        return {Outcome::Missing, 0, {}};
    if (info.isDir())
        return {Outcome::Folder, 0, {}};
    if (!info.isFile())
        return {Outcome::NotRegular, 0, {}};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {Outcome::OpenFailed, 0, {}};
    // One byte past the bound tells a larger file from one of exactly maxBytes.
    QByteArray bytes = file.read(maxBytes + 1);
    if (bytes.size() > maxBytes)
        return {Outcome::TooLarge, 0, {}};
    return {Outcome::Ok, 0, std::move(bytes)};
}

#endif

} // namespace labelon

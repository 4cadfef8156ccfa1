// The one POSIX-specific file of the settings: open without blocking and
// decide on the descriptor. Elsewhere Qt's own file access stands in.
#include "settings/regular_file.h"

#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace labelon {

#ifdef Q_OS_UNIX
namespace {

using Outcome = RegularFileRead::Outcome;

// ENOENT alone counts as missing, with no reason text; other errors, such as EACCES, become Failed
// with the system's text in the local 8-bit encoding.
RegularFileRead Failure(int error)
{
    if (error == ENOENT)
        return {Outcome::Missing, {}, {}};
    return {Outcome::Failed, {}, QString::fromLocal8Bit(std::strerror(error))};
}

// Reads at most maxSize + 1 bytes: a file that grew past the bound is still too large.
RegularFileRead ReadOpened(int fd, qint64 maxSize)
{
    struct stat status { };
    if (::fstat(fd, &status) != 0)
        return Failure(errno);
    if (!S_ISREG(status.st_mode))
        return {Outcome::NotRegular, {}, {}};
    if (status.st_size > maxSize)
        return {Outcome::TooLarge, {}, {}};
    // One byte more than the reported size lets the loop meet the end without growing the buffer:
    // for 100 bytes, reads fill 100 of 101 and the next returns 0.
    QByteArray bytes(static_cast<qsizetype>(status.st_size) + 1, Qt::Uninitialized);
    qsizetype filled = 0;
    while (filled < bytes.size()) {
        const ssize_t got = ::read(fd, bytes.data() + filled, bytes.size() - filled);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return Failure(errno);
        if (got == 0)
            break;
        filled += got;
        // A full buffer means the file is longer than fstat said. With a limit of 150, 101 bytes
        // grow to 151, and filling those ends the loop as TooLarge.
        if (filled == bytes.size() && filled <= maxSize)
            bytes.resize(std::min<qint64>(bytes.size() * 2, maxSize + 1));
    }
    if (filled > maxSize)
        return {Outcome::TooLarge, {}, {}};
    bytes.truncate(filled);
    return {Outcome::Read, std::move(bytes), {}};
}

} // namespace

RegularFileRead ReadRegularFile(const QString& path, qint64 maxSize)
{
    const QByteArray name = QFile::encodeName(path);
    // O_NONBLOCK keeps the open of a named pipe from waiting for a writer.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return Failure(errno);
    // Closing here once covers each return of ReadOpened, which has read errno before close can
    // change it.
    RegularFileRead result = ReadOpened(fd, maxSize);
    ::close(fd);
    return result;
}

#else

RegularFileRead ReadRegularFile(const QString& path, qint64 maxSize)
{
    using Outcome = RegularFileRead::Outcome;
    const QFileInfo info(path);
    if (!info.exists())
        return {Outcome::Missing, {}, {}};
    if (!info.isFile())
        return {Outcome::NotRegular, {}, {}};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {Outcome::Failed, {}, file.errorString()};
    // The extra byte tells a file of exactly maxSize from a longer one.
    QByteArray bytes = file.read(maxSize + 1);
    if (bytes.size() > maxSize)
        return {Outcome::TooLarge, {}, {}};
    return {Outcome::Read, std::move(bytes), {}};
}

#endif

} // namespace labelon

#include "platform/regular_file.h"

#include <QFileInfo>
#include <QtGlobal>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace labelon {
namespace {

constexpr char16_t kEscapedByteBase = 0xDC00;

bool IsEscapedByte(char16_t unit)
{
    return unit >= kEscapedByteBase + 0x80 && unit <= kEscapedByteBase + 0xFF;
}

// Length of the well-formed UTF-8 sequence at bytes[i], or 0.
int Utf8SequenceLength(const QByteArray& bytes, qsizetype i)
{
    const auto at = [&bytes](qsizetype k) { return static_cast<unsigned char>(bytes[k]); };
    const unsigned char lead = at(i);
    int length = 0;
    unsigned char low = 0x80, high = 0xBF; // the second byte's range
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;  // no overlong forms
        high = lead == 0xED ? 0x9F : 0xBF; // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF; // nothing above U+10FFFF
    } else {
        return 0;
    }
    if (bytes.size() - i < length || at(i + 1) < low || at(i + 1) > high)
        return 0;
    for (int k = 2; k < length; ++k) {
        if ((at(i + k) & 0xC0) != 0x80)
            return 0;
    }
    return length;
}

#ifdef Q_OS_UNIX
QString SystemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

ReadableFile CannotOpen(int error)
{
    return {OpenOutcome::CannotOpen, nullptr, SystemReason(error)};
}
#endif

} // namespace

QString FileNameFromNative(const QByteArray& name)
{
    QString text;
    for (qsizetype i = 0; i < name.size();) {
        if (const int length = Utf8SequenceLength(name, i); length > 0) {
            text += QString::fromUtf8(name.constData() + i, length);
            i += length;
        } else {
            text += QChar(
                static_cast<char16_t>(kEscapedByteBase + static_cast<unsigned char>(name[i])));
            ++i;
        }
    }
    return text;
}

QByteArray NativeFileName(const QString& name)
{
    QByteArray bytes;
    qsizetype plainStart = 0;
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (!IsEscapedByte(name[i].unicode()))
            continue;
        bytes += QFile::encodeName(name.mid(plainStart, i - plainStart));
        bytes += static_cast<char>(name[i].unicode() - kEscapedByteBase);
        plainStart = i + 1;
    }
    return bytes + QFile::encodeName(name.mid(plainStart));
}

#ifdef Q_OS_UNIX
ReadableFile OpenRegularFileForReading(const QString& path)
{
    // O_NONBLOCK: opening a pipe without a writer, or a device, returns at once.
    const int fd
        = ::open(NativeFileName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return CannotOpen(errno);
    struct stat status { };
    if (::fstat(fd, &status) != 0) {
        const int error = errno;
        ::close(fd);
        return CannotOpen(error);
    }
    if (!S_ISREG(status.st_mode)) {
        ::close(fd);
        if (S_ISDIR(status.st_mode))
            return CannotOpen(EISDIR);
        return {OpenOutcome::NotRegularFile, nullptr, QString()};
    }
    // A regular file never blocks; plain reads from here on.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    auto file = std::make_unique<QFile>();
    if (!file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return {OpenOutcome::CannotOpen, nullptr, file->errorString()};
    }
    return {OpenOutcome::Opened, std::move(file), QString()};
}
#else
// Elsewhere Qt's own checks stand in: no named pipes to wait on there.
ReadableFile OpenRegularFileForReading(const QString& path)
{
    const QFileInfo info(path);
    if (info.exists() && !info.isFile() && !info.isDir())
        return {OpenOutcome::NotRegularFile, nullptr, QString()};
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::ReadOnly))
        return {OpenOutcome::CannotOpen, nullptr, file->errorString()};
    return {OpenOutcome::Opened, std::move(file), QString()};
}
#endif

} // namespace labelon

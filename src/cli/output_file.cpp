#include "cli/output_file.h"

#include "platform/file_error_text.h"
#include "platform/file_name.h"
#include "platform/whole_file.h"

#include <QBuffer>
#include <QFile>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace labelon::cli {
namespace {

std::filesystem::path FileSystemPath(const QString& path)
{
    return std::filesystem::path(NativeFileName(path).toStdString());
}

// Anything that exists and is neither a regular file nor a folder: a
// character device such as /dev/null, a named pipe, a socket.
bool IsStream(const QString& path)
{
    std::error_code error;
    const auto type = std::filesystem::status(FileSystemPath(path), error).type();
    return !error && type != std::filesystem::file_type::regular
        && type != std::filesystem::file_type::directory
        && type != std::filesystem::file_type::not_found;
}

QString CannotWrite(const QString& path, const QString& reason)
{
    return QStringLiteral("cannot write %1: %2").arg(path, reason);
}

// Qt reports a short write (the disk filled up part way) as success without a
// reason; writing on after it makes the system say why.
QString WriteAll(const QString& path, QFileDevice& file, const QByteArray& bytes)
{
    for (qsizetype done = 0; done < bytes.size();) {
        const qint64 written = file.write(bytes.constData() + done, bytes.size() - done);
        if (written <= 0)
            return CannotWrite(path, file.errorString());
        done += written;
    }
    return {};
}

QString WriteStandardOutput(const QByteArray& bytes)
{
    const QString name = QStringLiteral("standard output");
    std::fflush(stdout);
    QFile file;
    if (!file.open(fileno(stdout), QIODevice::WriteOnly | QIODevice::Unbuffered,
            QFileDevice::DontCloseHandle))
        return CannotWrite(name, file.errorString());
    return WriteAll(name, file, bytes);
}

QString WriteStream(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::ExistingOnly | QIODevice::Unbuffered))
        return CannotWrite(path, file.errorString());
    return WriteAll(path, file, bytes);
}

} // namespace

QString OutputOverwritesInput(const QString& output, const QString& input)
{
    if (output == kStandardOutputName)
        return {};
    std::error_code error;
    if (!std::filesystem::equivalent(FileSystemPath(output), FileSystemPath(input), error))
        return {};
    return QStringLiteral("the output %1 is the definition file %2 itself").arg(output, input);
}

QString WriteOutput(const QString& path, const std::function<QString(QIODevice&)>& write)
{
    // Qt 6.4 names a name of other bytes than UTF-8 by other bytes: another file.
    if (path != kStandardOutputName && NativeFileName(path) != QFile::encodeName(path))
        return CannotWrite(path, QStringLiteral("output file names must be UTF-8"));
    // The whole output is made first: a failure leaves the target untouched,
    // and every write to it can be checked.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (const QString problem = write(buffer); !problem.isEmpty())
        return problem;
    buffer.close();
    if (path == kStandardOutputName)
        return WriteStandardOutput(bytes);
    if (IsStream(path))
        return WriteStream(path, bytes);
    const WriteResult written = WriteWholeFile(path, bytes);
    return written.written() ? QString() : WriteFailureInEnglish(written);
}

} // namespace labelon::cli

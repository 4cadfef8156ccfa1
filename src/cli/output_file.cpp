#include "cli/output_file.h"

#include "platform/regular_file.h"

#include <QFile>
#include <QSaveFile>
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

// The device's own error says more than a writer's "Unknown error".
QString Outcome(const QString& path, const QFileDevice& file, const QString& problem)
{
    if (file.error() != QFileDevice::NoError)
        return CannotWrite(path, file.errorString());
    return problem;
}

QString WriteStraight(
    const QString& path, QFile& file, const std::function<QString(QIODevice&)>& write)
{
    const QString problem = write(file);
    if (problem.isEmpty() && file.isOpen())
        file.flush();
    return Outcome(path, file, problem);
}

QString WriteStandardOutput(const std::function<QString(QIODevice&)>& write)
{
    std::fflush(stdout);
    QFile file;
    if (!file.open(fileno(stdout), QIODevice::WriteOnly | QIODevice::Unbuffered,
            QFileDevice::DontCloseHandle))
        return CannotWrite(QStringLiteral("standard output"), file.errorString());
    return WriteStraight(QStringLiteral("standard output"), file, write);
}

QString WriteStream(const QString& path, const std::function<QString(QIODevice&)>& write)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::ExistingOnly | QIODevice::Unbuffered))
        return CannotWrite(path, file.errorString());
    return WriteStraight(path, file, write);
}

QString WriteWholeFile(const QString& path, const std::function<QString(QIODevice&)>& write)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return CannotWrite(path, file.errorString());
    if (const QString problem = write(file); !problem.isEmpty() || file.error()) {
        const QString outcome = Outcome(path, file, problem);
        file.cancelWriting();
        return outcome;
    }
    if (!file.commit())
        return CannotWrite(path, file.errorString());
    return {};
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
    if (path == kStandardOutputName)
        return WriteStandardOutput(write);
    // Qt spells file names in UTF-8: a name of other bytes would be written under another name.
    if (NativeFileName(path) != QFile::encodeName(path))
        return CannotWrite(path, QStringLiteral("output file names must be UTF-8"));
    if (IsStream(path))
        return WriteStream(path, write);
    return WriteWholeFile(path, write);
}

} // namespace labelon::cli

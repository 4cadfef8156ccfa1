#include "cli/detect_command.h"

#include "encoding/encoding_detect.h"

#include <QFile>
#include <filesystem>
#include <fstream>

namespace labelon::cli {
namespace {

// The code name, or why the file could not be examined.
struct Detection {
    QString codeName;
    QString problem;
};

Detection DetectFile(const QString& path)
{
    const std::filesystem::path fsPath(QFile::encodeName(path).toStdString());
    std::error_code error;
    if (!std::filesystem::is_regular_file(fsPath, error))
        return {QString(),
            error ? QString::fromStdString(error.message()) : QStringLiteral("not a regular file")};
    std::ifstream stream(fsPath, std::ios::binary);
    if (!stream)
        return {QString(), QStringLiteral("cannot open")};
    try {
        return {QString::fromLatin1(EncodingCodeName(CheckEncoding(stream, 0))), QString()};
    } catch (const std::ios_base::failure&) {
        return {QString(), QStringLiteral("read error")};
    }
}

} // namespace

CliResult RunDetect(const QStringList& arguments)
{
    if (arguments.isEmpty())
        return UsageError(QStringLiteral("detect needs at least one file"));
    CliResult result;
    for (const QString& path : arguments) {
        const Detection detection = DetectFile(path);
        if (detection.problem.isEmpty()) {
            result.out += detection.codeName + u'\t' + path + u'\n';
        } else {
            result.err += QStringLiteral("labelon-cli: %1: %2\n").arg(path, detection.problem);
            result.exitCode = kExitFailed;
        }
    }
    return result;
}

} // namespace labelon::cli

#include "cli/detect_command.h"

#include "cli/detect_files.h"

#include <QFile>

namespace labelon::cli {

CliResult RunDetect(const QStringList& arguments)
{
    if (arguments.isEmpty())
        return UsageError(QStringLiteral("detect needs at least one file"));
    std::vector<std::string> files;
    for (const QString& path : arguments)
        files.push_back(QFile::encodeName(path).toStdString());
    const DetectOutput output = DetectFiles(files);
    return {output.exitCode, QFile::decodeName(QByteArray::fromStdString(output.out)),
        QFile::decodeName(QByteArray::fromStdString(output.err))};
}

} // namespace labelon::cli

/*
 * Bridges Qt's argument list to the byte-based detector: names go to native bytes for DetectFiles,
 * and its output, which repeats those names, is decoded back the same way.
 */
#include "cli/detect_command.h"

#include "cli/detect_files.h"
#include "platform/file_name.h"

namespace labelon::cli {
namespace {

QString Text(const std::string& bytes)
{
    return FileNameFromNative(QByteArray::fromStdString(bytes));
}

} // namespace

// The same as labelon-cli's front does without Qt (detect_files.cpp).
CliResult RunDetect(const QStringList& arguments)
{
    // DetectFiles would answer an empty list with success and no output.
    if (arguments.isEmpty())
        return UsageError(QStringLiteral("detect needs at least one file"));
    std::vector<std::string> files;
    for (const QString& path : arguments)
        files.push_back(NativeFileName(path).toStdString());
    const DetectOutput output = DetectFiles(files);
    return {output.exitCode, Text(output.out), Text(output.err)};
}

} // namespace labelon::cli

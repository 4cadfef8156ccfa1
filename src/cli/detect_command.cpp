#include "cli/detect_command.h"

#include "encoding/encoding_detect.h"
#include "platform/regular_file.h"

#include <QFile>
#include <climits>
#include <vector>

namespace labelon::cli {
namespace {

// The code name, or why the file could not be examined.
struct Detection {
    QString codeName;
    QString problem;
};

// A file of any size is read a block at a time, so memory stays small; as
// with one buffer, at most its first INT_MAX bytes are examined.
constexpr qint64 kBlockBytes = qint64 {1} << 16;

Detection DetectFile(const QString& path)
{
    const ReadableFile opened = OpenRegularFileForReading(path);
    if (opened.outcome == OpenOutcome::CannotOpen)
        return {QString(), opened.reason};
    if (opened.outcome == OpenOutcome::NotRegularFile)
        return {QString(), QStringLiteral("not a regular file")};

    QFile& file = *opened.file;
    EncodingDetector detector;
    std::vector<char> block(kBlockBytes);
    qint64 left = std::min<qint64>(file.size(), INT_MAX);
    while (left > 0 && !detector.Decided()) {
        const qint64 read = file.read(block.data(), std::min(left, kBlockBytes));
        if (read <= 0)
            return {QString(), read < 0 ? file.errorString() : QStringLiteral("read error")};
        detector.Feed(
            reinterpret_cast<const std::uint8_t*>(block.data()), static_cast<std::size_t>(read));
        left -= read;
    }
    return {QString::fromLatin1(EncodingCodeName(detector.Finish())), QString()};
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

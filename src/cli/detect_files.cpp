// POSIX-only, like the core it opens files with (platform/regular_file_core.h):
// labelon-cli's front must not load Qt.
#include "cli/detect_files.h"

#include "encoding/encoding_detect.h"
#include "platform/regular_file_core.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <unistd.h>

namespace labelon::cli {
namespace {

// The code name, or why the file could not be examined.
struct Detection {
    std::string codeName;
    std::string problem;
};

// A file of any size is read a block at a time, so memory stays small; as
// with one buffer, at most its first INT_MAX bytes are examined.
constexpr std::int64_t kBlockBytes = std::int64_t {1} << 16;

// Reads the opened file until the detector has decided.
Detection Examine(int fd, std::int64_t size)
{
    EncodingDetector detector;
    std::vector<std::uint8_t> block(kBlockBytes);
    std::int64_t left = std::min<std::int64_t>(size, INT_MAX);
    while (left > 0 && !detector.Decided()) {
        const ssize_t read = ::read(fd, block.data(), std::min(left, kBlockBytes));
        if (read < 0 && errno == EINTR)
            continue;
        if (read <= 0)
            return {std::string(), read < 0 ? std::strerror(errno) : "read error"};
        detector.Feed(block.data(), static_cast<std::size_t>(read));
        left -= read;
    }
    return {EncodingCodeName(detector.Finish()), std::string()};
}

Detection DetectFile(const std::string& path)
{
    const OpenedRegularFile opened = OpenRegularFileDescriptor(path.c_str());
    switch (opened.outcome) {
    case RegularFileOutcome::Ok:
        break;
    case RegularFileOutcome::NotRegular:
        return {std::string(), "not a regular file"};
    default:
        return {std::string(), std::strerror(opened.error)};
    }
    const Detection detection = Examine(opened.fd, opened.size);
    ::close(opened.fd);
    return detection;
}

} // namespace

DetectOutput DetectFiles(const std::vector<std::string>& files)
{
    DetectOutput output;
    for (const std::string& path : files) {
        const Detection detection = DetectFile(path);
        if (detection.problem.empty()) {
            output.out += detection.codeName + '\t' + path + '\n';
        } else {
            output.err += "labelon-cli: " + path + ": " + detection.problem + '\n';
            output.exitCode = 1;
        }
    }
    return output;
}

} // namespace labelon::cli

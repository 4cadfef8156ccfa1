// POSIX-only, like platform/regular_file.cpp, whose way of opening it
// follows without Qt: labelon-cli's front must not load Qt.
#include "cli/detect_files.h"

#include "encoding/encoding_detect.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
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

Detection Examine(int fd)
{
    struct stat status { };
    if (::fstat(fd, &status) != 0)
        return {std::string(), std::strerror(errno)};
    if (S_ISDIR(status.st_mode))
        return {std::string(), std::strerror(EISDIR)};
    if (!S_ISREG(status.st_mode))
        return {std::string(), "not a regular file"};
    EncodingDetector detector;
    std::vector<std::uint8_t> block(kBlockBytes);
    std::int64_t left = std::min<std::int64_t>(status.st_size, INT_MAX);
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

// Opened without ever waiting (a named pipe without a writer, a terminal), and
// decided on the opened file itself, so nothing swapped in after a check is read.
Detection DetectFile(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return {std::string(), std::strerror(errno)};
    const Detection detection = Examine(fd);
    ::close(fd);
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

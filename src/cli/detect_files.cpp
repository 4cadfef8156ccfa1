#include "cli/detect_files.h"

#include "encoding/encoding_detect.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace labelon::cli {
namespace {

// The code name, or why the file could not be examined.
struct Detection {
    std::string codeName;
    std::string problem;
};

Detection DetectFile(const std::string& path)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return {std::string(), error ? error.message() : std::string("not a regular file")};
    std::ifstream stream(path, std::ios::binary);
    if (!stream)
        return {std::string(), std::strerror(errno)};
    try {
        return {EncodingCodeName(CheckEncoding(stream, 0)), std::string()};
    } catch (const std::ios_base::failure&) {
        return {std::string(), "read error"};
    }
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

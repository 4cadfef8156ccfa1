// detect FILE... on bytes alone: no Qt, so that labelon-cli answers it
// without loading Qt at all (see main.cpp).
#pragma once

#include <string>
#include <vector>

namespace labelon::cli {

struct DetectOutput {
    int exitCode = 0;
    std::string out; // "<code name>\t<file>\n" per file examined
    std::string err; // "labelon-cli: <file>: <reason>\n" per file that could not be
};

// The file names as the system gives them, bytes that need not be UTF-8.
DetectOutput DetectFiles(const std::vector<std::string>& files);

} // namespace labelon::cli

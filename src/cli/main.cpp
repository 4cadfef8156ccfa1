// labelon-cli's entry. Loading Qt costs a script more than telling the
// encoding of a small file does, so a plain detect runs here on bytes alone,
// without Qt; every other command runs in the Qt half (cli_main.cpp).
#include "cli/detect_files.h"
#include "cli/qt_half.h"
#include "platform/file_size_signal.h"

#include <cstdio>
#include <string_view>

namespace {

bool IsHelpOption(std::string_view argument)
{
    return argument == "--help" || argument == "-h";
}

// "detect FILE...", but not "detect --help", which the Qt half answers.
bool IsPlainDetect(int argc, char* argv[])
{
    if (argc < 3 || std::string_view(argv[1]) != "detect")
        return false;
    return !(argc == 3 && IsHelpOption(argv[2]));
}

void Write(std::FILE* stream, const std::string& text)
{
    std::fwrite(text.data(), 1, text.size(), stream);
}

} // namespace

int main(int argc, char* argv[])
{
    labelon::FailWritesPastFileSizeLimit();
    if (!IsPlainDetect(argc, argv))
        return labelon::cli::RunQtHalf(argc, argv);
    const labelon::cli::DetectOutput output
        = labelon::cli::DetectFiles(std::vector<std::string>(argv + 2, argv + argc));
    Write(stdout, output.out);
    Write(stderr, output.err);
    return output.exitCode;
}

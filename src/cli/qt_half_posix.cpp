// Loading the Qt half with the dynamic loader; the one file of labelon-cli
// that is POSIX (and Linux: /proc/self/exe) only.
#include "cli/qt_half.h"

#include <cstdio>
#include <dlfcn.h>
#include <filesystem>
#include <string>

#ifndef LABELON_CLI_QT_MODULE_DIR
#error "LABELON_CLI_QT_MODULE_DIR is set by the build (installed module, relative to the program)"
#endif

namespace labelon::cli {
namespace {

using Entry = int (*)(int, char**);

const char* const kModule = "labelon-cli-qt.so";
const char* const kEntry = "labelon_cli_main";

std::filesystem::path ProgramFolder()
{
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : program.parent_path();
}

} // namespace

int RunQtHalf(int argc, char* argv[])
{
    const std::filesystem::path folder = ProgramFolder();
    if (folder.empty()) {
        // Never a path relative to the current folder: that could load anyone's module.
        std::perror("labelon-cli: cannot find its own folder (/proc/self/exe)");
        return 1;
    }
    std::string problems;
    // Beside the program (a build folder, a portable copy), then where it is installed.
    for (const std::filesystem::path& module :
        {folder / kModule, folder / LABELON_CLI_QT_MODULE_DIR / kModule}) {
        void* handle = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle) {
            if (const auto entry = reinterpret_cast<Entry>(dlsym(handle, kEntry)))
                return entry(argc, argv);
        }
        problems += std::string(problems.empty() ? "" : "; ") + dlerror();
    }
    std::fprintf(stderr, "labelon-cli: cannot load its commands: %s\n", problems.c_str());
    return 1;
}

} // namespace labelon::cli

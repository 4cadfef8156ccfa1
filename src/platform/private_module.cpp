// POSIX (and Linux: /proc/self/exe) only.
#include "platform/private_module.h"

#include <dlfcn.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace labelon {
namespace {

std::filesystem::path ProgramFolder()
{
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : program.parent_path();
}

// Whether no other user can have put the module there or can change it:
// it and every folder above it belong to root or to this user, and none is
// writable by everyone (unless sticky, like /tmp, where others can add
// entries but not replace ours; the entry after it must still be ours). A
// copy of the program in a shared folder then never loads a module planted
// beside it or in a ../lib folder that someone else made.
bool NoOtherUserControlsPath(const std::filesystem::path& path)
{
    const uid_t me = ::geteuid();
    std::filesystem::path at;
    for (const std::filesystem::path& part : path) {
        at /= part;
        struct stat status { };
        if (::lstat(at.c_str(), &status) != 0)
            return false;
        if (status.st_uid != 0 && status.st_uid != me)
            return false;
        const bool everyoneWrites = (status.st_mode & S_IWOTH) != 0;
        const bool sticky = S_ISDIR(status.st_mode) && (status.st_mode & S_ISVTX) != 0;
        if (everyoneWrites && !sticky)
            return false;
    }
    return true;
}

// The way to the module as named and, through any links, to its file.
bool NoOtherUserControls(const std::filesystem::path& module)
{
    std::error_code error;
    const std::filesystem::path real = std::filesystem::canonical(module, error);
    return !error && NoOtherUserControlsPath(module.lexically_normal())
        && NoOtherUserControlsPath(real);
}

} // namespace

void* OpenPrivateModule(const char* fileName, const char* installedFolder, std::string& problems)
{
    const std::filesystem::path folder = ProgramFolder();
    if (folder.empty()) {
        // Never a path relative to the current folder: that could load anyone's module.
        problems = "cannot find the program's own folder (/proc/self/exe)";
        return nullptr;
    }
    problems.clear();
    // Beside the program (a build folder, a portable copy), then where it is installed.
    for (const std::filesystem::path& module :
        {folder / fileName, folder / installedFolder / fileName}) {
        const std::string separator = problems.empty() ? "" : "; ";
        if (!std::filesystem::exists(module)) {
            problems += separator + module.string() + ": no such file";
            continue;
        }
        if (!NoOtherUserControls(module)) {
            problems += separator + module.string()
                + ": other users can change a folder on its way; not loaded";
            continue;
        }
        if (void* handle = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL))
            return handle;
        problems += separator + dlerror();
    }
    return nullptr;
}

} // namespace labelon

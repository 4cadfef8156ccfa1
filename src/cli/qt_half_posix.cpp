// Loading the Qt half with the dynamic loader.
#include "cli/qt_half.h"

#include "platform/private_module.h"

#include <cstdio>
#include <dlfcn.h>
#include <string>

#ifndef LABELON_PRIVATE_MODULE_DIR
#error "LABELON_PRIVATE_MODULE_DIR is set by the build (installed modules, relative to the program)"
#endif

namespace labelon::cli {

int RunQtHalf(int argc, char* argv[])
{
    using Entry = int (*)(int, char**);
    std::string problems;
    if (void* module = OpenPrivateModule("labelon-cli-qt.so", LABELON_PRIVATE_MODULE_DIR, problems)) {
        // The cast is unchecked: labelon_cli_main must have exactly Entry's signature. The module
        // is never closed, as the running code lives in it.
        if (const auto entry = reinterpret_cast<Entry>(dlsym(module, "labelon_cli_main")))
            return entry(argc, argv);
        // dlerror forgets its message once read, so it is copied straight away.
        problems = dlerror();
    }
    std::fprintf(stderr, "labelon-cli: cannot load its commands: %s\n", problems.c_str());
    return 1;
}

} // namespace labelon::cli

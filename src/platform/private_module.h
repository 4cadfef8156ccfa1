// labelon's own modules (.so files opened with dlopen), found beside the
// program or in its installed private library folder, and only where no other
// user can change them.
#pragma once

#include <string>

namespace labelon {

// The module's handle (dlopen, RTLD_NOW | RTLD_LOCAL), or null with why in
// problems, one entry per place tried. installedFolder is relative to the
// program's own folder.
void* OpenPrivateModule(const char* fileName, const char* installedFolder, std::string& problems);

} // namespace labelon

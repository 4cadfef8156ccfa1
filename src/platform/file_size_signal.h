// Past the process's file size limit (ulimit -f) a write raises SIGXFSZ,
// whose default action kills the program halfway through writing, with its
// temporary file left behind and no word said. Ignored, the write fails with
// EFBIG instead, which every writer reports with its reason, keeping the old
// file as it was.
#pragma once

#include <csignal>

namespace labelon {

inline void FailWritesPastFileSizeLimit()
{
    std::signal(SIGXFSZ, SIG_IGN);
}

} // namespace labelon

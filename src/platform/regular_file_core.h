// Opening and reading a file that must be a regular file, without Qt and
// without ever waiting: the core under the Qt layer (regular_file.h) and
// under labelon-cli's detect, which answers without loading Qt.
//
// POSIX-only. So is the system side of whole_file.cpp and regular_file.cpp,
// which fall back on Qt elsewhere. The program's other platform-bound code:
// fontconfig in definition/installed_fonts, CUPS in print/cups_job, and the
// dynamic loading of labelon-cli's Qt half in cli/qt_half_posix.
#pragma once

#include <cstdint>
#include <string>

namespace labelon {

enum class RegularFileOutcome {
    Ok,
    Missing,    // nothing at the path (error is ENOENT)
    Folder,     // a folder (error is EISDIR)
    NotRegular, // a named pipe, a device or a socket: nothing with a size to read
    TooLarge,   // more bytes than the bound
    OpenFailed, // error says why (no access, a file where a folder should be, ...)
    ReadFailed, // opened, but a read failed; error says why
};

struct OpenedRegularFile {
    RegularFileOutcome outcome = RegularFileOutcome::OpenFailed;
    int error = 0;         // errno, 0 where none applies
    int fd = -1;           // when Ok: open for reading, blocking again; the caller closes it
    std::int64_t size = 0; // the size the system gives, which /proc files give as 0
};

// Opens with O_NONBLOCK, so that a named pipe without a writer or a terminal
// never keeps it waiting, and decides on the opened descriptor, so that
// nothing swapped in between a check and the open is read.
OpenedRegularFile OpenRegularFileDescriptor(const char* path);

struct RegularFileBytes {
    RegularFileOutcome outcome = RegularFileOutcome::OpenFailed;
    int error = 0;
    std::string bytes; // the whole file when Ok
};

// The whole file, read to its end whatever its size reads as, but never more
// than maxBytes + 1 bytes: a file with more (or grown past it) is TooLarge.
RegularFileBytes ReadRegularFileBytes(const char* path, std::int64_t maxBytes);

} // namespace labelon

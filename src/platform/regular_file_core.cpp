/*
 * Opens a path once, judges the open descriptor and reads it into memory up to a bound. The opener
 * hands over a descriptor only with Ok and has closed it otherwise, so the reader closes just what
 * it was given.
 */
#include "platform/regular_file_core.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace labelon {
namespace {

using Outcome = RegularFileOutcome;

OpenedRegularFile CannotOpen(int error)
{
    return {error == ENOENT ? Outcome::Missing : Outcome::OpenFailed, error, -1, 0};
}

// Reads to the end, at most maxBytes + 1 bytes.
RegularFileBytes ReadOpened(int fd, std::int64_t size, std::int64_t maxBytes)
{
    if (size > maxBytes)
        return {Outcome::TooLarge, 0, {}};
    // One byte more than the stated size, so that a file of that size leaves room for the read
    // that returns 0 at its end.
    std::string bytes(static_cast<std::size_t>(size) + 1, '\0');
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        const ssize_t got = ::read(fd, bytes.data() + filled, bytes.size() - filled);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return {Outcome::ReadFailed, errno, {}};
        if (got == 0)
            break;
        filled += static_cast<std::size_t>(got);
        // A full buffer means more than the stated size. With a stated size of 0 and maxBytes 10
        // it grows 1, 2, 4, 8, 11; once 11 bytes are filled it stays, the loop ends and the file
        // is TooLarge.
        if (filled == bytes.size() && static_cast<std::int64_t>(filled) <= maxBytes)
            bytes.resize(static_cast<std::size_t>(
                std::min<std::int64_t>(static_cast<std::int64_t>(bytes.size()) * 2, maxBytes + 1)));
    }
    if (static_cast<std::int64_t>(filled) > maxBytes)
        return {Outcome::TooLarge, 0, {}};
    bytes.resize(filled);
    return {Outcome::Ok, 0, std::move(bytes)};
}

} // namespace

OpenedRegularFile OpenRegularFileDescriptor(const char* path)
{
    // O_NOCTTY keeps a terminal opened by this path from becoming the process's controlling one.
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return CannotOpen(errno);
    struct stat status { };
    if (::fstat(fd, &status) != 0) {
        // Kept first, since close may change errno.
        const int error = errno;
        ::close(fd);
        return CannotOpen(error);
    }
    if (!S_ISREG(status.st_mode)) {
        ::close(fd);
        if (S_ISDIR(status.st_mode))
            return {Outcome::Folder, EISDIR, -1, 0};
        return {Outcome::NotRegular, 0, -1, 0};
    }
    // A regular file never blocks: plain reads from here on.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return {Outcome::Ok, 0, fd, static_cast<std::int64_t>(status.st_size)};
}

RegularFileBytes ReadRegularFileBytes(const char* path, std::int64_t maxBytes)
{
    const OpenedRegularFile opened = OpenRegularFileDescriptor(path);
    if (opened.outcome != Outcome::Ok)
        return {opened.outcome, opened.error, {}};
    RegularFileBytes read = ReadOpened(opened.fd, opened.size, maxBytes);
    ::close(opened.fd);
    return read;
}

} // namespace labelon

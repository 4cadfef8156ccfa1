#include "platform/file_lock.h"

#include "platform/file_name.h"

#include <QtGlobal>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#endif

namespace labelon {

#ifdef Q_OS_UNIX

namespace {

// The process the lock file names: each holder writes its own number there.
qint64 HolderIn(int fd)
{
    char text[32] = {};
    const ssize_t length = ::pread(fd, text, sizeof text - 1, 0);
    return length > 0 ? std::strtoll(text, nullptr, 10) : 0;
}

void NameHolder(int fd)
{
    const std::string pid = std::to_string(::getpid()) + '\n';
    if (::ftruncate(fd, 0) == 0 && ::pwrite(fd, pid.data(), pid.size(), 0) < 0) {
        // Only a help for the message of a waiting process; the lock holds without it.
    }
}

// Whether fd is still the lock file at name: a holder removes the file as it
// lets go, and a waiter that got the lock of a removed file must start over.
bool StillThere(int fd, const QByteArray& name)
{
    struct stat held {
    }, there {};
    return ::fstat(fd, &held) == 0 && ::stat(name.constData(), &there) == 0
        && held.st_ino == there.st_ino && held.st_dev == there.st_dev;
}

} // namespace

std::optional<LockTimeout> WithFileLock(
    const QString& path, const std::function<void()>& change, std::chrono::milliseconds wait)
{
    const QString lockPath = path + QStringLiteral(".lock");
    const QByteArray name = NativeFileName(lockPath);
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY, 0666);
        if (fd < 0) {
            change();
            return std::nullopt;
        }
        bool locked = false;
        while (!(locked = ::flock(fd, LOCK_EX | LOCK_NB) == 0)) {
            if (errno != EWOULDBLOCK && errno != EINTR)
                break; // a file system without locks: as before there were locks
            if (std::chrono::steady_clock::now() >= deadline) {
                const LockTimeout timeout {lockPath, HolderIn(fd)};
                ::close(fd);
                return timeout;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        if (locked && !StillThere(fd, name)) {
            ::close(fd);
            continue;
        }
        if (locked)
            NameHolder(fd);
        change();
        // Nothing left beside the file: removed while still held, then let go.
        if (locked)
            ::unlink(name.constData());
        ::close(fd);
        return std::nullopt;
    }
}

#else

std::optional<LockTimeout> WithFileLock(
    const QString&, const std::function<void()>& change, std::chrono::milliseconds)
{
    change();
    return std::nullopt;
}

#endif

} // namespace labelon

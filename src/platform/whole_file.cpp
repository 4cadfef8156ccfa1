#include "platform/whole_file.h"

#include "platform/file_name.h"

#include <QtGlobal>

#ifdef Q_OS_UNIX
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>
#else
#include <QFileInfo>
#include <QSaveFile>
#endif

namespace labelon {
namespace {

#ifdef Q_OS_UNIX

WriteOutcome OutcomeOf(int error, WriteOutcome otherwise)
{
    switch (error) {
    case EEXIST:
        return WriteOutcome::AlreadyExists;
    case EISDIR:
        return WriteOutcome::NotRegularFile;
    case EACCES:
    case EPERM:
        return WriteOutcome::NoPermission;
    case EROFS:
        return WriteOutcome::ReadOnly;
    case ENOSPC:
    case EDQUOT:
        return WriteOutcome::NoSpace;
    case EFBIG:
        return WriteOutcome::FileTooLarge;
    default:
        return otherwise;
    }
}

// The descriptor's errno so far, or 0: every write checked, a short write
// continued until the system says why it cannot go on.
int WriteAllUnsynced(int fd, const QByteArray& bytes)
{
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t written = ::write(fd, bytes.constData() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return errno;
        if (written == 0)
            return EIO;
        done += written;
    }
    return 0;
}

// As WriteAllUnsynced, then synced.
int WriteAll(int fd, const QByteArray& bytes)
{
    if (const int error = WriteAllUnsynced(fd, bytes); error != 0)
        return error;
    // A disk that fills up may only say so when the data reaches it.
    if (::fsync(fd) != 0 && errno != EINVAL && errno != EROFS)
        return errno;
    return 0;
}

// Writes, then closes; the errno of the first failure, or 0.
int WriteAndClose(int fd, const QByteArray& bytes)
{
    int error = WriteAll(fd, bytes);
    if (::close(fd) != 0 && error == 0 && errno != EINTR)
        error = errno;
    return error;
}

// The file a chain of symbolic links ends at, so that the file is replaced
// and the link stays; the path itself where it is no link.
std::string FinalTarget(std::string path)
{
    std::vector<char> buffer(PATH_MAX + 1);
    for (int depth = 0; depth < 40; ++depth) {
        const ssize_t length = ::readlink(path.c_str(), buffer.data(), buffer.size());
        if (length < 0 || static_cast<std::size_t>(length) >= buffer.size())
            return path;
        std::string target(buffer.data(), static_cast<std::size_t>(length));
        const std::size_t slash = path.rfind('/');
        if (target.front() != '/' && slash != std::string::npos)
            target = path.substr(0, slash + 1) + target;
        path = std::move(target);
    }
    return path;
}

struct Created {
    int fd = -1;
    int error = 0;
    std::string name;
};

// A new file beside target, with a name no other writer uses; made with the
// permissions a new file gets (the umask applies).
Created CreateBeside(const std::string& target)
{
    static std::atomic<unsigned> counter {0};
    const std::string stem = target + '.' + std::to_string(::getpid()) + '-';
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = stem + std::to_string(counter++) + ".new";
        const int fd
            = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
        if (fd >= 0)
            return {fd, 0, std::move(name)};
        if (errno != EEXIST)
            return {-1, errno, {}};
    }
    return {-1, EEXIST, {}};
}

WriteResult Failure(const QString& path, int error, WriteOutcome otherwise)
{
    return {OutcomeOf(error, otherwise), error, path};
}

WriteResult CreateNewFile(const QString& path, const std::string& name, const QByteArray& bytes)
{
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0)
        return Failure(path, errno, WriteOutcome::CannotCreate);
    if (const int error = WriteAndClose(fd, bytes); error != 0) {
        ::unlink(name.c_str()); // made by this call, so nobody else's
        return Failure(path, error, WriteOutcome::WriteFailed);
    }
    return {WriteOutcome::Written, 0, path};
}

// Gives the new file the old one's owner, group and extended attributes
// (user.* and the others the caller may set); false where one cannot be kept.
bool KeepIdentity(int fd, const std::string& old, const struct stat& oldStat)
{
    if ((oldStat.st_uid != ::geteuid() || oldStat.st_gid != ::getegid())
        && ::fchown(fd, oldStat.st_uid, oldStat.st_gid) != 0)
        return false;
    const ssize_t size = ::listxattr(old.c_str(), nullptr, 0);
    if (size <= 0)
        return true; // none, or a file system without them
    std::vector<char> names(static_cast<std::size_t>(size));
    const ssize_t listed = ::listxattr(old.c_str(), names.data(), names.size());
    for (ssize_t at = 0; at < listed;) {
        const char* name = names.data() + at;
        at += static_cast<ssize_t>(std::strlen(name)) + 1;
        const ssize_t length = ::getxattr(old.c_str(), name, nullptr, 0);
        if (length < 0)
            return false;
        std::vector<char> value(static_cast<std::size_t>(length));
        if (::getxattr(old.c_str(), name, value.data(), value.size()) != length
            || ::fsetxattr(fd, name, value.data(), value.size(), 0) != 0)
            return false;
    }
    return listed == size;
}

// Writes over the file itself: the way to keep a hard link, or an owner this
// process cannot give a new file. The room for the bytes is taken first, so
// that a full disk says so before an old byte changes.
WriteResult WriteInPlace(const QString& path, const std::string& target, const QByteArray& bytes)
{
    const int fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return Failure(path, errno, WriteOutcome::CannotCreate);
    struct stat old { };
    int error = ::fstat(fd, &old) == 0 ? 0 : errno;
    if (error == 0 && bytes.size() > old.st_size) {
        error = ::posix_fallocate(fd, 0, bytes.size());
        if (error == EOPNOTSUPP || error == EINVAL)
            error = 0; // a file system without it: write and see
        if (error != 0 && ::ftruncate(fd, old.st_size) != 0)
            error = errno;
    }
    if (error == 0) {
        error = WriteAllUnsynced(fd, bytes);
        if (error == 0 && ::ftruncate(fd, bytes.size()) != 0)
            error = errno;
    }
    if (error == 0 && ::fsync(fd) != 0 && errno != EINVAL && errno != EROFS)
        error = errno;
    if (::close(fd) != 0 && error == 0 && errno != EINTR)
        error = errno;
    if (error != 0)
        return Failure(path, error, WriteOutcome::WriteFailed);
    return {WriteOutcome::Written, 0, path};
}

WriteResult ReplaceFile(const QString& path, const std::string& name, const QByteArray& bytes)
{
    const std::string target = FinalTarget(name);
    struct stat old { };
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (exists && S_ISDIR(old.st_mode))
        return {WriteOutcome::NotRegularFile, EISDIR, path};
    if (exists && !S_ISREG(old.st_mode))
        return {WriteOutcome::NotRegularFile, 0, path};
    // A file its owner made read-only is not replaced behind its back.
    if (exists && ::access(target.c_str(), W_OK) != 0)
        return Failure(path, errno, WriteOutcome::CannotCreate);
    // A second name of the file would keep the old bytes after a rename.
    if (exists && old.st_nlink > 1)
        return WriteInPlace(path, target, bytes);

    const Created created = CreateBeside(target);
    if (created.fd < 0)
        return Failure(path, created.error, WriteOutcome::CannotCreate);
    if (exists) {
        ::fchmod(created.fd, old.st_mode & 07777); // the new file keeps the old one's permissions
        if (!KeepIdentity(created.fd, target, old)) {
            ::close(created.fd);
            ::unlink(created.name.c_str());
            return WriteInPlace(path, target, bytes);
        }
    }
    int error = WriteAndClose(created.fd, bytes);
    if (error == 0 && ::rename(created.name.c_str(), target.c_str()) != 0)
        error = errno;
    if (error != 0) {
        ::unlink(created.name.c_str());
        return Failure(path, error, WriteOutcome::WriteFailed);
    }
    return {WriteOutcome::Written, 0, path};
}

#else

// Without the system's errno: Qt's own kind of error stands in.
WriteResult Failure(const QString& path, const QFileDevice& file, WriteOutcome otherwise)
{
    const WriteOutcome outcome
        = file.error() == QFileDevice::PermissionsError ? WriteOutcome::NoPermission : otherwise;
    return {outcome, 0, path};
}

#endif

} // namespace

#ifdef Q_OS_UNIX

WriteResult WriteWholeFile(const QString& path, const QByteArray& bytes, WriteMode mode)
{
    const std::string name = NativeFileName(path).toStdString();
    if (mode == WriteMode::CreateNew)
        return CreateNewFile(path, name, bytes);
    return ReplaceFile(path, name, bytes);
}

#else

WriteResult WriteWholeFile(const QString& path, const QByteArray& bytes, WriteMode mode)
{
    if (mode == WriteMode::CreateNew && QFileInfo::exists(path))
        return {WriteOutcome::AlreadyExists, 0, path};
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return Failure(path, file, WriteOutcome::CannotCreate);
    // Qt 6.4 commits after a failed write: every write is checked and the
    // file given up by hand.
    for (qsizetype done = 0; done < bytes.size();) {
        const qint64 written = file.write(bytes.constData() + done, bytes.size() - done);
        if (written <= 0) {
            const WriteResult failed = Failure(path, file, WriteOutcome::WriteFailed);
            file.cancelWriting();
            return failed;
        }
        done += written;
    }
    if (!file.commit())
        return Failure(path, file, WriteOutcome::WriteFailed);
    return {WriteOutcome::Written, 0, path};
}

#endif

} // namespace labelon

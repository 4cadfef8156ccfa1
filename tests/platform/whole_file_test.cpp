/*
 * Checks that WriteWholeFile either puts all the new bytes in place or leaves the old file as it
 * was, and that its result names the reason. One test covers the kinds of target and both write
 * modes, one the identity of the file (hard links, mode, owner, attributes), and one runs writes
 * under faults. Each fault goes through mount, old file, arrange, write and clean-up in that
 * order. Where the system does not allow a check, it is reported on standard output as skipped and
 * the rest still runs.
 */
#include "platform/whole_file.h"

#include "file_size_limit.h"
#include "platform/file_error_text.h"
#include "qt_print.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace labelon {
namespace {

// The marker keeps a file that cannot be opened apart from an empty one, which gives an empty
// array.
QByteArray Contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Replaces whatever the file held. A failed ASSERT leaves only this helper, not the test that
// called it.
void Put(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Hidden is needed to see a leftover temporary file whose name starts with a dot, and System to
// list pipes and links that lead nowhere. The names come back sorted, so they can be compared with
// a fixed list.
QStringList Entries(const QString& folder)
{
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

const QByteArray kOld = "the old file, which must stay whole\n";

TEST(WriteWholeFile, WritesReplacesAndRefusesWhatIsNotAFile)
{
    QTemporaryDir folder;
    const auto at = [&](const char* name) { return folder.filePath(QString::fromUtf8(name)); };
    Put(at("old.txt"), kOld);
    Put(at("kept.txt"), kOld);
    // Mode 0600 is set here so that the check after the loop can tell whether the replacement kept
    // it.
    ASSERT_TRUE(QFile::setPermissions(at("old.txt"), QFile::ReadOwner | QFile::WriteOwner));
    ASSERT_TRUE(QFile::link(at("linked.txt"), at("link.txt")));
    Put(at("linked.txt"), kOld);
    // nowhere.txt is never made. CreateNew must refuse the link itself, and not follow it and
    // create the file it points to.
    ASSERT_TRUE(QFile::link(at("nowhere.txt"), at("dangling.txt")));
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("folder")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(at("pipe")).constData(), 0600), 0);
    const QByteArray fresh = "new bytes\n";

    struct Case {
        const char* name;
        QString path;
        WriteMode mode;
        WriteOutcome outcome;
        int error;
        QByteArray after; // the file's bytes afterwards
    };
    const Case cases[] = {
        {"a new file", at("new.txt"), WriteMode::Replace, WriteOutcome::Written, 0, fresh},
        {"replacing a file", at("old.txt"), WriteMode::Replace, WriteOutcome::Written, 0, fresh},
        {"through a link", at("link.txt"), WriteMode::Replace, WriteOutcome::Written, 0, fresh},
        {"a new file only", at("made.txt"), WriteMode::CreateNew, WriteOutcome::Written, 0, fresh},
        {"a new file only, where one is", at("kept.txt"), WriteMode::CreateNew,
            WriteOutcome::AlreadyExists, EEXIST, kOld},
        {"a new file only, where a link leads nowhere", at("dangling.txt"), WriteMode::CreateNew,
            WriteOutcome::AlreadyExists, EEXIST, "<unreadable>"},
        {"a folder", at("folder"), WriteMode::Replace, WriteOutcome::NotRegularFile, EISDIR,
            "<unreadable>"},
        {"a named pipe", at("pipe"), WriteMode::Replace, WriteOutcome::NotRegularFile, 0,
            "<unreadable>"},
        {"a missing folder", at("missing/new.txt"), WriteMode::Replace, WriteOutcome::CannotCreate,
            ENOENT, "<unreadable>"},
    };
    // The cases share one folder and clean nothing up, so the list of entries after the loop
    // covers what all of them left behind.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const WriteResult result = WriteWholeFile(c.path, fresh, c.mode);
        EXPECT_EQ(result.outcome, c.outcome);
        EXPECT_EQ(result.error, c.error);
        // The result carries the path as the caller gave it: for link.txt that is the link, not
        // linked.txt.
        EXPECT_EQ(result.path, c.path);
        // A folder or a pipe is not read (a pipe without a writer would wait).
        if (QFileInfo(c.path).isFile() || !QFileInfo(c.path).exists()) {
            // A dangling link and a path in a missing folder also get here, since exists() is
            // false for both; Contents then gives the marker that their rows expect.
            EXPECT_EQ(Contents(c.path), c.after);
        }
    }
    // The replaced file keeps its permissions, the link stays a link, the
    // pipe a pipe, and no temporary file is left.
    struct stat status { };
    ASSERT_EQ(::stat(QFile::encodeName(at("old.txt")).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    EXPECT_TRUE(QFileInfo(at("link.txt")).isSymLink());
    EXPECT_TRUE(QFileInfo(at("dangling.txt")).isSymLink());
    EXPECT_FALSE(QFileInfo(at("pipe")).isFile());
    // An exact list also shows what was not made: neither nowhere.txt nor the folder "missing" may
    // appear.
    EXPECT_EQ(Entries(folder.path()),
        QStringList({"dangling.txt", "folder", "kept.txt", "link.txt", "linked.txt", "made.txt",
            "new.txt", "old.txt", "pipe"}));
}

// The faults below need a file system of their own: a mount in a mount
// namespace of this process only, gone when it ends. Empty when there is one.
std::string MountNamespaceProblem()
{
    // The static runs the lambda on the first call only, so the process changes its namespace once
    // and later calls get the same answer, be it success or the first error.
    static const std::string problem = []() -> std::string {
        if (::unshare(CLONE_NEWNS) != 0)
            return std::string("no mount namespace of our own: ") + std::strerror(errno);
        // A new namespace starts with copies of the mounts, and shared ones would still pass
        // changes back to the system. Making them all private keeps the test's mounts inside this
        // process, so it must come before the first tmpfs.
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return std::string("mounts cannot be made private: ") + std::strerror(errno);
        return {};
    }();
    return problem;
}

// Returns the reason for a failure, or an empty string once the tmpfs covers the folder. Whatever
// the folder held before is hidden by it, so files for the test must be written afterwards.
std::string MountTmpfs(const QString& folder, const char* options)
{
    if (std::string problem = MountNamespaceProblem(); !problem.empty())
        return problem;
    if (::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, options) != 0)
        return std::string("cannot mount a tmpfs: ") + std::strerror(errno);
    return {};
}

// What a case expects of the write, as its arrangement found it possible.
struct Expected {
    WriteOutcome outcome;
    int error;
    // A non-empty reason makes the loop report the case and leave it out; outcome and error are
    // then not compared.
    std::string skipped; // why the case cannot run here, or empty
};

// Each fault may first put a file system of its own at the folder; then the
// old file is written, and the fault is set up and the write run under it.
struct Fault {
    const char* name;
    std::function<std::string(const QString& folder)> mount; // why it cannot, or empty
    // Runs once the old file exists, so it may make the folder unwritable, and returns what the
    // write must then report.
    std::function<Expected(const QString& folder)> arrange;
    std::function<WriteResult(const QString& path, const QByteArray& bytes)> write;
};

// For faults that need no file system of their own; the empty string means that nothing stands in
// the way.
std::string NoMount(const QString&)
{
    return {};
}

// WriteWholeFile takes a mode as well, and a default argument is not part of a function's type, so
// it cannot itself be stored as a two-argument std::function.
WriteResult PlainWrite(const QString& path, const QByteArray& bytes)
{
    return WriteWholeFile(path, bytes);
}

// A written file stays the file it was: its other names see the new bytes,
// and it keeps its permissions, its owner and its extended attributes.
TEST(WriteWholeFile, KeepsWhatTheFileIs)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("sheet.txt"));
    const QString other = folder.filePath(QStringLiteral("other name.txt"));
    const QByteArray native = QFile::encodeName(path);
    Put(path, "old\n");
    ASSERT_EQ(::link(native.constData(), QFile::encodeName(other).constData()), 0);
    // Set explicitly, because the mode a new file gets depends on the umask of the run.
    ASSERT_EQ(::chmod(native.constData(), 0640), 0);
    const bool root = ::geteuid() == 0;
    if (root) {
        // Only a privileged process may give a file away. Without root the owner would be the
        // running user in any case, and the check would prove nothing.
        ASSERT_EQ(::chown(native.constData(), 65534, 65534), 0);
    }
    // Not each file system takes user attributes, so a failure here only turns the attribute
    // checks off.
    const bool attributes = ::setxattr(native.constData(), "user.labelon", "kept", 4, 0) == 0;

    ASSERT_TRUE(WriteWholeFile(path, "new bytes\n").written());
    EXPECT_EQ(Contents(path), "new bytes\n");
    EXPECT_EQ(Contents(other), "new bytes\n") << "a hard link keeps seeing the file";
    struct stat after { };
    ASSERT_EQ(::stat(native.constData(), &after), 0);
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    // Two names for one file rule out a rename over the path: that would leave "other name.txt"
    // with the old bytes and this count at 1.
    EXPECT_EQ(after.st_nlink, 2u);
    if (root) {
        EXPECT_EQ(after.st_uid, 65534u);
        EXPECT_EQ(after.st_gid, 65534u);
    }
    if (attributes) {
        // Four bytes are stored without a closing zero; the zeroed array supplies it, so the value
        // can be compared as a string.
        char value[8] = {};
        EXPECT_EQ(::getxattr(native.constData(), "user.labelon", value, sizeof value), 4);
        EXPECT_STREQ(value, "kept");
    }

    // One name alone: replaced, still with the owner and the attribute.
    ASSERT_TRUE(QFile::remove(other));
    // With the second name gone the link count is 1, so a new file may take the old one's place.
    // Owner, mode and attribute then have to be carried over to it.
    ASSERT_TRUE(WriteWholeFile(path, "newer\n").written());
    EXPECT_EQ(Contents(path), "newer\n");
    ASSERT_EQ(::stat(native.constData(), &after), 0);
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    if (root) {
        EXPECT_EQ(after.st_uid, 65534u);
    }
    if (attributes) {
        char value[8] = {};
        EXPECT_EQ(::getxattr(native.constData(), "user.labelon", value, sizeof value), 4);
    }
    // The test still passes without these checks, so the output says which of them did not run.
    if (!root || !attributes) {
        std::cout << "SKIPPED: " << (root ? "" : "the owner (needs root) ")
                  << (attributes ? "" : "extended attributes (not on this file system)") << "\n";
    }
}

TEST(WriteWholeFile, FaultsLeaveTheOldFileWholeAndNameTheReason)
{
    // 1 MiB is 1048576 bytes, well over both the 4096-byte file limit and the 64k (65536-byte)
    // tmpfs, while the short old file fits within either.
    const QByteArray large(1 << 20, 'x');
    const Fault faults[] = {
        {"a size limit on files", NoMount,
            [](const QString&) {
                return Expected {WriteOutcome::FileTooLarge, EFBIG, {}};
            },
            [](const QString& path, const QByteArray& bytes) {
                // The limit has a name so that it lives until the write has returned; an unnamed
                // temporary would be gone before the next statement. It is set here and not in
                // arrange, so it covers the write alone.
                const FileSizeLimit limit(4096);
                return WriteWholeFile(path, bytes);
            }},
        {"a full disk", [](const QString& folder) { return MountTmpfs(folder, "size=64k"); },
            [](const QString&) {
                return Expected {WriteOutcome::NoSpace, ENOSPC, {}};
            },
            PlainWrite},
        {"a read-only folder",
            [](const QString& folder) {
                // The superuser writes into a folder of mode 0555 all the same:
                // a file system mounted read-only stops even it.
                return ::geteuid() == 0 ? MountTmpfs(folder, "size=1m") : std::string();
            },
            [](const QString& folder) {
                const QByteArray name = QFile::encodeName(folder);
                // Mode 0555 stops new entries in the folder, while sheet.txt keeps its own mode.
                // The loop sets the folder back to 0755 afterwards, so that its contents can be
                // removed.
                if (::geteuid() != 0) {
                    ::chmod(name.constData(), 0555);
                    return Expected {WriteOutcome::NoPermission, EACCES, {}};
                }
                // Remounts the tmpfs that the mount step put here. It cannot be read-only from the
                // start, because the old file has to be written into it first.
                if (::mount(nullptr, name.constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr)
                    != 0)
                    return Expected {WriteOutcome::ReadOnly, EROFS,
                        std::string("cannot make the tmpfs read-only: ") + std::strerror(errno)};
                return Expected {WriteOutcome::ReadOnly, EROFS, {}};
            },
            PlainWrite},
    };
    for (const Fault& fault : faults) {
        SCOPED_TRACE(fault.name);
        QTemporaryDir outer;
        // A folder inside the temporary one serves as mount point. It is unmounted at the end of
        // each round, before outer goes out of scope and removes the tree.
        const QString folder = outer.filePath(QStringLiteral("target"));
        const QByteArray folderName = QFile::encodeName(folder);
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString path = folder + QStringLiteral("/sheet.txt");
        // Written and 0 only fill the places until arrange gives the real expectation; what counts
        // here is the reason returned by mount.
        Expected expected {WriteOutcome::Written, 0, fault.mount(folder)};
        if (expected.skipped.empty()) {
            Put(path, kOld);
            expected = fault.arrange(folder);
        }
        // Catches a reason from either step: a mount that failed, or an arrangement that could not
        // be made after it.
        if (const std::string& skipped = expected.skipped; !skipped.empty()) {
            std::cout << "SKIPPED: " << fault.name << ": " << skipped << std::endl;
            ::umount2(folderName.constData(), MNT_DETACH);
            // Goes on to the next fault; GTEST_SKIP would return from the whole test and drop the
            // remaining ones.
            continue;
        }
        const WriteResult result = fault.write(path, large);
        EXPECT_EQ(result.outcome, expected.outcome);
        EXPECT_EQ(result.error, expected.error);
        EXPECT_EQ(Contents(path), kOld);
        // The old file must be the only entry, so a temporary file left by the failed write is an
        // error too.
        EXPECT_EQ(Entries(folder), QStringList {QStringLiteral("sheet.txt")});
        const QString english = WriteFailureInEnglish(result);
        // The expected text is built from the fault's own error number, so a message with the
        // right path but another reason fails.
        EXPECT_TRUE(english.contains(path + QStringLiteral(": ") + SystemErrorText(expected.error)))
            << english.toStdString();
        const QString japanese = WriteFailureInJapanese(result);
        EXPECT_TRUE(japanese.startsWith(path + QStringLiteral(" に書き込めません: ")));
        // The Japanese word for "system" must not appear in the message for any of these faults.
        EXPECT_FALSE(japanese.contains(QStringLiteral("システム"))) << japanese.toStdString();
        ::chmod(folderName.constData(), 0755);
        ::umount2(folderName.constData(), MNT_DETACH);
    }
}

} // namespace
} // namespace labelon

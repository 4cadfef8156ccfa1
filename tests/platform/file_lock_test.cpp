#include "platform/file_lock.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <unistd.h>

namespace labelon {
namespace {

using namespace std::chrono_literals;

// Another holder keeps the lock: the change waits its time, does not run,
// and the answer names the lock file and the process that holds it. Once
// the lock is free the change runs, and no lock file is left behind.
TEST(WithFileLock, WaitsForTheHolderAndLeavesNothingBehind)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("calibration.json"));
    const QByteArray lockName = QFile::encodeName(path + QStringLiteral(".lock"));
    const int held = ::open(lockName.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    const std::string holder = std::to_string(::getpid()) + "\n";
    ASSERT_EQ(::write(held, holder.data(), holder.size()), static_cast<ssize_t>(holder.size()));

    int runs = 0;
    const std::optional<LockTimeout> busy = WithFileLock(
        path, [&] { ++runs; }, 50ms);
    ASSERT_TRUE(busy.has_value());
    EXPECT_EQ(busy->lockPath, path + QStringLiteral(".lock"));
    EXPECT_EQ(busy->holder, ::getpid());
    EXPECT_EQ(runs, 0);

    ::unlink(lockName.constData()); // as a holder does when it lets go
    ::close(held);
    EXPECT_FALSE(WithFileLock(
        path, [&] { ++runs; }, 50ms)
                     .has_value());
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral(".lock")));
}

// Where no lock file can be made, the change still runs (its write says why
// it cannot write there).
TEST(WithFileLock, RunsWithoutALockWhereNoneCanBeMade)
{
    int runs = 0;
    EXPECT_FALSE(WithFileLock(
        QStringLiteral("/nonexistent-folder/x.txt"), [&] { ++runs; }, 50ms));
    EXPECT_EQ(runs, 1);
}

} // namespace
} // namespace labelon

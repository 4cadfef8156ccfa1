// An advisory lock taken on a lock file beside a file (its name and ".lock")
// while a read-modify-write of the file runs, so that two programs changing
// the same file at once never lose each other's change: labelon-cli's set and
// calibrate, and the window's writes of labelon.ini and calibration.json.
// POSIX-only (flock); elsewhere the change runs without a lock.
#pragma once

#include <QString>

#include <chrono>
#include <functional>
#include <optional>

namespace labelon {

// Another holder kept the lock for the whole wait.
struct LockTimeout {
    QString lockPath;
    qint64 holder = 0; // the process that holds it, 0 where it is not known
};

// Runs change while this process holds the lock of path, waiting up to wait
// for another holder to let go. Where no lock file can be made beside path
// (a folder that may not be written), change runs without one: its own write
// then says why it cannot write there.
std::optional<LockTimeout> WithFileLock(const QString& path, const std::function<void()>& change,
    std::chrono::milliseconds wait = std::chrono::seconds(10));

} // namespace labelon

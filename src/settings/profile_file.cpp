/*
 * Reads the settings file and changes entries in it through a read, edit and save cycle held under
 * one file lock. Reading turns every failure into empty bytes, while writing stops with a reason,
 * so that a file it could not read is not overwritten.
 */
#include "settings/profile_file.h"

#include "platform/file_error_text.h"
#include "platform/file_lock.h"
#include "platform/regular_file.h"
#include "platform/whole_file.h"

#include <QDir>
#include <QFileInfo>

namespace labelon {
namespace {

using Outcome = RegularFileOutcome;

// The bytes to edit, or why the file must not be replaced: a file that could
// not be read would lose what it holds.
struct Existing {
    QByteArray bytes;
    QString problem;
};

Existing ExistingProfile(const QString& path)
{
    const RegularFileRead read = ReadRegularFile(path, kMaxProfileBytes);
    switch (read.outcome) {
    case Outcome::Ok:
        return {read.bytes, {}};
    // A missing file is no problem: editing starts from empty bytes and the save creates it.
    case Outcome::Missing:
        return {{}, {}};
    case Outcome::Folder:
    case Outcome::NotRegular:
        return {{}, QStringLiteral("通常のファイルではありません")};
    case Outcome::TooLarge:
        return {{}, QStringLiteral("設定ファイルとしては大きすぎます")};
    case Outcome::OpenFailed:
    case Outcome::ReadFailed:
        break;
    }
    return {{}, SystemErrorText(read.error)};
}

QString SaveWhole(const QString& path, const QByteArray& bytes)
{
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return QStringLiteral("フォルダ %1 を作れません").arg(QFileInfo(path).absolutePath());
    const WriteResult result = WriteWholeFile(path, bytes);
    return result.written() ? QString() : WriteReasonInJapanese(result);
}

} // namespace

QByteArray ReadProfileFile(const QString& path)
{
    RegularFileRead read = ReadRegularFile(path, kMaxProfileBytes);
    return read.outcome == Outcome::Ok ? std::move(read.bytes) : QByteArray();
}

QString WriteProfileEntries(const QString& path, const std::vector<ProfileEntry>& entries)
{
    QString problem;
    const auto busy = WithFileLock(path, [&] {
        // Read inside the lock, so that the edit starts from what the previous holder of the lock
        // wrote.
        const Existing existing = ExistingProfile(path);
        if (!existing.problem.isEmpty()) {
            problem = existing.problem;
            return;
        }
        const ProfileEdit edit = WithProfileEntries(existing.bytes, entries);
        if (!edit.error.isEmpty())
            problem = edit.error;
        else if (edit.profile != existing.bytes || !QFileInfo::exists(path))
            problem = SaveWhole(path, edit.profile);
    });
    // A busy lock is reported in place of problem, naming the process that holds it.
    if (busy)
        return QStringLiteral("ほかのラベロン (プロセス %1) が書き込み中です").arg(busy->holder);
    return problem;
}

} // namespace labelon

#include "settings/profile_file.h"

#include "settings/regular_file.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace labelon {
namespace {

using Outcome = RegularFileRead::Outcome;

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
    case Outcome::Read:
        return {read.bytes, {}};
    case Outcome::Missing:
        return {{}, {}};
    case Outcome::NotRegular:
        return {{}, QStringLiteral("通常のファイルではありません")};
    case Outcome::TooLarge:
        return {{}, QStringLiteral("設定ファイルとしては大きすぎます")};
    case Outcome::Failed:
        break;
    }
    return {{}, read.reason};
}

QString SaveWhole(const QString& path, const QByteArray& bytes)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return QStringLiteral("フォルダ %1 を作れません").arg(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    if (file.write(bytes) != bytes.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return reason;
    }
    if (!file.commit())
        return file.errorString();
    return {};
}

} // namespace

QByteArray ReadProfileFile(const QString& path)
{
    RegularFileRead read = ReadRegularFile(path, kMaxProfileBytes);
    return read.outcome == Outcome::Read ? std::move(read.bytes) : QByteArray();
}

QString WriteProfileEntries(const QString& path, const std::vector<ProfileEntry>& entries)
{
    const Existing existing = ExistingProfile(path);
    if (!existing.problem.isEmpty())
        return existing.problem;
    const ProfileEdit edit = WithProfileEntries(existing.bytes, entries);
    if (!edit.error.isEmpty())
        return edit.error;
    if (edit.profile == existing.bytes && QFileInfo::exists(path))
        return {};
    return SaveWhole(path, edit.profile);
}

} // namespace labelon

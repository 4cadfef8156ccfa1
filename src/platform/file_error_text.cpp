/*
 * Turns the outcome and errno of a write into words. The English side prefers the system's
 * description whenever there is an errno; the Japanese side goes by the outcome first and uses the
 * errno to refine it, or as the last resort.
 */
#include "platform/file_error_text.h"

#include <cerrno>
#include <cstring>

namespace labelon {
namespace {

QString EnglishReason(const WriteResult& result)
{
    if (result.error != 0)
        return SystemErrorText(result.error);
    switch (result.outcome) {
    case WriteOutcome::NotRegularFile:
        return QStringLiteral("not a regular file");
    case WriteOutcome::NoPermission:
        return QStringLiteral("permission denied");
    default:
        return QStringLiteral("the system refused the write");
    }
}

} // namespace

QString SystemErrorText(int error)
{
    // The description comes in the locale's encoding, and a later strerror call may overwrite its
    // buffer, so it is copied into a QString at once.
    return QString::fromLocal8Bit(std::strerror(error));
}

QString WriteFailureInEnglish(const WriteResult& result)
{
    if (result.outcome == WriteOutcome::AlreadyExists)
        return QStringLiteral("%1 already exists; it is left as it is").arg(result.path);
    // Both texts go in through one arg call, so that a %2 within the path itself is not replaced.
    return QStringLiteral("cannot write %1: %2").arg(result.path, EnglishReason(result));
}

QString WriteFailureInJapanese(const WriteResult& result)
{
    return QStringLiteral("%1 に書き込めません: %2")
        .arg(result.path, WriteReasonInJapanese(result));
}

QString WriteReasonInJapanese(const WriteResult& result)
{
    switch (result.outcome) {
    case WriteOutcome::Written:
        return {};
    case WriteOutcome::AlreadyExists:
        return QStringLiteral("同じ名前のファイルがすでにあります");
    case WriteOutcome::NotRegularFile:
        // NotRegularFile covers folders too; the errno tells them apart.
        return result.error == EISDIR ? QStringLiteral("フォルダです")
                                      : QStringLiteral("通常のファイルではありません");
    case WriteOutcome::NoPermission:
        return QStringLiteral("書き込む権限がありません");
    case WriteOutcome::ReadOnly:
        return QStringLiteral("読み取り専用の場所です");
    case WriteOutcome::NoSpace:
        return QStringLiteral("ディスクの空きが足りません");
    case WriteOutcome::FileTooLarge:
        return QStringLiteral("ファイルの大きさの上限を超えます");
    case WriteOutcome::CannotCreate:
        // Either errno means that a part of the way to the file is missing or is not a folder.
        // Other errnos leave the switch for the general text below.
        if (result.error == ENOENT || result.error == ENOTDIR)
            return QStringLiteral("保存先のフォルダがありません");
        break;
    case WriteOutcome::WriteFailed:
        break;
    }
    // Rare reasons: the system's own words, so that they can be looked up.
    if (result.error != 0)
        return QStringLiteral("システムのエラー (%1)").arg(SystemErrorText(result.error));
    return QStringLiteral("システムが書き込みを拒否しました");
}

} // namespace labelon

/*
 * Builds the Japanese text for a PrintProblem: a switch picks the sentences by the problem's kind
 * and fills in the fields that this kind uses. Small helpers before it hold the wording that
 * several cases share, namely the quoting and the advice on a bad calibration file. The two
 * out-of-range kinds have a builder of their own, because their text also depends on whether the
 * values came from a file. No state is kept between calls.
 */
#include "app/print_problem_messages.h"

#include "platform/file_error_text.h"
#include "print/calibration.h"

namespace labelon {
namespace {

// What another program or the system said, quoted so that it reads as theirs.
QString Quoted(const QString& words)
{
    return QStringLiteral("「%1」").arg(words);
}

// A broken or foreign calibration file is left alone, so the way out is the user's.
QString MendCalibrationFile(const QString& path)
{
    // Begins a sentence of its own with the path, so callers append it after a finished sentence
    // and pass the same path to both.
    return QStringLiteral("%1 を直すか別の名前に変えてから、位置調整をやり直してください。")
        .arg(path);
}

QString RangeMessage(const PrintProblem& problem)
{
    // Any kind other than OffsetOutOfRange is worded as a scale, so a new kind sent here needs its
    // own branch. An offset of 12 and 3 starts with "ずれ 12, 3 mm"; the same numbers as a scale
    // start with "倍率 12, 3 %".
    const bool offset = problem.kind == PrintProblemKind::OffsetOutOfRange;
    const QString values = offset
        ? QStringLiteral("ずれ %1, %2 mm が範囲 (-%3〜%3 mm) を超えています。")
              .arg(problem.x)
              .arg(problem.y)
              .arg(kMaxOffsetMm)
        : QStringLiteral("倍率 %1, %2 % が範囲 (%3〜%4 %) を外れています。")
              .arg(problem.x)
              .arg(problem.y)
              .arg(kMinScalePercent)
              .arg(kMaxScalePercent);
    // Without a path there is no file to name, so the user is only asked for values within the
    // range. With a path, the text names the file and the printer and sends the user back to the
    // calibration.
    if (problem.path.isEmpty())
        return values + QStringLiteral("範囲内の値にしてください。");
    // The path and the printer are filled in before the values are appended, so a percent sign in
    // the values is never taken for a place marker.
    return QStringLiteral("%1 にあるプリンタ%2の位置調整の")
               .arg(problem.path, Quoted(problem.printer))
        + values + QStringLiteral("位置調整でやり直してください。");
}

} // namespace

QString PrintProblemMessage(const PrintProblem& problem)
{
    switch (problem.kind) {
    case PrintProblemKind::CalibrationUnreadable:
        // Both texts go into a single arg call, which replaces the markers together. In chained
        // calls, a path that itself contains "%2" would have that part replaced by the detail.
        return QStringLiteral("位置調整のファイル %1 を読めませんでした (%2)。"
                              "ファイルの読み取りの権限を確かめてください。")
            .arg(problem.path, Quoted(problem.detail));
    case PrintProblemKind::CalibrationTooLarge:
        return QStringLiteral("%1 は大きすぎて、位置調整のファイルではありません。")
                   .arg(problem.path)
            + MendCalibrationFile(problem.path);
    case PrintProblemKind::CalibrationNotJson:
        return QStringLiteral("位置調整のファイル %1 が壊れています (%2)。")
                   .arg(problem.path, Quoted(problem.detail))
            + MendCalibrationFile(problem.path);
    case PrintProblemKind::CalibrationNotCalibrations:
        return QStringLiteral("%1 は位置調整のファイルの形をしていません。").arg(problem.path)
            + MendCalibrationFile(problem.path);
    case PrintProblemKind::CalibrationMalformed:
        return QStringLiteral("%1 にあるプリンタ%2の位置調整が壊れています。")
                   .arg(problem.path, Quoted(problem.printer))
            + MendCalibrationFile(problem.path);
    case PrintProblemKind::CalibrationFolderNotMade:
        return QStringLiteral(
            "位置調整を保存するフォルダを作れませんでした (%1)。"
            "同じ名前のファイルがないか、書き込みの権限があるかを確かめてください。")
            .arg(problem.path);
    case PrintProblemKind::CalibrationNotWritten:
        // The reason comes from the write result here, not from the detail field that the
        // unreadable and broken file cases quote.
        return QStringLiteral("位置調整を %1 に保存できませんでした (%2)。"
                              "ディスクの空きと書き込みの権限を確かめてください。")
            .arg(problem.path, WriteReasonInJapanese(problem.write));
    case PrintProblemKind::CalibrationBusy:
        return QStringLiteral("ほかのプログラムが %1 を書き換えているため、位置調整を保存しません"
                              "でした。終わるのを待ってから、もう一度保存してください。")
            .arg(problem.path);
    case PrintProblemKind::OffsetOutOfRange:
    case PrintProblemKind::ScaleOutOfRange:
        return RangeMessage(problem);
    case PrintProblemKind::SchedulerUnreachable:
        return QStringLiteral(
            "印刷サービス (CUPS) が動いていません (接続先 %1 から応答がありません)。"
            "印刷サービスを起動してから、もう一度印刷してください。")
            .arg(Quoted(problem.server));
    case PrintProblemKind::PrinterNotFound:
        return QStringLiteral("プリンタ%1が見つかりません。"
                              "印刷ダイアログでプリンタを選び直してください。")
            .arg(Quoted(problem.printer));
    case PrintProblemKind::PrinterRefused:
        return QStringLiteral(
            "プリンタ%1への印刷を印刷サービス (CUPS) が受け付けませんでした (%2)。"
            "プリンタの設定と状態を確かめてください。")
            .arg(Quoted(problem.printer), Quoted(problem.detail));
    case PrintProblemKind::NoDefaultPrinter:
        return QStringLiteral("既定のプリンタがありません。プリンタを選んでください。");
    case PrintProblemKind::JobStateUnknown:
        return QStringLiteral("印刷サービス (CUPS) がジョブの状態を答えませんでした。"
                              "プリンタの状態を確かめてください。");
    case PrintProblemKind::PaperSizeNotTaken:
        return QStringLiteral("プリンタ%1は %2 × %3 mm の用紙に対応していません "
                              "(その大きさの用紙も、それが入るユーザー定義サイズもありません)。"
                              "この用紙に対応したプリンタを選ぶか、プリンタの用紙の設定を"
                              "確かめてください。")
            .arg(Quoted(problem.printer))
            .arg(problem.x)
            .arg(problem.y);
    case PrintProblemKind::CopiesNotMade:
        // An empty detail drops the brackets altogether, since they would otherwise hold an empty
        // pair of quotation marks. The outer parentheses are needed because + binds more tightly
        // than ?:, and without them the advice would join only the second sentence.
        return (problem.detail.isEmpty()
                       ? QStringLiteral("印刷する部数のページを作れませんでした。")
                       : QStringLiteral("印刷する部数のページを作れませんでした (%1)。")
                             .arg(Quoted(problem.detail)))
            + QStringLiteral("部数を減らして、もう一度印刷してください。");
    case PrintProblemKind::PrintingModuleNotLoaded:
        // The details name the module's file.
        return QStringLiteral("印刷に使う部品を読み込めませんでした (%1)。"
                              "ラベロンを入れ直してください。")
            .arg(Quoted(problem.detail));
    }
    // Reached only by a kind that has no case above. The switch has no default label, so a
    // compiler that checks switches over enums can still warn about a missing kind.
    return QStringLiteral("印刷できませんでした。");
}

} // namespace labelon

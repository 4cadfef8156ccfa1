/*
 * Turns a sheet document into a PDF, writes it to the printer's output file or submits it to the
 * print queue, and words the outcome for the status bar. PrintFromWindow settles calibration, page
 * size and job options first, so an unreadable calibration or refused media returns before a page
 * is drawn. The callbacks that move the progress bar also carry the user's cancel back to the
 * drawing and sending steps. A submitted job comes back as a SentJob, which FollowJob then polls
 * by its id.
 */
#include "app/window_printing.h"

#include "app/print_problem_messages.h"
#include "definition/paper_unit.h"
#include "platform/file_error_text.h"
#include "platform/whole_file.h"
#include "print/calibration_store.h"
#include "render/sheet_printer.h"

#include <QFileInfo>
#include <QPrinter>
#include <QProgressDialog>
#include <QTimer>

namespace labelon {
namespace {

// Drawing and copying the pages fill the first half of the bar, sending the second.
constexpr int kBarSteps = 1000;

// Only a definite duplex choice becomes a "sides" option. DuplexAuto adds none, which leaves the
// choice to the queue.
QList<QPair<QByteArray, QByteArray>> JobOptions(const QPrinter& printer)
{
    switch (printer.duplex()) {
    case QPrinter::DuplexLongSide:
        return {{"sides", "two-sided-long-edge"}};
    case QPrinter::DuplexShortSide:
        return {{"sides", "two-sided-short-edge"}};
    case QPrinter::DuplexNone:
        return {{"sides", "one-sided"}};
    case QPrinter::DuplexAuto:
        break;
    }
    return {};
}

// A page of exactly the paper's size: a near standard size would move the sheet's edge.
QPageSize PageOfSizeMm(QSizeF mm)
{
    return QPageSize(mm, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
}

QString WriteFile(const QString& path, const QByteArray& pdf)
{
    const WriteResult result = WriteWholeFile(path, pdf);
    return result.written() ? QString() : WriteFailureInJapanese(result);
}

WindowPrintOutcome Failed(const QString& problem)
{
    return {QStringLiteral("印刷できませんでした"), problem};
}

WindowPrintOutcome Failed(const PrintProblem& problem)
{
    return Failed(PrintProblemMessage(problem));
}

WindowPrintOutcome Cancelled()
{
    return {JobStoppedText(), {}};
}

} // namespace

WindowPrintOutcome PrintFromWindow(QWidget* parent, const QPrinter& printer, SheetDocument document,
    const std::optional<Calibration>& useCalibration, int progressDelayMs)
{
    const QString name = printer.printerName();
    const QString file = printer.outputFileName();
    // A given calibration wins over the stored one. Output to a file without one skips the store,
    // so document.calibration keeps what the caller put there.
    if (useCalibration) {
        document.calibration = *useCalibration;
    } else if (file.isEmpty()) {
        const StoredCalibration stored = ReadCalibration(CalibrationFilePath(), name);
        if (stored.problem)
            return Failed(*stored.problem);
        document.calibration = stored.calibration;
    }
    QPageLayout paper = printer.pageLayout();
    paper.setMargins(QMarginsF());
    QList<QPair<QByteArray, QByteArray>> options = JobOptions(printer);
    // With a unit, the job is pages of the paper's own size on media of that
    // size, asked of the queue before anything is drawn or sent.
    if (const std::optional<QSizeF> realMm = PaperSizeMm(document.definition.paper)) {
        paper = QPageLayout(PageOfSizeMm(*realMm), QPageLayout::Portrait, QMarginsF());
        // A file has no queue to ask, so media is looked up and named only for a real print.
        if (file.isEmpty()) {
            const PaperMedia media = MediaForPaperOn(name, *realMm);
            if (media.problem)
                return Failed(*media.problem);
            options.append({"media", media.media});
        }
    }
    document.paper = paper;

    QProgressDialog progress(
        QStringLiteral("印刷しています…"), QStringLiteral("キャンセル"), 0, kBarSteps, parent);
    progress.setWindowTitle(QStringLiteral("印刷"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(progressDelayMs);
    // With auto reset on, QProgressDialog would reset itself when the bar reaches kBarSteps, and a
    // reset clears the wasCanceled() flag that the checks below read.
    progress.setAutoReset(false);
    progress.setValue(0);

    const PdfResult made = MakeSheetPdf(document, [&](int done, int total) {
        // With done = 3 of total = 4 this sets 500 * 3 / 4 = 375; a total of 0 is divided as 1. On
        // a modal dialog setValue also processes events, so a click on the cancel button gets
        // through while the drawing goes on.
        progress.setValue(kBarSteps / 2 * done / std::max(total, 1));
        return !progress.wasCanceled();
    });
    // Tested before the result's problems, so that a cancel wins over whatever the stopped drawing
    // reports and opens no error box.
    if (progress.wasCanceled())
        return Cancelled();
    if (made.copiesProblem)
        return Failed(*made.copiesProblem);
    if (!made.problem.isEmpty())
        return Failed(made.problem);
    const int pages = static_cast<int>(PageCount(document));

    if (!file.isEmpty()) {
        if (const QString problem = WriteFile(file, made.pdf); !problem.isEmpty())
            return Failed(problem);
        return {QStringLiteral("%1 ページを %2 に書き出しました").arg(pages).arg(file), {}};
    }
    const SubmitResult submitted
        = SubmitPdf({name, document.title, made.pdf, options}, [&](qint64 sent, qint64 total) {
              // Starts from the middle of the bar: 300 sent of 1200 gives 500 + 500 * 300 / 1200 =
              // 625. The product is computed in qint64, so a large job does not overflow an int.
              progress.setValue(static_cast<int>(
                  kBarSteps / 2 + kBarSteps / 2 * sent / std::max<qint64>(total, 1)));
              return !progress.wasCanceled();
          });
    if (submitted.cancelled)
        return Cancelled();
    if (submitted.problem)
        return Failed(*submitted.problem);
    const SentJob job {submitted.jobId, name, pages};
    return {SentJobStatus(job, {}), {}, job};
}

std::optional<QPageSize> ShowPaperSize(QPrinter& printer, const TLabelPaper& paper)
{
    const std::optional<QSizeF> realMm = PaperSizeMm(paper);
    if (!realMm)
        return std::nullopt;
    // Read before setPageSize replaces it, as the caller needs it to restore the printer.
    const QPageSize before = printer.pageLayout().pageSize();
    printer.setPageSize(PageOfSizeMm(*realMm));
    return before;
}

QString PrintDialogCaption(const TLabelPaper& paper)
{
    const std::optional<QSizeF> realMm = PaperSizeMm(paper);
    if (!realMm)
        return QStringLiteral("印刷");
    // Seven significant digits without trailing zeros: 210 shows as "210" and 25.4 as "25.4".
    return QStringLiteral("印刷 (用紙 %1 × %2 mm)")
        .arg(QString::number(realMm->width(), 'g', 7), QString::number(realMm->height(), 'g', 7));
}

QString NothingToPrintMessage(const TLabelPaper& paper, const SheetSelection& selection)
{
    // The paper's own reason goes ahead of a blank sheet, so when both apply only this one is
    // shown.
    if (QString reason = UnprintablePaperReason(paper); !reason.isEmpty())
        return reason;
    const std::optional<BlankSheet> blank = WhyBlank(paper, selection);
    if (!blank)
        return {};
    if (*blank == BlankSheet::NoLabelOnPaper)
        return QStringLiteral(
            "用紙にラベルが 1 枚もないため、印刷しません (columns = %1, rows = %2)。"
            "編集で列数と行数を 1 以上にしてください。")
            .arg(paper.columns)
            .arg(paper.rows);
    return QStringLiteral("印刷するラベルが選ばれていないため、印刷しません。"
                          "オプションか画面で、印刷するラベルを選んでください。");
}

Message IgnoredDateQuestion()
{
    return {QStringLiteral("[Date] の値が無効で無視したため、日付は印刷されません。\n"
                           "日付なしで印刷しますか？"),
        QStringLiteral("印刷確認"), MessageIcon::Warning};
}

Message PastDateQuestion(QDate printDate)
{
    return {QStringLiteral("印刷日 %1 は今日より前の日付です。\n"
                           "この日付で印刷しますか？")
                .arg(printDate.toString(QStringLiteral("yyyy/MM/dd"))),
        QStringLiteral("印刷確認"), MessageIcon::Warning};
}

// The tests run in order of precedence: a failed query hides all else, then a job without an end
// is either stopped or sent, then the kind of end decides. PrintFromWindow and FollowJob pass an
// empty outcome for a job just sent.
QString SentJobStatus(const SentJob& job, const JobOutcome& now)
{
    // Carries its own leading space and brackets, so that the marker leaves no trace when there is
    // no detail.
    const QString reasons
        = now.detail.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(now.detail);
    if (now.problem)
        return QStringLiteral("ジョブ %1 の状態を印刷サービスに確かめられませんでした").arg(job.id);
    if (!now.end) {
        if (now.stopped)
            return QStringLiteral("ジョブ %1 は %2 で止まっています%3")
                .arg(job.id)
                .arg(job.printer, reasons);
        return QStringLiteral("%1 ページを %2 に送りました (ジョブ %3)")
            .arg(job.pages)
            .arg(job.printer)
            .arg(job.id);
    }
    switch (*now.end) {
    case JobEnd::Completed:
        break;
    case JobEnd::Aborted:
        return QStringLiteral("ジョブ %1 は %2 で止まり、印刷されませんでした%3")
            .arg(job.id)
            .arg(job.printer, reasons);
    case JobEnd::Cancelled:
        return QStringLiteral("ジョブ %1 は %2 で取り消されました%3")
            .arg(job.id)
            .arg(job.printer, reasons);
    }
    return QStringLiteral("%1 ページを %2 で印刷しました (ジョブ %3)")
        .arg(job.pages)
        .arg(job.printer)
        .arg(job.id);
}

QTimer* FollowJob(
    QObject* owner, const SentJob& job, std::function<void(const QString&)> show, int pollMs)
{
    auto* timer = new QTimer(owner);
    timer->setInterval(pollMs);
    // The captures are copies, so job and show need not outlive this call. shown starts as the
    // text PrintFromWindow already returned, so show is called only when a poll gives different
    // words; the lambda is mutable to remember the last text between polls.
    QObject::connect(timer, &QTimer::timeout, timer,
        [timer, job, show = std::move(show), shown = SentJobStatus(job, {})]() mutable {
            const JobOutcome now = CheckJob(job.id);
            if (QString status = SentJobStatus(job, now); status != shown) {
                shown = status;
                show(status);
            }
            if (now.end || now.problem) {
                // The final status has been shown by now. The timer is deleted later, not at once,
                // because this lambda is still running from its signal.
                timer->stop();
                timer->deleteLater();
            }
        });
    timer->start();
    return timer;
}

} // namespace labelon

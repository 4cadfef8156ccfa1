#include "app/window_printing.h"

#include "app/print_problem_messages.h"
#include "platform/file_error_text.h"
#include "platform/whole_file.h"
#include "print/calibration_store.h"
#include "print/cups_job.h"

#include <QFileInfo>
#include <QPrinter>
#include <QProgressDialog>

namespace labelon {
namespace {

// Drawing and copying the pages fill the first half of the bar, sending the second.
constexpr int kBarSteps = 1000;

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
    document.paper = paper;

    QProgressDialog progress(
        QStringLiteral("印刷しています…"), QStringLiteral("キャンセル"), 0, kBarSteps, parent);
    progress.setWindowTitle(QStringLiteral("印刷"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(progressDelayMs);
    progress.setAutoReset(false);
    progress.setValue(0);

    const PdfResult made = MakeSheetPdf(document, [&](int done, int total) {
        progress.setValue(kBarSteps / 2 * done / std::max(total, 1));
        return !progress.wasCanceled();
    });
    if (progress.wasCanceled())
        return Cancelled();
    if (made.copiesProblem)
        return Failed(*made.copiesProblem);
    if (!made.problem.isEmpty())
        return Failed(made.problem);
    const int pages = std::max(document.copies, 1);

    if (!file.isEmpty()) {
        if (const QString problem = WriteFile(file, made.pdf); !problem.isEmpty())
            return Failed(problem);
        return {QStringLiteral("%1 ページを %2 に書き出しました").arg(pages).arg(file), {}};
    }
    const SubmitResult submitted = SubmitPdf(
        {name, document.title, made.pdf, JobOptions(printer)}, [&](qint64 sent, qint64 total) {
            progress.setValue(static_cast<int>(
                kBarSteps / 2 + kBarSteps / 2 * sent / std::max<qint64>(total, 1)));
            return !progress.wasCanceled();
        });
    if (submitted.cancelled)
        return Cancelled();
    if (submitted.problem)
        return Failed(*submitted.problem);
    return {QStringLiteral("%1 ページを %2 に送りました (ジョブ %3)")
                .arg(pages)
                .arg(name)
                .arg(submitted.jobId),
        {}};
}

} // namespace labelon

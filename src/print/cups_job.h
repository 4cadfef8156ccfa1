// A print job handed to the CUPS scheduler: the document is sent whole, and
// the scheduler's answer (the job's number, or why it refused) is kept.
#pragma once

#include "print/print_problem.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QSizeF>
#include <QString>
#include <functional>
#include <optional>

namespace labelon {

// Called while the document is being sent: bytes sent so far and in all.
// Returning false stops the job, which is then cancelled.
using SendProgress = std::function<bool(qint64 sent, qint64 total)>;

struct CupsJob {
    QString printer;
    QString title;
    QByteArray pdf;
    // IPP attributes such as {"sides", "two-sided-long-edge"}.
    QList<QPair<QByteArray, QByteArray>> options;
};

struct SubmitResult {
    int jobId = 0; // 0 when no job was made or it was cancelled
    bool cancelled = false;
    std::optional<PrintProblem> problem; // why it failed
};

// Creates the job, sends the document and reads the answer. The printer is
// asked for one copy: the document carries every copy as a page of its own.
SubmitResult SubmitPdf(const CupsJob& job, const SendProgress& progress = {});

// The name of the default printer, or nothing when there is none (or no
// scheduler answers); why is then in problem.
std::optional<QString> DefaultPrinterName(PrintProblem& problem);

struct PaperMedia {
    QByteArray media; // the value of the job's media option
    std::optional<PrintProblem> problem;
};

// Asks the printer's queue which media it takes and chooses the one for
// paper of that size (see MediaForPaper). A queue that cannot take the
// size is a PaperSizeNotTaken problem, found before any job is made.
PaperMedia MediaForPaperOn(const QString& printer, QSizeF paperMm);

enum class JobEnd { Completed, Aborted, Cancelled };

struct JobOutcome {
    std::optional<JobEnd> end;           // none while queued, or if the scheduler was not reached
    bool stopped = false;                // queued but held, or its printer stopped
    QString detail;                      // the job's state reasons, as the scheduler names them
    std::optional<PrintProblem> problem; // why the scheduler could not be asked
};

// Asks the scheduler once how the job stands.
JobOutcome CheckJob(int jobId);

// Waits until the job is completed, aborted or cancelled, asking the
// scheduler every pollMs milliseconds.
JobOutcome WaitForJob(int jobId, int pollMs = 250);

} // namespace labelon

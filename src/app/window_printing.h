// Printing from the window: the document of a job goes to the printer of the
// print dialog (or to its file) with the printer's calibration, behind a
// progress dialog that appears when the job takes longer than half a second.
#pragma once

#include "definition/message.h"
#include "print/cups_job.h"
#include "print/sheet_document.h"
#include "render/sheet_selection.h"

#include <QDate>
#include <QPageSize>
#include <QString>
#include <functional>
#include <optional>

class QObject;
class QPrinter;
class QTimer;
class QWidget;

namespace labelon {

// A job handed to the scheduler, as the status bar names it.
struct SentJob {
    int id = 0; // 0: nothing went to a scheduler
    QString printer;
    int pages = 0;
};

struct WindowPrintOutcome {
    QString status;  // for the status bar: pages sent, or cancelled, or failed
    QString problem; // for an error box; empty when there is nothing to show
    SentJob job = {}; // the job to follow, when one was sent (initialised: most outcomes have none)
};

// Why printing this sheet would send nothing but blank pages (paper that
// cannot be printed, no label on it, or none chosen); empty when some label
// is printed.
QString NothingToPrintMessage(const TLabelPaper& paper, const SheetSelection& selection);

// Asked before printing a sheet whose date section was ignored when it was
// loaded: the labels would come out without their date. Yes prints.
Message IgnoredDateQuestion();

// Asked before printing when [Date]'s date is before today: a past date on
// a label is seldom meant. Yes prints.
Message PastDateQuestion(QDate printDate);

// The status bar's words for a sent job as it now stands: queued, stopped,
// or how it ended.
QString SentJobStatus(const SentJob& job, const JobOutcome& now);

inline constexpr int kJobPollMs = 1000;

// Asks the scheduler every pollMs how the job stands, from the event loop
// (the window goes on meanwhile), and shows each change of its status until
// it has ended or the scheduler cannot be asked. Deleting the returned
// timer, or its owner, stops the following.
QTimer* FollowJob(QObject* owner, const SentJob& job, std::function<void(const QString&)> show,
    int pollMs = kJobPollMs);

// The print dialog opens on the paper's own size when the definition names
// a unit: returns the printer's size before, to put back once the dialog has
// closed (a sheet without a unit prints on the printer's own size). None,
// and the printer left as it is, without a unit.
std::optional<QPageSize> ShowPaperSize(QPrinter& printer, const TLabelPaper& paper);

// The print dialog's caption: with a unit, it names the size every page
// will have, as Qt's page settings of a CUPS queue show the queue's own
// default size instead.
QString PrintDialogCaption(const TLabelPaper& paper);

inline constexpr int kProgressDelayMs = 500;

// The calibration comes from the printer's stored one unless useCalibration
// is given (the calibration dialog's test print of values not yet stored).
// A definition with a unit prints pages of its paper's size, and the
// printer's queue is asked for media of that size; a queue that cannot take
// it is the problem, and nothing is sent.
// The progress dialog appears once the job has taken progressDelayMs.
WindowPrintOutcome PrintFromWindow(QWidget* parent, const QPrinter& printer, SheetDocument document,
    const std::optional<Calibration>& useCalibration = std::nullopt,
    int progressDelayMs = kProgressDelayMs);

} // namespace labelon

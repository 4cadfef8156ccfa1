// Printing from the window: the document of a job goes to the printer of the
// print dialog (or to its file) with the printer's calibration, behind a
// progress dialog that appears when the job takes longer than half a second.
#pragma once

#include "print/sheet_document.h"

#include <QString>

class QPrinter;
class QWidget;

namespace labelon {

struct WindowPrintOutcome {
    QString status;  // for the status bar: pages sent, or cancelled, or failed
    QString problem; // for an error box; empty when there is nothing to show
};

inline constexpr int kProgressDelayMs = 500;

// The calibration comes from the printer's stored one unless useCalibration
// is given (the calibration dialog's test print of values not yet stored).
// The progress dialog appears once the job has taken progressDelayMs.
WindowPrintOutcome PrintFromWindow(QWidget* parent, const QPrinter& printer, SheetDocument document,
    const std::optional<Calibration>& useCalibration = std::nullopt,
    int progressDelayMs = kProgressDelayMs);

} // namespace labelon

// 位置調整 from the window: the stored calibration of the printer chosen
// last is shown in the calibration dialog, and kept when the user accepts.
#pragma once

#include "definition/label_definition.h"
#include "print/calibration.h"

#include <QString>
#include <functional>

class QPrinter;
class QWidget;

namespace labelon {

class CalibrationDialog;

struct WindowCalibrationOutcome {
    QString status;  // for the status bar: what was stored; empty when nothing was
    QString problem; // for an error box; empty when there is nothing to show
};

// testPrint prints the alignment sheet with the dialog's values as they
// stand. openDialog points at the dialog while it is open (for tests).
WindowCalibrationOutcome CalibrateFromWindow(QWidget* parent, const QPrinter& printer,
    const TLabelPaper& paper, const std::function<void(const Calibration&)>& testPrint,
    CalibrationDialog*& openDialog);

// For the status strip: that the printer's stored calibration moves what it
// prints, e.g. "位置調整あり (office)"; empty when it has none (or none can be read).
QString CalibrationInUseText(const QString& printer);

} // namespace labelon

/*
 * Runs the calibration dialog for one printer and reports the result as text for the window. The
 * printer's name is the key for reading the stored calibration before the dialog opens and for
 * storing the accepted one afterwards. Each failure returns early with only the problem text
 * filled.
 */
#include "app/window_calibration.h"

#include "app/calibration_dialog.h"
#include "app/print_problem_messages.h"
#include "print/calibration_store.h"

#include <QPrinter>

namespace labelon {

WindowCalibrationOutcome CalibrateFromWindow(QWidget* parent, const QPrinter& printer,
    const TLabelPaper& paper, const std::function<void(const Calibration&)>& testPrint,
    CalibrationDialog*& openDialog)
{
    const QString name = printer.printerName();
    if (name.isEmpty())
        return {{}, QStringLiteral("プリンタがありません")};
    const QString path = CalibrationFilePath();
    const StoredCalibration stored = ReadCalibration(path, name);
    if (stored.problem)
        return {{}, PrintProblemMessage(*stored.problem)};
    CalibrationDialog dialog(name, paper,
        printer.pageLayout().fullRect(QPageLayout::Millimeter).size(), stored.calibration, parent);
    dialog.setTestPrint(testPrint);
    openDialog = &dialog;
    const bool accepted = dialog.exec() == QDialog::Accepted;
    // The dialog lives on this stack frame, so the caller's pointer is cleared before any return
    // below; it would dangle otherwise.
    openDialog = nullptr;
    if (!accepted)
        return {};
    if (const auto problem = StoreCalibration(path, name, dialog.calibration()))
        return {{}, PrintProblemMessage(*problem)};
    return {QStringLiteral("%1 の位置調整を保存しました").arg(name), {}};
}

QString CalibrationInUseText(const QString& printer)
{
    if (printer.isEmpty())
        return {};
    const StoredCalibration stored = ReadCalibration(CalibrationFilePath(), printer);
    // An identity calibration moves nothing, so it counts as none.
    if (stored.problem || IsIdentity(stored.calibration))
        return {};
    return QStringLiteral("位置調整あり (%1)").arg(printer);
}

} // namespace labelon

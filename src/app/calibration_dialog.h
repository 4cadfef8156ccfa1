// 位置調整: the calibration of the printer chosen last, its four numbers, a
// small drawing of the sheet that moves as they change, and a test print of
// the alignment sheet with the values as they stand.
#pragma once

#include "definition/label_definition.h"
#include "print/calibration.h"

#include <QDialog>
#include <QImage>
#include <QSizeF>
#include <functional>

class QDoubleSpinBox;
class QLabel;
class QPushButton;

namespace labelon {

// The paper with the alignment sheet as placed without calibration (pale)
// and as calibration places it (black), at pixelsPerMm.
QImage CalibrationDrawing(
    const TLabelPaper& paper, QSizeF paperMm, const Calibration& calibration, qreal pixelsPerMm);

class CalibrationDialog : public QDialog {
    Q_OBJECT

public:
    CalibrationDialog(const QString& printer, const TLabelPaper& paper, QSizeF paperMm,
        const Calibration& initial, QWidget* parent = nullptr);

    Calibration calibration() const;
    void setCalibration(const Calibration& calibration);
    // Called by テスト印刷 with the values as they stand.
    void setTestPrint(std::function<void(const Calibration&)> testPrint)
    {
        m_testPrint = std::move(testPrint);
    }

    // The components, reachable for tests.
    QDoubleSpinBox* offsetX;
    QDoubleSpinBox* offsetY;
    QDoubleSpinBox* scaleX;
    QDoubleSpinBox* scaleY;
    QLabel* drawing;
    QPushButton* testPrintButton;

private:
    void redraw();

    TLabelPaper m_paper;
    QSizeF m_paperMm;
    std::function<void(const Calibration&)> m_testPrint;
};

} // namespace labelon

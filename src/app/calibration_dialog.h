// 位置調整: the calibration of the printer chosen last, its four numbers, a
// small drawing of the sheet and a magnified corner of it that move as they
// change, and a test print of the alignment sheet with the values as they stand.
#pragma once

#include "definition/label_definition.h"
#include "print/calibration.h"

#include <QDialog>
#include <QImage>
#include <QPointF>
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

// The top-left corner of the first label on the paper, in millimetres, as
// placed without calibration.
QPointF FirstLabelCornerMm(const TLabelPaper& paper, QSizeF paperMm);

// cornerMm of the same drawing around the first label's top-left corner, at
// a scale where millimetres show (with a ruler of them along two edges).
QImage CalibrationCorner(const TLabelPaper& paper, QSizeF paperMm, const Calibration& calibration,
    qreal pixelsPerMm, QSizeF cornerMm);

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
    QLabel* corner; // magnified around the first label's corner
    QPushButton* testPrintButton;

private:
    void redraw();

    TLabelPaper m_paper;
    QSizeF m_paperMm;
    std::function<void(const Calibration&)> m_testPrint;
};

} // namespace labelon

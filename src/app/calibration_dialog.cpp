#include "app/calibration_dialog.h"

#include "render/alignment_sheet.h"

#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace labelon {
namespace {

constexpr qreal kDrawingPixelsPerMm = 1.6;
const QColor kUncalibratedInk(0xa0, 0xc0, 0xff);

QDoubleSpinBox* NumberBox(double low, double high, const QString& unit)
{
    auto* box = new QDoubleSpinBox;
    box->setRange(low, high);
    box->setDecimals(2);
    box->setSingleStep(0.1);
    box->setSuffix(u' ' + unit);
    box->setAccelerated(true);
    return box;
}

} // namespace

QImage CalibrationDrawing(
    const TLabelPaper& paper, QSizeF paperMm, const Calibration& calibration, qreal pixelsPerMm)
{
    const QSize size = (paperMm * pixelsPerMm).toSize().expandedTo(QSize(1, 1));
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    if (paper.width <= 0 || paper.height <= 0 || paperMm.isEmpty())
        return image;
    QPainter painter(&image);
    painter.setWindow(0, 0, paper.width, paper.height);
    painter.setViewport(image.rect());
    DrawAlignmentSheet(painter, paper, paperMm, kUncalibratedInk);
    const QTransform unitsToMm
        = QTransform::fromScale(paperMm.width() / paper.width, paperMm.height() / paper.height);
    painter.setWorldTransform(unitsToMm * CalibrationOnPaperMm(calibration) * unitsToMm.inverted());
    DrawAlignmentSheet(painter, paper, paperMm);
    painter.resetTransform();
    painter.setPen(Qt::gray);
    painter.drawRect(image.rect().adjusted(0, 0, -1, -1));
    return image;
}

CalibrationDialog::CalibrationDialog(const QString& printer, const TLabelPaper& paper,
    QSizeF paperMm, const Calibration& initial, QWidget* parent)
    : QDialog(parent)
    , m_paper(paper)
    , m_paperMm(paperMm)
{
    setWindowTitle(QStringLiteral("位置調整"));
    offsetX = NumberBox(-kMaxOffsetMm, kMaxOffsetMm, QStringLiteral("mm"));
    offsetY = NumberBox(-kMaxOffsetMm, kMaxOffsetMm, QStringLiteral("mm"));
    scaleX = NumberBox(kMinScalePercent, kMaxScalePercent, QStringLiteral("%"));
    scaleY = NumberBox(kMinScalePercent, kMaxScalePercent, QStringLiteral("%"));

    auto* numbers = new QFormLayout;
    numbers->addRow(QStringLiteral("プリンタ:"), new QLabel(printer));
    numbers->addRow(QStringLiteral("右へずらす:"), offsetX);
    numbers->addRow(QStringLiteral("下へずらす:"), offsetY);
    numbers->addRow(QStringLiteral("横の倍率:"), scaleX);
    numbers->addRow(QStringLiteral("縦の倍率:"), scaleY);
    testPrintButton = new QPushButton(QStringLiteral("テスト印刷"));
    numbers->addRow(testPrintButton);

    drawing = new QLabel;
    drawing->setAlignment(Qt::AlignCenter);
    auto* top = new QHBoxLayout;
    top->addLayout(numbers);
    top->addWidget(drawing, 1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(buttons);

    setCalibration(initial);
    for (QDoubleSpinBox* box : {offsetX, offsetY, scaleX, scaleY})
        connect(box, &QDoubleSpinBox::valueChanged, this, &CalibrationDialog::redraw);
    connect(testPrintButton, &QPushButton::clicked, this, [this] {
        if (m_testPrint)
            m_testPrint(calibration());
    });
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

Calibration CalibrationDialog::calibration() const
{
    return {offsetX->value(), offsetY->value(), scaleX->value(), scaleY->value()};
}

void CalibrationDialog::setCalibration(const Calibration& calibration)
{
    const QSignalBlocker blockX(offsetX), blockY(offsetY), blockSx(scaleX), blockSy(scaleY);
    offsetX->setValue(calibration.offsetXMm);
    offsetY->setValue(calibration.offsetYMm);
    scaleX->setValue(calibration.scaleXPercent);
    scaleY->setValue(calibration.scaleYPercent);
    redraw();
}

void CalibrationDialog::redraw()
{
    drawing->setPixmap(QPixmap::fromImage(
        CalibrationDrawing(m_paper, m_paperMm, calibration(), kDrawingPixelsPerMm)));
}

} // namespace labelon

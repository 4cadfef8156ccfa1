/*
 * Shows what a printer calibration does to a sheet and lets the user set its four numbers. The
 * spin boxes hold the values: a change in one makes redraw read them all back through
 * calibration() and render both pictures anew, the whole sheet and a magnified corner. Both
 * pictures come from DrawCalibration, which lays the calibrated sheet over the uncalibrated one
 * and differs between them only in where the paper falls on the image. A test print gets the same
 * values through a callback.
 */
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
#include <algorithm>
#include <cmath>

namespace labelon {
namespace {

// An A4 sheet of 210 x 297 mm becomes 336 x 475 pixels.
constexpr qreal kDrawingPixelsPerMm = 1.6;
// Large enough that a shift of a millimetre is plain to see (8 pixels).
constexpr qreal kCornerPixelsPerMm = 8;
// At 8 pixels per millimetre this makes a picture of 240 x 240 pixels.
const QSizeF kCornerMm(30, 30);
const QColor kUncalibratedInk(0xa0, 0xc0, 0xff);

// The box has no parent here; it gets one when the layout it is added to joins the dialog's.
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

namespace {

// Draws the alignment sheet, pale as placed and black as calibrated, with
// the whole paper mapped onto paperPixels of the painter's device.
void DrawCalibration(QPainter& painter, const TLabelPaper& paper, QSizeF paperMm,
    const Calibration& calibration, const QRect& paperPixels)
{
    // Window and viewport together map the paper's own units to pixels. The part of the viewport
    // outside the image is cut off, which is how the corner picture shows only a piece of the
    // paper.
    painter.setWindow(0, 0, paper.width, paper.height);
    painter.setViewport(paperPixels);
    DrawAlignmentSheet(painter, paper, paperMm, kUncalibratedInk);
    // Divides by the paper's width and height, so callers must turn away sizes of zero or less
    // first.
    const QTransform unitsToMm
        = QTransform::fromScale(paperMm.width() / paper.width, paperMm.height() / paper.height);
    // Qt applies the left factor first: units become millimetres, the calibration acts there, and
    // the result goes back to units for the window mapping. Without the detour an offset in
    // millimetres would be taken as paper units.
    painter.setWorldTransform(unitsToMm * CalibrationOnPaperMm(calibration) * unitsToMm.inverted());
    DrawAlignmentSheet(painter, paper, paperMm);
    painter.resetTransform(); // window and viewport too: device pixels again
}

// A ruler of millimetres of the paper along the bottom and right edges (the
// alignment sheet has its own along the paper's top and left edges).
void DrawMillimetreRuler(QPainter& painter, QPointF originMm, qreal pixelsPerMm, QSize size)
{
    painter.setPen(Qt::darkGray);
    const auto tickLength = [](int mm) { return mm % 10 == 0 ? 10 : mm % 5 == 0 ? 6 : 3; };
    const qreal bottom = size.height() - 1;
    const qreal right = size.width() - 1;
    // Starts at the first whole millimetre inside the picture, so ticks stand for positions on the
    // paper and not in the picture. With the origin at 5.4 mm and 8 pixels per millimetre, the
    // first tick is 6 mm at x = 4.8.
    for (int mm = static_cast<int>(std::ceil(originMm.x()));
         (mm - originMm.x()) * pixelsPerMm < size.width(); ++mm) {
        const qreal x = (mm - originMm.x()) * pixelsPerMm;
        painter.drawLine(QPointF(x, bottom), QPointF(x, bottom - tickLength(mm)));
    }
    for (int mm = static_cast<int>(std::ceil(originMm.y()));
         (mm - originMm.y()) * pixelsPerMm < size.height(); ++mm) {
        const qreal y = (mm - originMm.y()) * pixelsPerMm;
        painter.drawLine(QPointF(right, y), QPointF(right - tickLength(mm), y));
    }
}

} // namespace

QImage CalibrationDrawing(
    const TLabelPaper& paper, QSizeF paperMm, const Calibration& calibration, qreal pixelsPerMm)
{
    // At least one pixel each way, since a painter can't draw on an empty image.
    const QSize size = (paperMm * pixelsPerMm).toSize().expandedTo(QSize(1, 1));
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    // Without a usable paper size the picture stays white, and the divisions by width and height
    // are never reached.
    if (paper.width <= 0 || paper.height <= 0 || paperMm.isEmpty())
        return image;
    QPainter painter(&image);
    DrawCalibration(painter, paper, paperMm, calibration, image.rect());
    painter.setPen(Qt::gray);
    // One pixel less each way, because drawRect puts the right and bottom lines just outside the
    // rectangle's width and height.
    painter.drawRect(image.rect().adjusted(0, 0, -1, -1));
    return image;
}

QPointF FirstLabelCornerMm(const TLabelPaper& paper, QSizeF paperMm)
{
    if (paper.width <= 0 || paper.height <= 0)
        return {};
    // A left margin of 200 on a paper 2100 units and 210 mm wide gives 20 mm.
    return {paper.left_margin * paperMm.width() / paper.width,
        paper.top_margin * paperMm.height() / paper.height};
}

QImage CalibrationCorner(const TLabelPaper& paper, QSizeF paperMm, const Calibration& calibration,
    qreal pixelsPerMm, QSizeF cornerMm)
{
    const QSize size = (cornerMm * pixelsPerMm).toSize().expandedTo(QSize(1, 1));
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    if (paper.width <= 0 || paper.height <= 0 || paperMm.isEmpty())
        return image;
    // The first label's corner a third of the way in, the part shown kept on the paper.
    const QPointF corner = FirstLabelCornerMm(paper, paperMm);
    // With a 30 mm picture, a label at 20 mm gives an origin of 10 mm, and one at 5 mm gives 0
    // instead of -5. The inner max keeps the upper bound from going below 0 on a paper smaller
    // than the picture, as std::clamp needs low <= high.
    const QPointF originMm(std::clamp(corner.x() - cornerMm.width() / 3, 0.0,
                               std::max(0.0, paperMm.width() - cornerMm.width())),
        std::clamp(corner.y() - cornerMm.height() / 3, 0.0,
            std::max(0.0, paperMm.height() - cornerMm.height())));
    QPainter painter(&image);
    // The whole paper at full scale, moved so that the origin falls on pixel 0: an origin of 10 mm
    // starts it at -80.
    const QRectF paperPixels(-originMm * pixelsPerMm, paperMm * pixelsPerMm);
    DrawCalibration(painter, paper, paperMm, calibration, paperPixels.toRect());
    // Works in device pixels, so it must follow DrawCalibration, which resets the transform at its
    // end.
    DrawMillimetreRuler(painter, originMm, pixelsPerMm, size);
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
    corner = new QLabel;
    corner->setAlignment(Qt::AlignCenter);
    auto* cornerCaption = new QLabel(QStringLiteral("最初のラベルの角 (拡大、目盛りは 1 mm)"));
    cornerCaption->setAlignment(Qt::AlignCenter);
    auto* cornerColumn = new QVBoxLayout;
    cornerColumn->addWidget(corner);
    cornerColumn->addWidget(cornerCaption);
    cornerColumn->addStretch(1);
    auto* top = new QHBoxLayout;
    top->addLayout(numbers);
    top->addLayout(cornerColumn);
    top->addWidget(drawing, 1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(buttons);

    // Needs the four boxes and both picture labels to exist, as it ends in redraw; this also draws
    // the first pictures.
    setCalibration(initial);
    for (QDoubleSpinBox* box : {offsetX, offsetY, scaleX, scaleY})
        connect(box, &QDoubleSpinBox::valueChanged, this, &CalibrationDialog::redraw);
    // The callback is looked up at each click, so it can be set after construction; until then the
    // button does nothing.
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
    // With signals blocked, the four changes cause one redraw at the end instead of up to four
    // with old and new values mixed.
    const QSignalBlocker blockX(offsetX), blockY(offsetY), blockSx(scaleX), blockSy(scaleY);
    // A box limits a value to its range and rounds it to two decimals, so calibration() may return
    // slightly different numbers than were given.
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
    corner->setPixmap(QPixmap::fromImage(
        CalibrationCorner(m_paper, m_paperMm, calibration(), kCornerPixelsPerMm, kCornerMm)));
}

} // namespace labelon

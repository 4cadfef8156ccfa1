/*
 * Draws the label frames, centre crosses and edge rulers of a test page. DrawAlignmentSheet
 * rescales the painter to millimetres, and the helpers rely on that: their lengths, pen width and
 * font size are all in that unit. Label positions still come from the definition in its own units,
 * so DrawLabels converts them with mmPerUnit.
 */
#include "render/alignment_sheet.h"

#include "render/label_font.h"
#include "render/sheet_geometry.h"

#include <QPainter>
#include <algorithm>

namespace labelon {
namespace {

constexpr qreal kLineMm = 0.2;
constexpr qreal kCrossArmMm = 3;
constexpr std::int32_t kRulerDigitsMm = 3; // height of the ruler's numbers

// Ticks every millimetre, longer every 5, longest and numbered every 10.
qreal TickLength(int mm)
{
    // Tens are tested first because they are multiples of 5 too: 20 gives 6, 15 gives 4 and 13
    // gives 2.
    if (mm % 10 == 0)
        return 6;
    return mm % 5 == 0 ? 4 : 2;
}

void DrawRulers(QPainter& painter, QSizeF paperMm)
{
    painter.setFont(
        LabelFont(painter.font(), kRulerDigitsMm, *painter.device()).font); // small: never scaled
    const QFontMetricsF metrics(painter.font(), painter.device());
    // Starts at 1 and stops short of the far edge: paper 210 mm wide has its last tick at 209.
    for (int mm = 1; mm < paperMm.width(); ++mm) {
        painter.drawLine(QPointF(mm, 0), QPointF(mm, TickLength(mm)));
        if (mm % 10 == 0) {
            const QString number = QString::number(mm);
            // Centred on its tick, with the baseline one ascent below the tick's 6 mm end so that
            // the digits clear it.
            painter.drawText(
                QPointF(mm - metrics.horizontalAdvance(number) / 2, 6 + metrics.ascent()), number);
        }
    }
    for (int mm = 1; mm < paperMm.height(); ++mm) {
        painter.drawLine(QPointF(0, mm), QPointF(TickLength(mm), mm));
        // The number starts 1 mm past the longest tick; half the ascent less half the descent
        // centres it on the tick's height.
        if (mm % 10 == 0 && mm > 10) // 10 would run into the top ruler's numbers
            painter.drawText(
                QPointF(7, mm + metrics.ascent() / 2 - metrics.descent() / 2), QString::number(mm));
    }
}

// Sizes may be negative, a label then reaching back from its origin: size 50 passes the span 0 to
// 51, size -50 passes -50 to 1. The step is widened to 64 bits before the gap is added, so the sum
// cannot overflow.
IndexRange LabelsAlong(std::int64_t margin, std::int32_t size, std::int32_t gap, std::int32_t count,
    std::int64_t extent)
{
    return VisibleIndices(margin, std::int64_t {size} + gap, count, std::min<std::int64_t>(0, size),
        std::max<std::int64_t>(0, size) + 1, extent);
}

void DrawLabels(QPainter& painter, const TLabelPaper& paper, QSizeF mmPerUnit)
{
    // A calibrated page may show a little beyond the paper's own edge.
    const IndexRange rows = LabelsAlong(paper.top_margin, paper.label_height, paper.row_margin,
        paper.rows, std::int64_t {paper.height} * 2);
    const IndexRange columns = LabelsAlong(paper.left_margin, paper.label_width,
        paper.column_margin, paper.columns, std::int64_t {paper.width} * 2);
    const qreal width = paper.label_width * mmPerUnit.width();
    const qreal height = paper.label_height * mmPerUnit.height();
    // An arm is at most a quarter of either side, so the cross stays inside a small frame: a label
    // of 8 x 20 mm gets min(3, 2, 5) = 2 mm.
    const qreal arm = std::min({kCrossArmMm, std::abs(width) / 4, std::abs(height) / 4});
    for (std::int64_t row = rows.begin; row < rows.end; ++row) {
        for (std::int64_t column = columns.begin; column < columns.end; ++column) {
            const LabelOrigin origin = LabelOriginAt(paper, column, row);
            const QRectF frame(
                origin.x * mmPerUnit.width(), origin.y * mmPerUnit.height(), width, height);
            // A negative width or height is turned into a proper rectangle here; the centre is the
            // same either way.
            painter.drawRect(frame.normalized());
            const QPointF centre = frame.center();
            painter.drawLine(centre - QPointF(arm, 0), centre + QPointF(arm, 0));
            painter.drawLine(centre - QPointF(0, arm), centre + QPointF(0, arm));
        }
    }
}

} // namespace

void DrawAlignmentSheet(
    QPainter& painter, const TLabelPaper& paper, QSizeF paperMm, const QColor& ink)
{
    // These sizes are divisors below, so zero or negative ones draw nothing.
    if (paper.width <= 0 || paper.height <= 0 || paperMm.isEmpty())
        return;
    painter.save();
    // From here on one logical unit is one millimetre of the paper.
    painter.scale(paper.width / paperMm.width(), paper.height / paperMm.height());
    painter.setPen(QPen(ink, kLineMm));
    painter.setBrush(Qt::NoBrush);
    painter.setRenderHint(QPainter::Antialiasing);
    // The inverse of the scale above: paper of 2100 units on 210 mm scales by 10, and each unit is
    // 0.1 mm.
    const QSizeF mmPerUnit(paperMm.width() / paper.width, paperMm.height() / paper.height);
    DrawLabels(painter, paper, mmPerUnit);
    DrawRulers(painter, paperMm);
    // Gives the caller back its scale, pen, brush and the font DrawRulers changed.
    painter.restore();
}

} // namespace labelon

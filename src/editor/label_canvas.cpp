/*
 * Draws one label scaled to fit the widget and lets the mouse move or resize the boxes on it.
 * Boxes stay in label units; painting and hit testing both derive their pixels from the same scale
 * and origin, so a box is grabbed where it is seen. A left press records a drag with the box's
 * original rectangle, each move recomputes the box from that record and emits boxChanged, and the
 * release emits dragFinished.
 */
#include "editor/label_canvas.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace labelon {
namespace {

constexpr double kBorder = 12;    // pixels around the label
constexpr double kHandleSize = 8; // pixels of the resize corner

QColor BoxColour(int index)
{
    return index == 0 ? QColor(0, 110, 200) : QColor(200, 90, 0);
}

} // namespace

LabelCanvas::LabelCanvas(QWidget* parent)
    : QWidget(parent)
{
    setMinimumSize(240, 160);
    setMouseTracking(true);
}

void LabelCanvas::setLabel(QSize labelSize, const QString& fontName)
{
    m_labelSize = labelSize;
    m_fontName = fontName;
    update();
}

void LabelCanvas::setBoxes(const std::vector<CanvasBox>& boxes)
{
    m_boxes = boxes;
    update();
}

// Pixels per label unit, the smaller ratio so that the whole label fits. A 360 x 220 widget and a
// 168 x 49 label give 336 / 168 = 2 across and 196 / 49 = 4 down, so 2. The lower bound keeps the
// result positive when the widget is smaller than its borders, because toLabel divides by it.
double LabelCanvas::scale() const
{
    if (m_labelSize.width() <= 0 || m_labelSize.height() <= 0)
        return 1;
    const double across = (width() - 2 * kBorder) / m_labelSize.width();
    const double down = (height() - 2 * kBorder) / m_labelSize.height();
    return std::max(1e-6, std::min(across, down));
}

QPointF LabelCanvas::origin() const
{
    const double s = scale();
    return {(width() - m_labelSize.width() * s) / 2, (height() - m_labelSize.height() * s) / 2};
}

QPointF LabelCanvas::toWidget(QPointF labelPoint) const
{
    return origin() + labelPoint * scale();
}

QPointF LabelCanvas::toLabel(QPointF widgetPoint) const
{
    return (widgetPoint - origin()) / scale();
}

void LabelCanvas::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), palette().window());
    if (m_labelSize.isEmpty())
        return;
    const double s = scale();
    const QRectF label(origin(), QSizeF(m_labelSize) * s);
    painter.fillRect(label, Qt::white);
    painter.setPen(QPen(Qt::black, 1));
    painter.drawRect(label);

    for (int i = 0; i < static_cast<int>(m_boxes.size()); ++i) {
        const CanvasBox& box = m_boxes[i];
        // Skipped, not removed: the index also picks the colour and names the box in boxChanged.
        if (box.rect.isEmpty())
            continue;
        const QRectF area(toWidget(box.rect.topLeft()), QSizeF(box.rect.size()) * s);
        painter.setPen(QPen(BoxColour(i), 1, Qt::DashLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(area);
        painter.fillRect(QRectF(area.bottomRight() - QPointF(kHandleSize, kHandleSize),
                             QSizeF(kHandleSize, kHandleSize)),
            BoxColour(i));
        QFont font(m_fontName);
        // setPixelSize needs a value above zero, hence the minimum of 1. A font height of 20 at
        // scale 2 gives 32 pixels.
        font.setPixelSize(std::max(1, static_cast<int>(std::lround(box.fontHeight * s * 0.8))));
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(area, Qt::AlignCenter, box.text);
    }
}

std::optional<LabelCanvas::Drag> LabelCanvas::dragAt(QPointF widgetPoint) const
{
    // Topmost first: captions are drawn over the date.
    for (int i = static_cast<int>(m_boxes.size()) - 1; i >= 0; --i) {
        const QRect& box = m_boxes[i].rect;
        if (box.isEmpty())
            continue;
        const QRectF area(toWidget(box.topLeft()), QSizeF(box.size()) * scale());
        const QPointF corner = area.bottomRight();
        // The grab zone reaches 8 pixels to every side of the corner, so it overlaps the box and
        // must be tested before the move area.
        const bool onHandle = std::abs(widgetPoint.x() - corner.x()) <= kHandleSize
            && std::abs(widgetPoint.y() - corner.y()) <= kHandleSize;
        if (onHandle)
            return Drag {i, DragKind::Resize, toLabel(widgetPoint), box};
        if (area.contains(widgetPoint))
            return Drag {i, DragKind::Move, toLabel(widgetPoint), box};
    }
    return std::nullopt;
}

void LabelCanvas::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_drag = dragAt(event->position());
}

void LabelCanvas::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_drag) {
        const auto hover = dragAt(event->position());
        setCursor(!hover                          ? Qt::ArrowCursor
                : hover->kind == DragKind::Resize ? Qt::SizeFDiagCursor
                                                  : Qt::SizeAllCursor);
        return;
    }
    // Measured from the press point and applied to the original rectangle, so rounding to whole
    // units does not add up over many moves.
    const QPointF moved = toLabel(event->position()) - m_drag->start;
    const QPoint delta(
        static_cast<int>(std::lround(moved.x())), static_cast<int>(std::lround(moved.y())));
    QRect rect = m_drag->original;
    if (m_drag->kind == DragKind::Move) {
        rect.translate(delta);
        // A box that fits on the label is kept on it.
        if (rect.width() <= m_labelSize.width() && rect.height() <= m_labelSize.height()) {
            // std::clamp needs its upper bound not below the lower, which the size check ensures.
            // A box 30 wide on a label 100 wide gets x from 0 to 70.
            rect.moveLeft(std::clamp(rect.x(), 0, m_labelSize.width() - rect.width()));
            rect.moveTop(std::clamp(rect.y(), 0, m_labelSize.height() - rect.height()));
        }
    } else {
        // At least one unit remains, as an empty box would be neither drawn nor grabbed again.
        rect.setWidth(std::max(1, rect.width() + delta.x()));
        rect.setHeight(std::max(1, rect.height() + delta.y()));
    }
    if (rect == m_boxes[m_drag->index].rect)
        return;
    // Stored before the signal, so a slot that calls boxes() sees the new rectangle.
    m_boxes[m_drag->index].rect = rect;
    update();
    emit boxChanged(m_drag->index, rect);
}

void LabelCanvas::mouseReleaseEvent(QMouseEvent*)
{
    const bool wasDragging = m_drag.has_value();
    // Cleared before the signal, so isDragging() is already false in slots of dragFinished.
    m_drag.reset();
    if (wasDragging)
        emit dragFinished();
}

} // namespace labelon

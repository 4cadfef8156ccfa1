/*
 * Shows one sheet of labels in a scroll area and turns mouse, wheel, gesture and keyboard input
 * into zooming and changes of the selection. Positions pass between sheet units and viewport
 * pixels through the current zoom and the two scroll bar values, for drawing as well as for
 * finding the label under a point. Zoom requests end in setZoom, which limits them and keeps a
 * chosen point in place. Selection changes go through changeSelection, which writes into the
 * options shared with the view's creator, repaints and then signals. A press only records where it
 * happened; the release decides what it meant.
 */
#include "app/sheet_view.h"

#include "definition/paper_unit.h"
#include "options/print_options.h"
#include "render/sheet_geometry.h"
#include "render/sheet_preview.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace labelon {
namespace {

// The whole sheet is at least this many pixels on its longer side.
constexpr double kSmallestSheetPixels = 16;
// Scroll bars count in int; the sheet stays well within.
constexpr double kLargestSheetPixels = double(1 << 28);
// Where the drag box is drawn over the labels it covers.
const QColor kDragColour(0x30, 0x78, 0xd0);

// Never less than 1, so the zoom limits can divide by it even for a paper with no size.
double LongerSide(const TLabelPaper& paper)
{
    return std::max({1.0, static_cast<double>(paper.width), static_cast<double>(paper.height)});
}

// The scroll value that brings [start, end) of the viewport into [0, room):
// unchanged where it is in sight already, its start first where it does not fit.
int ScrollToShow(int value, double start, double end, int room)
{
    // With a room of 100 and a value of 50, a span from 80 to 130 gives 50 + 30 = 80, and one from
    // -20 to 30 gives 50 - 20 = 30. Rounding down at the start and up at the end keeps a partly
    // covered pixel in sight.
    if (start < 0 || end - start > room)
        return value + static_cast<int>(std::floor(start));
    if (end > room)
        return value + static_cast<int>(std::ceil(end - room));
    return value;
}

} // namespace

// Units of 0.1 mm on a 96 dpi screen give 0.1 * 96 / 25.4, about 0.378 pixels per unit; 25.4 is
// the millimetres in an inch.
std::optional<double> RealSizeZoom(double millimetresPerUnit, QSizeF physicalDotsPerInch)
{
    const double dotsPerInch = (physicalDotsPerInch.width() + physicalDotsPerInch.height()) / 2;
    // Written as !(x > 0) so that NaN is turned away together with zero and negative values.
    if (!(millimetresPerUnit > 0) || !(physicalDotsPerInch.width() > 0)
        || !(physicalDotsPerInch.height() > 0) || !std::isfinite(dotsPerInch))
        return std::nullopt;
    return millimetresPerUnit * dotsPerInch / 25.4;
}

SheetView::SheetView(TPrintOptions& options, QWidget* parent)
    : QAbstractScrollArea(parent)
    , m_options(options)
{
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus); // labels can be chosen without a mouse
    // Qt then does not clear the viewport before painting, so paintEvent has to fill all of the
    // exposed area itself.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    // The plus sign shares its key with = on US keyboards and with ; on Japanese ones, so the
    // extra shortcuts zoom in without Shift.
    m_zoomIn = makeZoomAction(QStringLiteral("拡大"),
        {QKeySequence(QKeySequence::ZoomIn), QKeySequence(Qt::CTRL | Qt::Key_Equal),
            QKeySequence(Qt::CTRL | Qt::Key_Semicolon)},
        &SheetView::ZoomIn);
    m_zoomOut = makeZoomAction(
        QStringLiteral("縮小"), {QKeySequence(QKeySequence::ZoomOut)}, &SheetView::ZoomOut);
    m_zoomStandard = makeZoomAction(QStringLiteral("標準の大きさ (ファイルの 1 単位を 2 ピクセル)"),
        {QKeySequence(Qt::CTRL | Qt::Key_0)}, &SheetView::ZoomToStandard);
    m_zoomFit = makeZoomAction(QStringLiteral("シート全体を表示"),
        {QKeySequence(Qt::CTRL | Qt::Key_9)}, &SheetView::ZoomToFit);
    m_zoomRealSize = makeZoomAction(QStringLiteral("実寸 (用紙の単位と画面の大きさから)"),
        {QKeySequence(Qt::CTRL | Qt::Key_1)}, &SheetView::ZoomToRealSize);
    m_zoomRealSize->setEnabled(false); // until a sheet with a unit is shown
}

// The view owns the action and also adds it to itself, which makes the shortcuts work without any
// menu open. Menus show these same actions, so disabling one here disables it there too.
QAction* SheetView::makeZoomAction(
    const QString& text, const QList<QKeySequence>& keys, void (SheetView::*command)())
{
    auto* action = new QAction(text, this);
    action->setShortcuts(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    connect(action, &QAction::triggered, this, command);
    addAction(action); // its keys work wherever the window has the focus
    return action;
}

QList<QAction*> SheetView::ZoomActions() const
{
    return {m_zoomIn, m_zoomOut, m_zoomStandard, m_zoomFit, m_zoomRealSize};
}

// The selection in the options must already fit the new definition, because the focused label is
// checked against it. The definition is stored first, since the zoom limits and the fit are worked
// out from it.
void SheetView::ShowSheet(const TLabelDefinition& definition)
{
    m_definition = definition;
    m_hasSheet = true;
    // A drag under way and the shift-click anchor name labels of the sheet shown before, so they
    // are dropped.
    m_pressed.reset();
    m_dragEnd.reset();
    m_anchor.reset();
    // The same sheet is shown again after the options dialog: the frame stays.
    if (m_focus && !m_options.selection.IsOnSheet(*m_focus))
        m_focus.reset();
    // Done before the zoom is set: setZoom then finds unit 0, 0 under the corner it is given and
    // keeps it there.
    horizontalScrollBar()->setValue(0); // a new sheet is shown from its top-left corner
    verticalScrollBar()->setValue(0);
    if (m_zoomChosen)
        setZoom(m_zoom, {}); // kept within what this sheet allows
    else
        applyDefaultZoom();
    m_zoomRealSize->setEnabled(realSizeZoom().has_value());
    updateScrollBars();
    Redraw();
}

void SheetView::Redraw()
{
    viewport()->update();
}

// A sheet 8000 units long may shrink to 16 / 8000 = 0.002. The result is held to the maximum
// because std::clamp needs a lower bound that does not exceed the upper one.
double SheetView::MinimumZoom() const
{
    if (!m_hasSheet)
        return kSmallestZoom;
    return std::min(kSmallestSheetPixels / LongerSide(m_definition.paper), MaximumZoom());
}

// The pixel limit takes over from the fixed limit of 64 only when the longer side exceeds 2^28 /
// 64 = 4194304 units.
double SheetView::MaximumZoom() const
{
    if (!m_hasSheet)
        return kLargestZoom;
    return std::min(kLargestZoom, kLargestSheetPixels / LongerSide(m_definition.paper));
}

// Measured against the viewport's size without scroll bars, so the answer is the same whether or
// not they are showing now. A room of 800 by 600 and a paper of 2000 by 3000 units give the
// smaller of 0.4 and 0.2, less a tiny margin.
double SheetView::FitZoom() const
{
    if (!m_hasSheet || m_definition.paper.width <= 0 || m_definition.paper.height <= 0)
        return kStandardZoom;
    const QSize room = maximumViewportSize();
    const double fit = std::min(room.width() / static_cast<double>(m_definition.paper.width),
        room.height() / static_cast<double>(m_definition.paper.height));
    // Rounding up the sheet's pixels must not bring the scroll bars back.
    return std::clamp(fit * (1 - 1e-9), MinimumZoom(), MaximumZoom());
}

// Calls setZoom directly and so leaves m_zoomChosen false; the view goes on refitting when it is
// resized. A sheet that would fit at 5 is shown at 2, one that fits at 0.2 is shown at 0.2.
void SheetView::applyDefaultZoom()
{
    const double zoom = std::min(kStandardZoom, FitZoom());
    setZoom(zoom, {});
}

// Zero, negative, infinite and NaN zooms are ignored. Any other value counts as the user's choice,
// even if the sheet's limits then change it, and ends the automatic fitting on resize.
void SheetView::ChooseZoom(double pixelsPerUnit, std::optional<QPointF> anchor)
{
    if (!(pixelsPerUnit > 0) || !std::isfinite(pixelsPerUnit))
        return;
    m_zoomChosen = true;
    if (!anchor) {
        // The middle of what is in sight of the sheet, not of the empty room beside it.
        const QSizeF content = contentSize();
        // The sheet's box in viewport coordinates. For a sheet 300 pixels wide in a viewport of
        // 800, the anchor is at x = 150, not at 400; with nothing of the sheet in sight, the
        // viewport's centre serves.
        const QRectF sheet(
            QPointF(-horizontalScrollBar()->value(), -verticalScrollBar()->value()), content);
        const QRectF seen = sheet.intersected(QRectF(viewport()->rect()));
        anchor = seen.isEmpty() ? QRectF(viewport()->rect()).center() : seen.center();
    }
    setZoom(pixelsPerUnit, *anchor);
}

void SheetView::ZoomIn()
{
    ChooseZoom(m_zoom * kZoomStep);
}

void SheetView::ZoomOut()
{
    ChooseZoom(m_zoom / kZoomStep);
}

void SheetView::ZoomToStandard()
{
    ChooseZoom(kStandardZoom);
}

// Fits the sheet once. The result is a chosen zoom like any other, so a later resize does not fit
// it again.
void SheetView::ZoomToFit()
{
    ChooseZoom(FitZoom());
}

// Has no value without a sheet, a unit of known length or a screen that knows its size. ShowSheet
// uses this to enable the command, and the command asks again, so it goes by the screen the view
// is on at that moment.
std::optional<double> SheetView::realSizeZoom() const
{
    const std::optional<double> millimetres = MillimetresPerUnit(m_definition.paper.unit);
    const QScreen* shownOn = screen();
    if (!m_hasSheet || !millimetres || !shownOn)
        return std::nullopt;
    return RealSizeZoom(
        *millimetres, QSizeF(shownOn->physicalDotsPerInchX(), shownOn->physicalDotsPerInchY()));
}

void SheetView::ZoomToRealSize()
{
    if (const std::optional<double> zoom = realSizeZoom())
        ChooseZoom(*zoom);
}

QSizeF SheetView::contentSize() const
{
    if (!m_hasSheet || m_definition.paper.width <= 0 || m_definition.paper.height <= 0)
        return {};
    return {std::ceil(m_definition.paper.width * m_zoom),
        std::ceil(m_definition.paper.height * m_zoom)};
}

// The inverse of the mapping in LabelRect: x = 100 with a scroll value of 300 at zoom 2 is unit
// 200.
QPointF SheetView::unitsAt(QPointF viewportPoint) const
{
    return {(viewportPoint.x() + horizontalScrollBar()->value()) / m_zoom,
        (viewportPoint.y() + verticalScrollBar()->value()) / m_zoom};
}

// Keeps the sheet point under the anchor where it is. With the anchor at 100, a scroll value of
// 300 and zoom 2, unit 200 lies there; at zoom 2.5 the scroll value becomes 200 * 2.5 - 100 = 400.
// The point must be read before m_zoom changes, and the ranges set before the values, because a
// scroll bar cuts a value off at its current range.
void SheetView::setZoom(double pixelsPerUnit, QPointF anchor)
{
    const double zoom = std::clamp(pixelsPerUnit, MinimumZoom(), MaximumZoom());
    const QPointF fixedUnits = unitsAt(anchor); // stays under the anchor
    const bool changed = zoom != m_zoom;
    m_zoom = zoom;
    updateScrollBars();
    horizontalScrollBar()->setValue(
        static_cast<int>(std::lround(fixedUnits.x() * zoom - anchor.x())));
    verticalScrollBar()->setValue(
        static_cast<int>(std::lround(fixedUnits.y() * zoom - anchor.y())));
    Redraw();
    // Sent last, when zoom and scroll position agree again, and not at all when a limit left the
    // zoom as it was.
    if (changed)
        emit zoomChanged(m_zoom);
}

void SheetView::updateScrollBars()
{
    const QSizeF content = contentSize();
    const QSize room = viewport()->size();
    // Content 1000 pixels wide in a room of 800 scrolls from 0 to 200; content that fits gives the
    // range 0 to 0. The cast to int holds because the maximum zoom bounds the sheet's pixels.
    horizontalScrollBar()->setRange(
        0, std::max(0, static_cast<int>(content.width()) - room.width()));
    verticalScrollBar()->setRange(
        0, std::max(0, static_cast<int>(content.height()) - room.height()));
    horizontalScrollBar()->setPageStep(room.width());
    verticalScrollBar()->setPageStep(room.height());
    horizontalScrollBar()->setSingleStep(20);
    verticalScrollBar()->setSingleStep(20);
}

void SheetView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // A chosen zoom survives a resize. The scroll ranges depend on the room, so they are renewed
    // in both cases.
    if (m_hasSheet && !m_zoomChosen)
        applyDefaultZoom();
    updateScrollBars();
}

// No pixels are moved: paintEvent reads the scroll values itself, so a repaint is enough.
void SheetView::scrollContentsBy(int, int)
{
    Redraw();
}

void SheetView::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    const QRect exposed = event->rect();
    painter.fillRect(exposed, palette().window());
    const QSizeF content = contentSize();
    if (content.isEmpty())
        return;
    const QPoint scroll(horizontalScrollBar()->value(), verticalScrollBar()->value());
    const QRect sheet(-scroll, content.toSize());
    // Only the exposed part of the sheet is rendered, so the picture's size depends on the
    // viewport and not on the zoom.
    const QRect part = exposed & sheet;
    if (part.isEmpty())
        return;

    // Drawn in device pixels, so that the sheet is sharp on any screen.
    const qreal ratio = viewport()->devicePixelRatioF();
    // The part's place on the whole sheet in device pixels. At a ratio of 1.5, a part starting at
    // 10 with a scroll value of 5 begins at 22, the floor of 22.5, and a width of 100 becomes 150.
    const QRect pixels(QPoint(static_cast<int>(std::floor((part.left() + scroll.x()) * ratio)),
                           static_cast<int>(std::floor((part.top() + scroll.y()) * ratio))),
        QSize(static_cast<int>(std::ceil(part.width() * ratio)),
            static_cast<int>(std::ceil(part.height() * ratio))));
    QImage picture(pixels.size(), QImage::Format_RGB32);
    picture.fill(Qt::white);
    {
        QPainter onPicture(&picture);
        const SheetSelection& selection = m_options.selection;
        DrawSheetPicture(onPicture, m_definition, m_options.printDate, std::cref(selection),
            {m_zoom * ratio, pixels, &selection, true});
    }
    // Set only after the drawing, which works in raw device pixels; from here on the picture
    // counts as its size divided by the ratio and so covers the part. The block above ends its
    // painter before the picture is used.
    picture.setDevicePixelRatio(ratio);
    painter.drawImage(part.topLeft(), picture);
    // The drag box and then the focus frame go on top, in viewport coordinates, so they are not
    // part of the sheet's picture.
    drawDragBox(painter);
    drawFocusFrame(painter);
}

QRectF SheetView::LabelRect(LabelCell cell) const
{
    const TLabelPaper& paper = m_definition.paper;
    const LabelOrigin origin = LabelOriginAt(paper, cell.column, cell.row);
    const QPointF scroll(horizontalScrollBar()->value(), verticalScrollBar()->value());
    const QRectF units(static_cast<double>(origin.x), static_cast<double>(origin.y),
        paper.label_width, paper.label_height);
    return QRectF(units.topLeft() * m_zoom - scroll, units.size() * m_zoom).normalized();
}

void SheetView::drawDragBox(QPainter& painter) const
{
    if (!m_pressed || !m_dragEnd)
        return;
    // Uniting the two labels' boxes gives the same block whichever way the mouse was dragged.
    const QRectF box = LabelRect(*m_pressed).united(LabelRect(*m_dragEnd));
    QColor fill = kDragColour;
    fill.setAlpha(50);
    painter.fillRect(box, fill);
    painter.setPen(QPen(kDragColour, 2));
    // Drawn 1 pixel inside, so that the 2 pixel line, centred on its path, stays within the box.
    painter.drawRect(box.adjusted(1, 1, -1, -1));
}

void SheetView::drawFocusFrame(QPainter& painter) const
{
    if (!m_focus || !hasFocus())
        return;
    // Dashed in the selection colour, so that it shows on used and skipped labels alike.
    QPen pen(palette().highlight().color(), 2, Qt::DashLine);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(LabelRect(*m_focus).adjusted(2, 2, -2, -2));
}

std::optional<LabelCell> SheetView::LabelAt(QPoint viewportPoint) const
{
    if (!m_hasSheet)
        return std::nullopt;
    const TLabelPaper& paper = m_definition.paper;
    const QPointF units = unitsAt(viewportPoint);
    // The step from one label to the next is the label's width plus the margin, 320 for 300 and
    // 20. It is added in 64 bits so that large values cannot overflow an int.
    const auto column
        = LabelIndexAt(paper.left_margin, std::int64_t {paper.label_width} + paper.column_margin,
            paper.label_width, paper.columns, units.x());
    const auto row
        = LabelIndexAt(paper.top_margin, std::int64_t {paper.label_height} + paper.row_margin,
            paper.label_height, paper.rows, units.y());
    // Both directions must hit: a point in line with a column but between two rows is on no label.
    if (!column || !row)
        return std::nullopt;
    return LabelCell {static_cast<int>(*column), static_cast<int>(*row)};
}

// The one way in which this view changes the selection. The change runs before this returns, so
// callers may capture local variables by reference, and listeners to the signal find the new state
// in place.
void SheetView::changeSelection(const std::function<void(SheetSelection&)>& change)
{
    change(m_options.selection);
    Redraw();
    emit selectionChanged();
}

void SheetView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    // Empty when the press is beside the labels; moving and releasing then select nothing.
    m_pressed = LabelAt(event->position().toPoint());
    if (m_pressed)
        m_focus = m_pressed; // the keyboard goes on from the label clicked
    m_pressPoint = event->position().toPoint();
    m_dragEnd.reset();
}

void SheetView::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pressed || !(event->buttons() & Qt::LeftButton))
        return;
    const QPoint point = event->position().toPoint();
    // Until the pointer has gone far enough, this is still a click. Once a drag has begun the
    // distance no longer counts, so coming back to the start does not turn it into a click again.
    if (!m_dragEnd && (point - m_pressPoint).manhattanLength() < QApplication::startDragDistance())
        return;
    // Over a gap or outside the sheet, the box keeps the last label reached, or starts with the
    // pressed one.
    if (const auto cell = LabelAt(point))
        m_dragEnd = cell;
    else if (!m_dragEnd)
        m_dragEnd = m_pressed;
    Redraw();
}

void SheetView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_pressed) {
        QAbstractScrollArea::mouseReleaseEvent(event);
        return;
    }
    // Copied and cleared before the selection changes, so that a repaint or a listener to the
    // signal no longer finds a drag under way.
    const LabelCell pressed = *m_pressed;
    const std::optional<LabelCell> dragEnd = m_dragEnd;
    m_pressed.reset();
    m_dragEnd.reset();
    const std::optional<LabelCell> released = LabelAt(event->position().toPoint());
    const SheetSelection& selection = m_options.selection;

    if (dragEnd) {
        // The whole block takes the state the first label did not have.
        const bool used = !selection.IsSelected(pressed.column, pressed.row);
        changeSelection([&](SheetSelection& s) { s.SetRange(pressed, *dragEnd, used); });
        m_anchor = pressed;
    } else if (released == pressed && (event->modifiers() & Qt::ShiftModifier) && m_anchor) {
        // From the label clicked last to this one, as that one is now.
        const LabelCell anchor = *m_anchor;
        const bool used = selection.IsSelected(anchor.column, anchor.row);
        changeSelection([&](SheetSelection& s) { s.SetRange(anchor, pressed, used); });
    } else if (released == pressed) {
        const bool used = !selection.IsSelected(pressed.column, pressed.row);
        changeSelection([&](SheetSelection& s) { s.Set(pressed, used); });
        m_anchor = pressed;
    } else {
        // Pressed on one label and released off it without a drag: the selection stays, but the
        // press has moved the focus frame.
        Redraw();
    }
}

void SheetView::wheelEvent(QWheelEvent* event)
{
    if (!(event->modifiers() & Qt::ControlModifier)) {
        QAbstractScrollArea::wheelEvent(event);
        return;
    }
    // One notch of a common wheel is 120. Finer devices send less, and half a notch, 60, zooms by
    // the square root of 1.25, about 1.118.
    const double steps = event->angleDelta().y() / 120.0;
    if (steps != 0)
        ChooseZoom(m_zoom * std::pow(kZoomStep, steps), event->position());
    event->accept();
}

bool SheetView::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::NativeGesture) {
        const auto* gesture = static_cast<QNativeGestureEvent*>(event);
        if (gesture->gestureType() == Qt::ZoomNativeGesture) {
            // The gesture gives the change since its last event, so 0.1 makes the zoom 1.1 times
            // as large. A value of -1 or less gives no positive zoom, and ChooseZoom ignores it.
            ChooseZoom(m_zoom * (1 + gesture->value()), gesture->position());
            return true;
        }
    }
    return QAbstractScrollArea::viewportEvent(event);
}

QMenu* SheetView::ContextMenuAt(QPoint viewportPoint)
{
    auto* menu = new QMenu(this);
    const std::optional<LabelCell> cell = LabelAt(viewportPoint);
    // The label is captured by value, as the menu outlives this call. It may be read unchecked
    // only because the action is disabled when there is no label, and a disabled action does not
    // trigger.
    QAction* startHere = menu->addAction(QStringLiteral("ここから印刷"), this,
        [this, cell] { changeSelection([&](SheetSelection& s) { s.LeaveOutBefore(*cell); }); });
    startHere->setEnabled(cell.has_value());
    menu->addAction(QStringLiteral("全て選択"), this,
        [this] { changeSelection([](SheetSelection& s) { s.SetAll(true); }); });
    menu->addAction(QStringLiteral("全て解除"), this,
        [this] { changeSelection([](SheetSelection& s) { s.SetAll(false); }); });
    menu->addSeparator();
    // These actions belong to the view, so deleting the menu leaves them in place.
    menu->addActions(ZoomActions());
    return menu;
}

void SheetView::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = ContextMenuAt(event->pos());
    // popup returns at once, so the menu has to delete itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

// Gives the target without moving anything. Arrows stop at the sheet's edges and do not wrap to
// the next row or column.
std::optional<LabelCell> SheetView::labelForKey(int key) const
{
    const SheetSelection& selection = m_options.selection;
    if (!m_hasSheet || selection.LabelCount() <= 0)
        return std::nullopt;
    const int lastColumn = static_cast<int>(selection.columns() - 1);
    const int lastRow = static_cast<int>(selection.rows() - 1);
    if (key == Qt::Key_Home)
        return LabelCell {0, 0};
    if (key == Qt::Key_End)
        return LabelCell {lastColumn, lastRow};
    // The first arrow press puts the frame on the first label.
    if (!m_focus)
        return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up
                || key == Qt::Key_Down
            ? std::optional<LabelCell>(LabelCell {0, 0})
            : std::nullopt;
    LabelCell cell = *m_focus;
    switch (key) {
    case Qt::Key_Left:
        cell.column = std::max(cell.column - 1, 0);
        break;
    case Qt::Key_Right:
        // Limited before 1 is added, so the sum cannot overflow. With last column 4, column 2 goes
        // to 3 and column 4 stays at 4; on a sheet of one column, min(0, -1) + 1 is 0.
        cell.column = std::min(cell.column, lastColumn - 1) + 1;
        break;
    case Qt::Key_Up:
        cell.row = std::max(cell.row - 1, 0);
        break;
    case Qt::Key_Down:
        cell.row = std::min(cell.row, lastRow - 1) + 1;
        break;
    default:
        return std::nullopt;
    }
    return cell;
}

void SheetView::moveFocus(LabelCell cell, bool chooseOnTheWay)
{
    // Kept before m_focus is overwritten, as the start of the block to be used. The anchor moves
    // along too, so a later shift-click starts from this label.
    const std::optional<LabelCell> from = m_focus;
    m_focus = cell;
    m_anchor = cell;
    scrollToLabel(cell);
    if (chooseOnTheWay)
        changeSelection([&](SheetSelection& s) { s.SetRange(from.value_or(cell), cell, true); });
    else
        Redraw();
}

void SheetView::scrollToLabel(LabelCell cell)
{
    // Taken once, before either scroll bar moves, since the box depends on both values.
    const QRectF label = LabelRect(cell); // in viewport coordinates
    const QSize room = viewport()->size();
    horizontalScrollBar()->setValue(
        ScrollToShow(horizontalScrollBar()->value(), label.left(), label.right(), room.width()));
    verticalScrollBar()->setValue(
        ScrollToShow(verticalScrollBar()->value(), label.top(), label.bottom(), room.height()));
}

// The frame is drawn only while the view has the keyboard.
void SheetView::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    Redraw();
}

void SheetView::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    Redraw();
}

void SheetView::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (key == Qt::Key_Space && m_focus && event->modifiers() == Qt::NoModifier) {
        const LabelCell cell = *m_focus;
        const bool used = !m_options.selection.IsSelected(cell.column, cell.row);
        changeSelection([&](SheetSelection& s) { s.Set(cell, used); });
        return;
    }
    // Shift is let through because it chooses labels on the way. The keypad flag is let through
    // because keypad arrows carry it, and on macOS the ordinary arrow keys do as well.
    const Qt::KeyboardModifiers others
        = event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    if (others == Qt::NoModifier) {
        // At the sheet's edge the same label comes back and the key still counts as handled, so an
        // arrow does not scroll the view there. Other keys, such as Page Down, go on to the scroll
        // area.
        if (const std::optional<LabelCell> cell = labelForKey(key)) {
            moveFocus(*cell, event->modifiers() & Qt::ShiftModifier);
            return;
        }
    }
    QAbstractScrollArea::keyPressEvent(event);
}

} // namespace labelon

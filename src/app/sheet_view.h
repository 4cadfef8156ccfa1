// The window's view of the sheet: draws on demand only the part in sight, at
// the current zoom and at the screen's device pixel ratio, with the code that
// draws the picture, the printed pages and PDF. Clicking labels uses or skips
// them; its context menu starts a partly used sheet, selects or clears all.
// From the keyboard, arrows move a focus frame over the labels, Space uses or
// skips the framed one, Shift+arrows use the labels passed over.
#pragma once

#include "definition/label_definition.h"
#include "render/sheet_selection.h"

#include <QAbstractScrollArea>
#include <QSizeF>
#include <optional>

class QAction;
class QMenu;

namespace labelon {

struct TPrintOptions;

inline constexpr double kStandardZoom = 2; // pixels per unit, as the picture is drawn
inline constexpr double kZoomStep = 1.25;
// The zooms the view allows for any sheet; each sheet narrows the range (the
// whole sheet at least 16 pixels, at most 2^28).
inline constexpr double kLargestZoom = 64;
inline constexpr double kSmallestZoom = 16.0 / 2147483647.0;

// The zoom (device-independent pixels per unit) that shows a length at its
// real size on a screen of the given physical dots per inch (as QScreen
// gives them, in device-independent pixels). The view has one zoom for
// both directions, so a screen whose dots are not square gets their mean;
// none where the screen does not know its size.
std::optional<double> RealSizeZoom(double millimetresPerUnit, QSizeF physicalDotsPerInch);

class SheetView : public QAbstractScrollArea {
    Q_OBJECT

public:
    // Reads the print date and changes the selection of options, which must outlive the view.
    explicit SheetView(TPrintOptions& options, QWidget* parent = nullptr);

    // Shows another sheet (the view keeps a copy) at the same zoom.
    void ShowSheet(const TLabelDefinition& definition);
    // The date or the selection changed elsewhere.
    void Redraw();

    // Pixels per unit of the definition (device-independent pixels).
    double zoom() const { return m_zoom; }
    // Until a zoom is chosen (by a command or a stored one), the view shows
    // kStandardZoom, or less where the whole sheet would not otherwise fit.
    bool hasChosenZoom() const { return m_zoomChosen; }
    // Zooms about a point of the viewport, or about its centre; kept within
    // what the sheet allows.
    void ChooseZoom(double pixelsPerUnit, std::optional<QPointF> anchor = std::nullopt);
    void ZoomIn();
    void ZoomOut();
    void ZoomToStandard();
    void ZoomToFit();
    // The sheet at its real size on this screen; only for a sheet whose
    // definition names its unit.
    void ZoomToRealSize();
    // The zoom at which the whole sheet fits without scroll bars.
    double FitZoom() const;
    double MinimumZoom() const;
    double MaximumZoom() const;

    // The label under a point of the viewport, if any.
    std::optional<LabelCell> LabelAt(QPoint viewportPoint) const;
    // A label's box in viewport coordinates.
    QRectF LabelRect(LabelCell cell) const;

    // The label in the focus frame, once the keyboard or a click has put it there.
    std::optional<LabelCell> FocusedLabel() const { return m_focus; }

    // The context menu for a point of the viewport; the caller owns it.
    QMenu* ContextMenuAt(QPoint viewportPoint);
    QList<QAction*> ZoomActions() const;

signals:
    void selectionChanged();
    void zoomChanged(double pixelsPerUnit);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    QAction* makeZoomAction(
        const QString& text, const QList<QKeySequence>& keys, void (SheetView::*command)());
    void applyDefaultZoom();
    std::optional<double> realSizeZoom() const;
    void setZoom(double pixelsPerUnit, QPointF anchor);
    void updateScrollBars();
    QPointF unitsAt(QPointF viewportPoint) const;
    QSizeF contentSize() const;
    void changeSelection(const std::function<void(SheetSelection&)>& change);
    void drawDragBox(QPainter& painter) const;
    void drawFocusFrame(QPainter& painter) const;
    // The label a key leads to from the focused one; none for other keys.
    std::optional<LabelCell> labelForKey(int key) const;
    void moveFocus(LabelCell cell, bool chooseOnTheWay);
    void scrollToLabel(LabelCell cell);

    TPrintOptions& m_options;
    TLabelDefinition m_definition;
    bool m_hasSheet = false;
    double m_zoom = kStandardZoom;
    bool m_zoomChosen = false;

    std::optional<LabelCell> m_pressed; // where the left button went down
    QPoint m_pressPoint;
    std::optional<LabelCell> m_dragEnd; // while dragging
    std::optional<LabelCell> m_anchor;  // the last label clicked, for shift-click
    std::optional<LabelCell> m_focus;   // the keyboard's label

    QAction* m_zoomIn;
    QAction* m_zoomOut;
    QAction* m_zoomStandard;
    QAction* m_zoomFit;
    QAction* m_zoomRealSize;
};

} // namespace labelon

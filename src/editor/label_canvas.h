// One label drawn large, with the date box and the caption boxes on it; a
// box is moved by dragging it and resized by dragging its lower right corner.
#pragma once

#include <QRect>
#include <QString>
#include <QWidget>
#include <optional>
#include <vector>

namespace labelon {

struct CanvasBox {
    QRect rect; // in the definition's units, from the label's top-left corner
    QString text;
    int fontHeight = 0;
};

class LabelCanvas : public QWidget {
    Q_OBJECT

public:
    explicit LabelCanvas(QWidget* parent = nullptr);

    void setLabel(QSize labelSize, const QString& fontName);
    // Index 0 is the date, 1 to 10 the captions; an empty rect is no box.
    void setBoxes(const std::vector<CanvasBox>& boxes);
    const std::vector<CanvasBox>& boxes() const { return m_boxes; }

    // Where a point of the label is drawn, for tests and the mouse.
    QPointF toWidget(QPointF labelPoint) const;

    QSize sizeHint() const override { return {360, 220}; }
    // A drag moves a box through many places; it is one edit when it ends.
    bool isDragging() const { return m_drag.has_value(); }

signals:
    void boxChanged(int index, QRect rect);
    void dragFinished();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    enum class DragKind { Move, Resize };
    struct Drag {
        int index;
        DragKind kind;
        QPointF start; // in label units
        QRect original;
    };

    double scale() const;
    QPointF origin() const;
    QPointF toLabel(QPointF widgetPoint) const;
    std::optional<Drag> dragAt(QPointF widgetPoint) const;

    QSize m_labelSize;
    QString m_fontName;
    std::vector<CanvasBox> m_boxes;
    std::optional<Drag> m_drag;
};

} // namespace labelon

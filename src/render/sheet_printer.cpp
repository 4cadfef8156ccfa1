#include "render/sheet_printer.h"

#include "render/label_font.h"

#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrinter>
#include <algorithm>

namespace labelon {
namespace {

void UseWholePaper(QPagedPaintDevice& device)
{
    QPageLayout layout = device.pageLayout();
    layout.setMode(QPageLayout::FullPageMode);
    device.setPageLayout(layout);
}

// Logical (0, 0) is the paper's corner, (width, height) the opposite one;
// the two directions scale independently.
void MapDefinitionOntoPaper(
    QPainter& painter, const QPagedPaintDevice& device, const TLabelPaper& paper)
{
    painter.setWindow(0, 0, paper.width, paper.height);
    painter.setViewport(0, 0, device.width(), device.height());
}

void SetUpTextDrawing(QPainter& painter, const TLabelPaper& paper)
{
    UseDefinitionFace(painter, paper);
    painter.setPen(Qt::black);
    // Each text covers what lies under it with white, as later texts cover earlier ones.
    painter.setBackgroundMode(Qt::OpaqueMode);
    painter.setBackground(Qt::white);
    painter.setRenderHint(QPainter::TextAntialiasing);
}

} // namespace

bool NeedsCopiesConfirmation(const TLabelPaper& paper, int copies, const LabelSelection& isSelected)
{
    if (copies <= 1)
        return false;
    const int rows = std::clamp(paper.rows, 0, kSelectableGridSize);
    const int columns = std::clamp(paper.columns, 0, kSelectableGridSize);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            if (!isSelected(column, row))
                return true;
        }
    }
    return false;
}

QString UnprintablePaperReason(const TLabelPaper& paper)
{
    if (paper.width > 0 && paper.height > 0)
        return {};
    return QStringLiteral(
        "用紙の幅と高さが 0 より大きくないため印刷できません (width = %1, height = %2)")
        .arg(paper.width)
        .arg(paper.height);
}

QString PrintSheet(QPagedPaintDevice& device, const TLabelDefinition& definition, int copies,
    QDate printDate, const LabelSelection& isSelected)
{
    const TLabelPaper& paper = definition.paper;
    if (QString reason = UnprintablePaperReason(paper); !reason.isEmpty())
        return reason;
    UseWholePaper(device);
    QPainter painter;
    if (!painter.begin(&device))
        return QStringLiteral("印刷を開始できませんでした");

    MapDefinitionOntoPaper(painter, device, paper);
    SetUpTextDrawing(painter, paper);
    TLabelLayout layout;
    BuildLabelLayout(layout, painter, definition, printDate); // one date for every page

    for (int page = 1; page <= std::max(copies, 1); ++page) {
        if (page > 1 && !device.newPage()) {
            painter.end();
            return QStringLiteral("%1 ページ目を始められませんでした").arg(page);
        }
        DrawLabelTexts(layout, painter, isSelected, paper.width, paper.height);
    }
    if (!painter.end())
        return QStringLiteral("印刷を終えられませんでした");
    return {};
}

QString PrintOnPrinter(QPrinter& printer, const TLabelDefinition& definition, int copies,
    QDate printDate, const LabelSelection& isSelected)
{
    printer.setCopyCount(1);
    printer.setCollateCopies(false);
    printer.setFullPage(true);
    return PrintSheet(printer, definition, copies, printDate, isSelected);
}

} // namespace labelon

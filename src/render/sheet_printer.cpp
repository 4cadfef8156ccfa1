#include "render/sheet_printer.h"

#include "definition/paper_unit.h"
#include "render/alignment_sheet.h"
#include "render/label_font.h"
#include "render/sheet_geometry.h"

#include <QPagedPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace labelon {
namespace {

void UseWholePaper(QPagedPaintDevice& device)
{
    QPageLayout layout = device.pageLayout();
    layout.setMode(QPageLayout::FullPageMode);
    device.setPageLayout(layout);
}

QSizeF PageSizeMm(const QPagedPaintDevice& device)
{
    return device.pageLayout().fullRect(QPageLayout::Millimeter).size();
}

// The sheet on the page, in millimetres: its real size when the definition
// names a unit, else the whole page.
QSizeF SheetSizeMm(const QPagedPaintDevice& device, const TLabelPaper& paper)
{
    return PaperSizeMm(paper).value_or(PageSizeMm(device));
}

int DevicePixels(qreal millimetres, int dotsPerInch)
{
    return std::max(1, qRound(millimetres * dotsPerInch / 25.4));
}

// Logical (0, 0) is the paper's corner, (width, height) the opposite one;
// the two directions scale independently. Without a unit the paper is
// stretched over the whole page; with one it keeps its size at the page's
// top left.
void MapDefinitionOntoPaper(
    QPainter& painter, const QPagedPaintDevice& device, const TLabelPaper& paper)
{
    painter.setWindow(0, 0, paper.width, paper.height);
    const std::optional<QSizeF> realMm = PaperSizeMm(paper);
    if (!realMm) {
        painter.setViewport(0, 0, device.width(), device.height());
        return;
    }
    painter.setViewport(0, 0, DevicePixels(realMm->width(), device.logicalDpiX()),
        DevicePixels(realMm->height(), device.logicalDpiY()));
}

// The move on the paper, given in millimetres, as a transformation of the
// definition's units: into millimetres, moved, and back.
void MoveOnPaper(QPainter& painter, const QPagedPaintDevice& device, const TLabelPaper& paper,
    const QTransform& onPaperMm)
{
    if (onPaperMm.isIdentity())
        return; // not even an identity matrix in the output: the drawing stays as it was
    const QSizeF sheetMm = SheetSizeMm(device, paper);
    const QTransform unitsToMm
        = QTransform::fromScale(sheetMm.width() / paper.width, sheetMm.height() / paper.height);
    painter.setWorldTransform(unitsToMm * onPaperMm * unitsToMm.inverted());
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

// How far across and down the paper, in the definition's units, drawing
// can show once the page has been moved: a smaller scale shows more.
QSizeF VisibleUnits(const QPainter& painter, const TLabelPaper& paper)
{
    const QRectF shown
        = painter.worldTransform().inverted().mapRect(QRectF(0, 0, paper.width, paper.height));
    return {std::ceil(std::max<qreal>(shown.right(), paper.width)),
        std::ceil(std::max<qreal>(shown.bottom(), paper.height))};
}

// Begins the job, lets prepare set up the painter once, then draws pages
// pages (at least one, counted from 0), asking the progress between pages.
QString DrawPages(QPagedPaintDevice& device, const TLabelPaper& paper, int pageCount,
    const PageOptions& options, const std::function<void(QPainter&)>& prepare,
    const std::function<void(QPainter&, int page)>& drawPage)
{
    if (QString reason = UnprintablePaperReason(paper); !reason.isEmpty())
        return reason;
    UseWholePaper(device);
    QPainter painter;
    if (!painter.begin(&device))
        return QStringLiteral("印刷を開始できませんでした");

    MapDefinitionOntoPaper(painter, device, paper);
    prepare(painter); // measured before the move, so a calibration cannot change the layout
    MoveOnPaper(painter, device, paper, options.onPaperMm);

    const int pages = std::max(pageCount, 1);
    for (int page = 1; page <= pages; ++page) {
        if (page > 1 && !device.newPage()) {
            painter.end();
            return QStringLiteral("%1 ページ目を始められませんでした").arg(page);
        }
        drawPage(painter, page - 1);
        if (options.progress && !options.progress(page, pages) && page < pages) {
            painter.end();
            return JobStoppedText();
        }
    }
    if (!painter.end())
        return QStringLiteral("印刷を終えられませんでした");
    return {};
}

// The texts of the labels that each page's selection chooses.
QString DrawTexts(QPagedPaintDevice& device, const TLabelDefinition& definition, int pageCount,
    const std::function<const LabelSelection&(int page)>& selectionOf, QDate printDate,
    const PageOptions& options)
{
    const TLabelPaper& paper = definition.paper;
    TLabelLayout layout;
    return DrawPages(
        device, paper, pageCount, options,
        [&](QPainter& painter) {
            SetUpTextDrawing(painter, paper);
            BuildLabelLayout(layout, painter, definition, printDate); // one date for every page
        },
        [&](QPainter& painter, int page) {
            const QSizeF visible = VisibleUnits(painter, paper);
            DrawLabelTexts(layout, painter, selectionOf(page),
                static_cast<std::int64_t>(visible.width()),
                static_cast<std::int64_t>(visible.height()));
        });
}

} // namespace

QString JobStoppedText()
{
    return QStringLiteral("印刷を取り消しました");
}

bool NeedsCopiesConfirmation(const TLabelPaper& paper, int copies, const SheetSelection& selection)
{
    if (copies <= 1)
        return false;
    const SheetSelection sheet = SheetSelection::ForPaper(paper);
    const std::int64_t columns = std::min(sheet.columns(), selection.columns());
    const std::int64_t rows = std::min(sheet.rows(), selection.rows());
    return selection.SelectedCountWithin(columns, rows) < columns * rows;
}

std::optional<BlankSheet> WhyBlank(const TLabelPaper& paper, const SheetSelection& selection)
{
    const SheetSelection sheet = SheetSelection::ForPaper(paper);
    if (sheet.LabelCount() == 0)
        return BlankSheet::NoLabelOnPaper;
    const std::int64_t columns = std::min(sheet.columns(), selection.columns());
    const std::int64_t rows = std::min(sheet.rows(), selection.rows());
    // Labels beyond the selection's own count as chosen, as IsSelected has them.
    const bool beyondSelection = columns * rows < sheet.LabelCount();
    if (!beyondSelection && selection.SelectedCountWithin(columns, rows) == 0)
        return BlankSheet::NoLabelChosen;
    return std::nullopt;
}

QString TooManyLabelsReason(const TLabelPaper& paper)
{
    const std::int64_t labels = LabelsOnPaper(paper);
    if (labels <= kMostLabelsOnPaper)
        return {};
    return QStringLiteral("用紙の上のラベルが %1 枚あり、描ける %2 枚を超えています "
                          "(columns = %3, rows = %4)")
        .arg(labels)
        .arg(kMostLabelsOnPaper)
        .arg(paper.columns)
        .arg(paper.rows);
}

QString UnprintablePaperReason(const TLabelPaper& paper)
{
    if (paper.width > 0 && paper.height > 0)
        return TooManyLabelsReason(paper);
    return QStringLiteral(
        "用紙の幅と高さが 0 より大きくないため印刷できません (width = %1, height = %2)")
        .arg(paper.width)
        .arg(paper.height);
}

QString PrintSheet(QPagedPaintDevice& device, const TLabelDefinition& definition, int copies,
    QDate printDate, const LabelSelection& isSelected, const PageOptions& options)
{
    return DrawTexts(
        device, definition, copies, [&](int) -> const LabelSelection& { return isSelected; },
        printDate, options);
}

QString PrintSheets(QPagedPaintDevice& device, const TLabelDefinition& definition,
    const std::vector<LabelSelection>& pages, QDate printDate, const PageOptions& options)
{
    if (pages.empty())
        return QStringLiteral("印刷するページがありません");
    return DrawTexts(
        device, definition, static_cast<int>(pages.size()),
        [&](int page) -> const LabelSelection& { return pages[static_cast<std::size_t>(page)]; },
        printDate, options);
}

QString PrintAlignmentSheet(
    QPagedPaintDevice& device, const TLabelPaper& paper, int copies, const PageOptions& options)
{
    return DrawPages(
        device, paper, copies, options, [](QPainter&) {},
        [&](QPainter& painter, int) {
            DrawAlignmentSheet(painter, paper, SheetSizeMm(device, paper));
        });
}

} // namespace labelon

// The sheet as the window shows it: a grey frame around every label and the
// texts in the selected ones, at any number of pixels per unit of the
// definition. The whole picture (labelon-cli png) and the part of it that the
// window's view shows are drawn by the same code.
#pragma once

#include "definition/label_definition.h"
#include "render/label_layout.h"
#include "render/sheet_selection.h"

#include <QDate>
#include <QImage>
#include <QRect>
#include <QSize>

class QPainter;

namespace labelon {

inline constexpr double kPreviewPixelsPerUnit = 2;

// Beyond these the picture shows the top-left part of the sheet at the same scale.
inline constexpr std::int64_t kPreviewMaxSide = 16384;
inline constexpr std::int64_t kPreviewMaxPixels = std::int64_t {1} << 25;

// Beyond this many labels in sight, the window draws them cheaply (see PictureArea).
inline constexpr std::int64_t kMostLabelsDrawnOneByOne = 1500;

// Which part of the sheet's picture to draw, and how.
struct PictureArea {
    double pixelsPerUnit = kPreviewPixelsPerUnit;
    // In pixels of the whole picture, whose (0, 0) is the paper's top-left corner.
    QRect pixels;
    // Labels this selection skips are shaded and crossed out: for the
    // window, never for output. Nothing is marked without one.
    const SheetSelection* marked = nullptr;
    // More than kMostLabelsDrawnOneByOne labels in the area: frames become
    // lines across the area (or a grey tint where even those would merge),
    // skipped ones are shaded block by block, and no text is drawn.
    bool simplifyCrowded = false;
};

// Empty when the paper's width or height is 0 or less: there is no picture.
QSize PreviewPictureSize(const TLabelPaper& paper, double pixelsPerUnit = kPreviewPixelsPerUnit);

// Whether the picture at this scale shows the whole sheet, within the bounds.
bool PreviewShowsWholeSheet(const TLabelPaper& paper, double pixelsPerUnit);

// The largest scale, to three significant digits, at which the picture shows
// the whole sheet; 0 when there is no picture.
double LargestWholePreviewScale(const TLabelPaper& paper);

// A null image when there is no picture; std::bad_alloc when there is no
// memory for it.
QImage RenderSheetPreview(const TLabelDefinition& definition, QDate printDate,
    const LabelSelection& isSelected, double pixelsPerUnit = kPreviewPixelsPerUnit);

// Draws area.pixels of the picture with its top-left corner at the painter's
// (0, 0), onto a white background. Only labels within the area are visited.
void DrawSheetPicture(QPainter& painter, const TLabelDefinition& definition, QDate printDate,
    const LabelSelection& isSelected, const PictureArea& area);

// The layout as the preview measures it, also for sheets without a picture.
TLabelLayout PreviewLayout(const TLabelDefinition& definition, QDate printDate);

} // namespace labelon

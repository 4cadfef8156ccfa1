// The sheet as the window shows it: two pixels per unit of the definition,
// a grey frame around every label and the texts in the selected ones.
#pragma once

#include "definition/label_definition.h"
#include "render/label_layout.h"

#include <QDate>
#include <QImage>
#include <QSize>

namespace labelon {

inline constexpr int kPreviewPixelsPerUnit = 2;

// Beyond these the picture shows the top-left part of the sheet at the same scale.
inline constexpr std::int64_t kPreviewMaxSide = 16384;
inline constexpr std::int64_t kPreviewMaxPixels = std::int64_t {1} << 25;

// Empty when the paper's width or height is 0 or less: there is no picture.
QSize PreviewPictureSize(const TLabelPaper& paper);

// A null image when there is no picture; std::bad_alloc when there is no
// memory for it.
QImage RenderSheetPreview(
    const TLabelDefinition& definition, QDate printDate, const LabelSelection& isSelected);

// The layout as the preview measures it, also for sheets without a picture.
TLabelLayout PreviewLayout(const TLabelDefinition& definition, QDate printDate);

} // namespace labelon

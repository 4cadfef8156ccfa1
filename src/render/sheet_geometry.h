// Where the labels of a sheet are, in 64-bit arithmetic so that no sheet of
// 32-bit values can overflow, and which of them can touch a given area.
#pragma once

#include "definition/label_definition.h"

#include <cstdint>
#include <optional>

namespace labelon {

struct LabelOrigin {
    std::int64_t x;
    std::int64_t y;
};

// Top-left corner of the label in the given column and row (from 0).
LabelOrigin LabelOriginAt(const TLabelPaper& paper, std::int64_t column, std::int64_t row);

// A half-open range of label indices along one axis.
struct IndexRange {
    std::int64_t begin = 0;
    std::int64_t end = 0;

    bool empty() const { return begin >= end; }
};

// The labels along one axis are at margin + i * pitch for i in [0, count).
// Each covers [start + low, start + high) with what is drawn for it; the
// answer is the range of those that reach into [0, extent). Labels that all
// share one position (pitch 0) look the same drawn once or many times, so at
// most the first nine are given: eight with check boxes of their own and one
// that stands for the rest.
IndexRange VisibleIndices(std::int64_t margin, std::int64_t pitch, std::int64_t count,
    std::int64_t low, std::int64_t high, std::int64_t extent);

// How many labels lie on the paper, wholly or in part (of labels that all
// share one place, the nine that VisibleIndices gives).
std::int64_t LabelsOnPaper(const TLabelPaper& paper);

// Real stock has at most a few thousand labels on a sheet; beyond this many
// a sheet is refused with the reason rather than drawn for minutes.
inline constexpr std::int64_t kMostLabelsOnPaper = 100000;

// The label along one axis (at margin + i * pitch, covering size from
// there) that holds position; where labels overlap, the later one, which is
// drawn on top.
std::optional<std::int64_t> LabelIndexAt(std::int64_t margin, std::int64_t pitch, std::int32_t size,
    std::int64_t count, double position);

} // namespace labelon

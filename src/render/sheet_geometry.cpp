#include "render/sheet_geometry.h"

#include <algorithm>
#include <cmath>

namespace labelon {
namespace {

std::int64_t FloorDiv(std::int64_t a, std::int64_t b)
{
    const std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

std::int64_t CeilDiv(std::int64_t a, std::int64_t b)
{
    const std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) == (b < 0)) ? q + 1 : q;
}

// Indices i with lowBound < i * pitch < highBound, for pitch > 0.
IndexRange StrictlyBetween(std::int64_t lowBound, std::int64_t highBound, std::int64_t pitch)
{
    return {FloorDiv(lowBound, pitch) + 1, CeilDiv(highBound, pitch)};
}

constexpr std::int64_t kSamePlaceLimit = 9;

} // namespace

LabelOrigin LabelOriginAt(const TLabelPaper& paper, std::int64_t column, std::int64_t row)
{
    // |column| and |row| < 2^31 and each pitch < 2^32: the products stay below 2^63.
    const std::int64_t columnPitch = std::int64_t {paper.label_width} + paper.column_margin;
    const std::int64_t rowPitch = std::int64_t {paper.label_height} + paper.row_margin;
    return {paper.left_margin + column * columnPitch, paper.top_margin + row * rowPitch};
}

IndexRange VisibleIndices(std::int64_t margin, std::int64_t pitch, std::int64_t count,
    std::int64_t low, std::int64_t high, std::int64_t extent)
{
    if (count <= 0 || extent <= 0 || low >= high)
        return {};
    // Label i reaches into the area when margin + i*pitch + high > 0
    // and margin + i*pitch + low < extent.
    const std::int64_t lowBound = -high - margin;
    const std::int64_t highBound = extent - low - margin;
    IndexRange range;
    if (pitch > 0) {
        range = StrictlyBetween(lowBound, highBound, pitch);
    } else if (pitch < 0) {
        // i*pitch = (-i)*(-pitch): solve for j = -i, then turn [jBegin, jEnd) around.
        const IndexRange mirrored = StrictlyBetween(lowBound, highBound, -pitch);
        range = {1 - mirrored.end, 1 - mirrored.begin};
    } else {
        if (!(0 > lowBound && 0 < highBound))
            return {};
        return {0, std::min(count, kSamePlaceLimit)};
    }
    return {std::max<std::int64_t>(range.begin, 0), std::min(range.end, count)};
}

std::int64_t LabelsOnPaper(const TLabelPaper& paper)
{
    const auto along = [](std::int64_t margin, std::int64_t pitch, std::int64_t count,
                           std::int32_t size, std::int64_t extent) {
        const IndexRange range = VisibleIndices(margin, pitch, count,
            std::min<std::int64_t>(0, size), std::max<std::int64_t>(0, size) + 1, extent);
        return range.empty() ? std::int64_t {0} : range.end - range.begin;
    };
    // Each factor is below 2^31: the product fits.
    return along(paper.left_margin, std::int64_t {paper.label_width} + paper.column_margin,
               paper.columns, paper.label_width, paper.width)
        * along(paper.top_margin, std::int64_t {paper.label_height} + paper.row_margin, paper.rows,
            paper.label_height, paper.height);
}

std::optional<std::int64_t> LabelIndexAt(
    std::int64_t margin, std::int64_t pitch, std::int32_t size, std::int64_t count, double position)
{
    if (count <= 0 || size == 0)
        return std::nullopt;
    const double low = std::min<std::int32_t>(0, size);
    const double high = std::max<std::int32_t>(0, size);
    const double offset = position - static_cast<double>(margin);
    if (pitch == 0) {
        if (offset >= low && offset < high)
            return std::min(count, kSamePlaceLimit) - 1; // the one drawn last
        return std::nullopt;
    }
    if (pitch < 0) // the mirror image: positions and spans turned around
        return LabelIndexAt(-margin, -pitch, -size, count, -position);
    // The last label that starts at or before the position; if it does not
    // reach it, no earlier one does.
    const double last = std::floor((offset - low) / static_cast<double>(pitch));
    if (last < 0)
        return std::nullopt;
    const auto index = std::min(count - 1, static_cast<std::int64_t>(std::min(last, 9.0e18)));
    const double start = static_cast<double>(index) * static_cast<double>(pitch);
    if (offset < start + high)
        return index;
    return std::nullopt;
}

} // namespace labelon

#include "definition/labels_on_paper.h"

#include <algorithm>
#include <cstdint>

namespace labelon {
namespace {

// Floor division for a positive divisor.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b)
{
    return a / b - (a % b != 0 && a < 0 ? 1 : 0);
}

// Whether one of the labels at margin + i * pitch (i in [0, count)), each
// covering size from there, reaches into [0, extent). A label of size 0
// counts as one unit wide, as the sheet's drawing counts it.
bool AnyAlongAxis(std::int64_t margin, std::int64_t pitch, std::int64_t count, std::int64_t size,
    std::int64_t extent)
{
    if (count <= 0 || extent <= 0)
        return false;
    // Label i reaches in when low < margin + i * pitch < high.
    const std::int64_t low = -(std::max<std::int64_t>(0, size) + 1);
    const std::int64_t high = extent - std::min<std::int64_t>(0, size);
    if (pitch == 0)
        return low < margin && margin < high;
    if (pitch < 0) {
        // First i with margin + i * pitch < high, then is it still above low?
        const std::int64_t first = std::max<std::int64_t>(0, FloorDiv(margin - high, -pitch) + 1);
        return first < count && margin + first * pitch > low;
    }
    // First i with margin + i * pitch > low, then is it still below high?
    const std::int64_t first = std::max<std::int64_t>(0, FloorDiv(low - margin, pitch) + 1);
    return first < count && margin + first * pitch < high;
}

} // namespace

QString NoLabelOnPaperReason(const TLabelPaper& paper)
{
    if (paper.columns <= 0 || paper.rows <= 0) {
        return QStringLiteral("列数 (columns) と行数 (rows) は 1 以上にしてください"
                              "（今は %1 列 %2 行で、ラベルが 1 枚もありません）。")
            .arg(paper.columns)
            .arg(paper.rows);
    }
    const bool across
        = AnyAlongAxis(paper.left_margin, std::int64_t {paper.label_width} + paper.column_margin,
            paper.columns, paper.label_width, paper.width);
    const bool down
        = AnyAlongAxis(paper.top_margin, std::int64_t {paper.label_height} + paper.row_margin,
            paper.rows, paper.label_height, paper.height);
    if (across && down)
        return {};
    return QStringLiteral("用紙の上にラベルが 1 枚もありません（%1）。用紙の大きさ、余白、"
                          "ラベルの大きさと間隔を確かめてください。")
        .arg(across ? QStringLiteral("縦の位置が用紙の外です")
                    : QStringLiteral("横の位置が用紙の外です"));
}

} // namespace labelon

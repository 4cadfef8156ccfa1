/*
 * Checks the arithmetic that places labels on a sheet, finds those in sight or under a position,
 * and tells whether a paper holds a label at all. Along each axis label i starts at margin + i *
 * pitch, where the pitch is the label's size plus the gap and may be zero or negative. Direct
 * calculations are compared with a plain walk over small random sheets, and the extreme values
 * that cannot be walked have worked results.
 */
#include "render/sheet_geometry.h"

#include "definition/labels_on_paper.h"

#include <gtest/gtest.h>
#include <random>

namespace labelon {
namespace {

// Every index, one by one: what VisibleIndices must agree with.
IndexRange VisibleByWalking(std::int64_t margin, std::int64_t pitch, std::int64_t count,
    std::int64_t low, std::int64_t high, std::int64_t extent)
{
    IndexRange range {0, 0};
    if (extent <= 0 || low >= high)
        return range; // an empty area, or nothing drawn: nothing shows
    bool found = false;
    for (std::int64_t i = 0; i < count; ++i) {
        const std::int64_t start = margin + i * pitch;
        // A label that only touches the area does not show. With margin -10, pitch 10, reach 0 to
        // 10 and extent 20, label 0 ends at 0 and label 3 starts at 20, so the range is 1 to 3,
        // end excluded.
        if (start + high > 0 && start + low < extent) {
            if (!found)
                range.begin = i;
            found = true;
            // Starts run in one direction as the index grows, so the visible labels have no gaps
            // and a begin and an end describe them all.
            range.end = i + 1;
        }
    }
    return found ? range : IndexRange {0, 0};
}

TEST(VisibleIndices, AgreesWithWalkingEveryLabel)
{
    // A fixed seed repeats the same sheets on each run with the same standard library, so a
    // failure can be reproduced.
    std::mt19937 random(20261215);
    std::uniform_int_distribution<int> small(-40, 40);
    std::uniform_int_distribution<int> count(0, 30);
    for (int round = 0; round < 20000; ++round) {
        // The division keeps pitches within -10 to 10 and turns draws of -3 to 3 into pitch 0, so
        // that special case comes up often.
        const std::int64_t margin = small(random), pitch = small(random) / 4, n = count(random);
        std::int64_t low = small(random) / 2, high = small(random) / 2;
        if (low > high)
            std::swap(low, high);
        const std::int64_t extent = small(random) + 20;
        const IndexRange expected = VisibleByWalking(margin, pitch, n, low, high, extent);
        const IndexRange actual = VisibleIndices(margin, pitch, n, low, high, extent);
        SCOPED_TRACE(testing::Message()
            << "margin " << margin << " pitch " << pitch << " count " << n << " reach [" << low
            << ", " << high << ") extent " << extent);
        if (pitch == 0 && !expected.empty()) {
            // Labels in one place are drawn at most nine times.
            EXPECT_EQ(actual.begin, 0);
            EXPECT_EQ(actual.end, std::min<std::int64_t>(n, 9));
            continue;
        }
        // Empty ranges are compared by emptiness alone, since their begin and end may differ.
        EXPECT_EQ(actual.empty(), expected.empty());
        if (!expected.empty()) {
            EXPECT_EQ(actual.begin, expected.begin);
            EXPECT_EQ(actual.end, expected.end);
        }
    }
}

TEST(VisibleIndices, LargestSheetsGiveOnlyTheLabelsOnThePaper)
{
    // 2147483647 labels 1 unit apart on a paper 100 units wide: 100 of them show.
    const IndexRange range = VisibleIndices(0, 1, INT32_MAX, 0, 1, 100);
    EXPECT_EQ(range.begin, 0);
    EXPECT_EQ(range.end, 100);
    // The largest pitches and margins do not overflow.
    const IndexRange far
        = VisibleIndices(INT32_MIN, 2 * std::int64_t {INT32_MAX}, INT32_MAX, 0, INT32_MAX, 100);
    // Label 0 covers -2147483648 to -1 and label 1 starts at 2147483646, so the paper lies between
    // them and the range is empty at 1.
    EXPECT_EQ(far.begin, 1);
    EXPECT_EQ(far.end, 1);
}

TEST(LabelOriginAt, UsesSixtyFourBitsAndTheWorkedExample)
{
    TLabelPaper paper;
    paper.left_margin = 7;
    paper.top_margin = 13;
    paper.label_width = 63;
    paper.label_height = 33;
    paper.column_margin = 3;
    // 7 + 2 * (63 + 3) = 139 across and 13 + 33 = 46 down.
    const LabelOrigin origin = LabelOriginAt(paper, 2, 1);
    EXPECT_EQ(origin.x, 139);
    EXPECT_EQ(origin.y, 46);

    paper.left_margin = INT32_MAX;
    paper.label_width = INT32_MAX;
    paper.column_margin = INT32_MAX;
    // The sum is a little below 2^63, so it still fits, but only if it is widened before
    // multiplying.
    EXPECT_EQ(LabelOriginAt(paper, INT32_MAX, 0).x,
        std::int64_t {INT32_MAX} + std::int64_t {INT32_MAX} * (2 * std::int64_t {INT32_MAX}));
}

TEST(LabelIndexAt, FindsTheLabelUnderAPosition)
{
    struct Case {
        const char* name;
        std::int64_t margin, pitch;
        std::int32_t size;
        std::int64_t count;
        double position;
        std::optional<std::int64_t> expected;
    };
    // A label holds its first unit but not its end. Where labels overlap the highest index wins,
    // as it is drawn on top: 35 lies in both 0 to 40 and 30 to 70. Of 100 labels in one place only
    // the first nine are drawn, so the top one is index 8.
    const Case cases[] = {
        {"inside the first", 10, 50, 40, 4, 12.5, 0},
        {"on the first unit of the second", 10, 50, 40, 4, 60, 1},
        {"in the gap between", 10, 50, 40, 4, 55, std::nullopt},
        {"before the margin", 10, 50, 40, 4, 9.9, std::nullopt},
        {"past the last", 10, 50, 40, 4, 10 + 3 * 50 + 40, std::nullopt},
        {"inside the last", 10, 50, 40, 4, 10 + 3 * 50 + 39.9, 3},
        {"overlapping: the later one", 0, 30, 40, 4, 35, 1},
        {"negative pitch runs backwards", 100, -50, 40, 3, 60, 1},
        {"negative pitch, the last label", 100, -50, 40, 3, 15, 2},
        {"negative size spans left of its corner", 100, 50, -40, 3, 145, 1},
        {"all in one place: the one drawn last", 5, 0, 10, 100, 6, 8},
        {"far into the largest sheet", 0, 1, 1, INT32_MAX, 2000000000.5, 2000000000},
        {"no labels", 0, 10, 10, 0, 5, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LabelIndexAt(c.margin, c.pitch, c.size, c.count, c.position), c.expected);
    }
}

// Saving refuses a sheet without labels by its own reckoning: it must agree
// with the drawing's count of labels on the paper for every small sheet.
TEST(NoLabelOnPaperReason, AgreesWithTheLabelsOnThePaper)
{
    std::mt19937 random(16);
    const auto between
        = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    for (int round = 0; round < 20000; ++round) {
        // The ranges include papers without area, grids without labels, and labels of zero or
        // negative size, so the refusals are exercised as well as the sheets that print.
        TLabelPaper paper;
        paper.width = between(-2, 30);
        paper.height = between(-2, 30);
        paper.left_margin = between(-40, 40);
        paper.top_margin = between(-40, 40);
        paper.label_width = between(-8, 8);
        paper.label_height = between(-8, 8);
        paper.column_margin = between(-12, 12);
        paper.row_margin = between(-12, 12);
        paper.columns = between(-1, 4);
        paper.rows = between(-1, 4);
        EXPECT_EQ(NoLabelOnPaperReason(paper).isEmpty(), LabelsOnPaper(paper) > 0)
            << paper.width << "x" << paper.height << " margins " << paper.left_margin << ","
            << paper.top_margin << " label " << paper.label_width << "x" << paper.label_height
            << " gaps " << paper.column_margin << "," << paper.row_margin << " grid "
            << paper.columns << "x" << paper.rows;
        // Stops at the first disagreement instead of reporting up to 20000 of them.
        if (HasFailure())
            return;
    }
}

TEST(NoLabelOnPaperReason, SaysWhatIsMissing)
{
    TLabelPaper paper {true, 2100, 2970, 0, 0, 700, 371, 3, 8, 0, 0, QStringLiteral("x")};
    EXPECT_TRUE(NoLabelOnPaperReason(paper).isEmpty());
    paper.columns = 0;
    EXPECT_TRUE(NoLabelOnPaperReason(paper).contains(QStringLiteral("列数")));
    paper.columns = 3;
    // The first row now starts exactly at the lower edge of the paper, which counts as off it.
    paper.top_margin = 2970;
    EXPECT_TRUE(NoLabelOnPaperReason(paper).contains(QStringLiteral("縦")));
    paper.top_margin = 0;
    // The three columns start at -2200, -1500 and -800, so the last one ends at -100, left of the
    // paper.
    paper.left_margin = -2200;
    EXPECT_TRUE(NoLabelOnPaperReason(paper).contains(QStringLiteral("横")));
    // Large values stay in range: the last of many columns reaches the paper.
    paper.left_margin = -2147483647;
    paper.label_width = 1;
    // The pitch is 1 + 2147483646 = 2147483647, so the second column starts at 0, on the paper.
    paper.column_margin = 2147483646;
    paper.columns = 2;
    EXPECT_TRUE(NoLabelOnPaperReason(paper).isEmpty());
}

} // namespace
} // namespace labelon

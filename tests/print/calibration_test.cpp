/*
 * Tries the arithmetic of a calibration without files or a printer: a range check that answers
 * with the first pair out of bounds, or with nothing, and the transform from a position on the
 * paper to where it is printed.
 */
#include "print/calibration.h"

#include "qt_print.h"

#include <cmath>
#include <gtest/gtest.h>

namespace labelon {
namespace {

TEST(CalibrationProblem, NamesThePairOutOfRangeWithItsValues)
{
    struct Case {
        const char* name;
        Calibration calibration;
        std::optional<PrintProblemKind> kind;
    };
    // NaN compares false with every number, so a check for "too small or too large" would let it
    // pass.
    const Case cases[] = {
        {"the edges of the ranges", {-50, 50, 90, 110}, std::nullopt},
        {"offset just beyond 50", {50.01, 0, 100, 100}, PrintProblemKind::OffsetOutOfRange},
        {"offset not a number", {0, std::nan(""), 100, 100}, PrintProblemKind::OffsetOutOfRange},
        {"scale just below 90", {0, 0, 100, 89.99}, PrintProblemKind::ScaleOutOfRange},
        {"both: the offset first", {60, 0, 200, 100}, PrintProblemKind::OffsetOutOfRange},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<PrintProblem> problem = CalibrationProblem(c.calibration);
        ASSERT_EQ(problem.has_value(), c.kind.has_value());
        if (!problem)
            continue;
        EXPECT_EQ(problem->kind, *c.kind);
        const bool offset = *c.kind == PrintProblemKind::OffsetOutOfRange;
        // For {60, 0, 200, 100} this is the offset 60, not the scale 200.
        EXPECT_EQ(problem->x, offset ? c.calibration.offsetXMm : c.calibration.scaleXPercent);
    }
}

TEST(CalibrationOnPaperMm, PrintedIsScaleTimesPositionPlusOffset)
{
    const QTransform move = CalibrationOnPaperMm({2.5, -1, 98, 104});
    // (100, 200) goes to (100.5, 207): the offset is added after scaling.
    const QPointF printed = move.map(QPointF(100, 200));
    EXPECT_DOUBLE_EQ(printed.x(), 0.98 * 100 + 2.5);
    EXPECT_DOUBLE_EQ(printed.y(), 1.04 * 200 - 1);
    EXPECT_TRUE(CalibrationOnPaperMm({}).isIdentity());
    EXPECT_TRUE(IsIdentity({}));
    EXPECT_FALSE(IsIdentity({0, 0, 100, 100.01}));
}

} // namespace
} // namespace labelon

#include "print/calibration.h"

#include <cmath>

namespace labelon {
namespace {

bool Within(double value, double low, double high)
{
    return std::isfinite(value) && value >= low && value <= high;
}

} // namespace

bool OffsetWithinRange(double xMm, double yMm)
{
    return Within(xMm, -kMaxOffsetMm, kMaxOffsetMm) && Within(yMm, -kMaxOffsetMm, kMaxOffsetMm);
}

bool ScaleWithinRange(double xPercent, double yPercent)
{
    return Within(xPercent, kMinScalePercent, kMaxScalePercent)
        && Within(yPercent, kMinScalePercent, kMaxScalePercent);
}

std::optional<PrintProblem> CalibrationProblem(const Calibration& calibration)
{
    PrintProblem problem;
    if (!OffsetWithinRange(calibration.offsetXMm, calibration.offsetYMm)) {
        problem.kind = PrintProblemKind::OffsetOutOfRange;
        problem.x = calibration.offsetXMm;
        problem.y = calibration.offsetYMm;
        return problem;
    }
    if (!ScaleWithinRange(calibration.scaleXPercent, calibration.scaleYPercent)) {
        problem.kind = PrintProblemKind::ScaleOutOfRange;
        problem.x = calibration.scaleXPercent;
        problem.y = calibration.scaleYPercent;
        return problem;
    }
    return std::nullopt;
}

QTransform CalibrationOnPaperMm(const Calibration& calibration)
{
    return QTransform(calibration.scaleXPercent / 100, 0, 0, calibration.scaleYPercent / 100,
        calibration.offsetXMm, calibration.offsetYMm);
}

} // namespace labelon

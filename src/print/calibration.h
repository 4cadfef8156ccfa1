// A printer's calibration: how far and how much its output is to be moved
// and stretched so that the texts land on the labels. The printed position
// is scale x position + offset, from the paper's top-left corner.
#pragma once

#include "print/print_problem.h"

#include <QTransform>
#include <optional>

namespace labelon {

struct Calibration {
    double offsetXMm = 0; // to the right
    double offsetYMm = 0; // down
    double scaleXPercent = 100;
    double scaleYPercent = 100;

    bool operator==(const Calibration&) const = default;
};

inline constexpr double kMaxOffsetMm = 50;
inline constexpr double kMinScalePercent = 90;
inline constexpr double kMaxScalePercent = 110;

// No calibration set: the drawing is left exactly as it is.
inline bool IsIdentity(const Calibration& calibration)
{
    return calibration == Calibration {};
}

// Whether a pair of values is within its range (finite numbers only).
bool OffsetWithinRange(double xMm, double yMm);
bool ScaleWithinRange(double xPercent, double yPercent);

// Nothing when every value is within its range, else the first pair that is
// not (OffsetOutOfRange or ScaleOutOfRange with its values).
std::optional<PrintProblem> CalibrationProblem(const Calibration& calibration);

// The calibration as a transformation of positions on the paper in millimetres.
QTransform CalibrationOnPaperMm(const Calibration& calibration);

} // namespace labelon

// labelon-cli's --offset X,Y (millimetres) and --scale SX,SY (percent),
// decimals allowed.
#pragma once

#include "print/calibration.h"

#include <QString>

namespace labelon::cli {

// Empty on success (the values are set), else a one-line reason (nothing is set).
QString ParseOffsetOption(const QString& text, Calibration& calibration);
QString ParseScaleOption(const QString& text, Calibration& calibration);

} // namespace labelon::cli

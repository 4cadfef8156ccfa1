// labelon-cli's English for what went wrong while keeping a calibration or
// printing: one line, the cause named first, the details as they came.
#pragma once

#include "print/print_problem.h"

#include <QString>

namespace labelon::cli {

QString PrintProblemText(const PrintProblem& problem);

} // namespace labelon::cli

// The window's Japanese for what went wrong while keeping a calibration or
// printing: the cause first, then what the user can do about it. File
// names, printer names and the words of other programs are shown as they are.
#pragma once

#include "print/print_problem.h"

#include <QString>

namespace labelon {

QString PrintProblemMessage(const PrintProblem& problem);

} // namespace labelon

#pragma once

#include "cli/cli.h"

namespace labelon::cli {

// calibrate --printer NAME [--offset X,Y] [--scale SX,SY]
// Stores the values given, then prints the printer's calibration as JSON.
CliResult RunCalibrate(const QStringList& arguments);

} // namespace labelon::cli

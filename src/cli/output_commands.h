#pragma once

#include "cli/cli.h"

namespace labelon::cli {

// pdf [--date D] [--skip R,C]... [--start N] [--copies N | --count N] [--paper A4|Letter|WxHmm]
//     [--calibration PRINTER] [--offset X,Y] [--scale SX,SY] [--alignment] -o OUT.pdf FILE
// --count N prints N labels row by row: the chosen labels of the first sheet
// (after --start and --skip), then every label of each further sheet.
CliResult RunPdf(const QStringList& arguments);

// print [--printer NAME] [--date D] [--skip R,C]... [--start N] [--copies N | --count N]
//       [--offset X,Y] [--scale SX,SY] [--alignment] [--wait] FILE
// Prints the job's number; with --wait, succeeds only once the job has completed.
CliResult RunPrint(const QStringList& arguments, const LiveOutput& live = {});

} // namespace labelon::cli

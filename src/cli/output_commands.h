#pragma once

#include "cli/cli.h"

namespace labelon::cli {

// pdf [--date D] [--skip R,C]... [--start N] [--copies N] [--paper A4|Letter|WxHmm] -o OUT.pdf FILE
CliResult RunPdf(const QStringList& arguments);

// print [--printer NAME] [--date D] [--skip R,C]... [--start N] [--copies N] FILE
CliResult RunPrint(const QStringList& arguments);

} // namespace labelon::cli

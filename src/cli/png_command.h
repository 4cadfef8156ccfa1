#pragma once

#include "cli/cli.h"

namespace labelon::cli {

// png [--date D] [--skip R,C]... [--start N] [--scale S] -o OUT.png FILE: the
// window's picture of the whole sheet, at S pixels per unit (2 by default).
CliResult RunPng(const QStringList& arguments);

} // namespace labelon::cli

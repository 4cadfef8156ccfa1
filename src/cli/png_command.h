#pragma once

#include "cli/cli.h"

namespace labelon::cli {

// png [--date D] [--skip R,C]... -o OUT.png FILE: the window's preview picture.
CliResult RunPng(const QStringList& arguments);

} // namespace labelon::cli

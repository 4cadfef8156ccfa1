#pragma once

#include "cli/cli.h"

namespace labelon::cli {

// check [--json] [--date YYYY-MM-DD] FILE: loads FILE as the window does.
CliResult RunCheck(const QStringList& arguments);

// Only --json measures text (the placed texts of one label).
bool CheckDraws(const QStringList& arguments);

} // namespace labelon::cli

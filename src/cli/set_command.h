#pragma once

#include "cli/cli.h"

namespace labelon::cli {

// set FILE SECTION.KEY=VALUE...: changes or adds values in place, all or nothing.
CliResult RunSet(const QStringList& arguments);

} // namespace labelon::cli

#pragma once

#include "cli/cli.h"

namespace labelon::cli {

// detect FILE...: one line "<code name><TAB><file>" per file.
CliResult RunDetect(const QStringList& arguments);

} // namespace labelon::cli

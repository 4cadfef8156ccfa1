#pragma once

#include "cli/cli.h"

namespace labelon::cli {

// stock [--json]: the catalogue of label stock, the user's file laid over the shipped one.
CliResult RunStock(const QStringList& arguments);

// new --stock ID [--unit mm|0.1mm] [--encoding utf-8|shift_jis] -o FILE:
// a definition for that stock; an existing FILE is never overwritten.
CliResult RunNew(const QStringList& arguments);

} // namespace labelon::cli

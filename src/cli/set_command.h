#pragma once

#include "cli/cli.h"
#include "definition/definition_writer.h"

#include <optional>

namespace labelon::cli {

// "SECTION.KEY=VALUE"; empty when it is not of that form.
std::optional<ValueChange> ParseValueChange(const QString& argument);

// set FILE SECTION.KEY=VALUE...: changes or adds values in place, all or nothing.
CliResult RunSet(const QStringList& arguments);

} // namespace labelon::cli

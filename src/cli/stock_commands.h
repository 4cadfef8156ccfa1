#pragma once

#include "cli/cli.h"
#include "definition/definition_file_text.h"
#include "stock/stock_definition.h"

#include <optional>

namespace labelon::cli {

// stock [--json]: the catalogue of label stock, the user's file laid over the shipped one.
CliResult RunStock(const QStringList& arguments);

std::optional<LengthUnit> ParseLengthUnit(const QString& text);     // "mm" or "0.1mm"
std::optional<FileEncoding> ParseFileEncoding(const QString& text); // "utf-8" or "shift_jis"

// new --stock ID [--unit mm|0.1mm] [--encoding utf-8|shift_jis] -o FILE:
// a definition for that stock; an existing FILE is never overwritten.
CliResult RunNew(const QStringList& arguments);

} // namespace labelon::cli

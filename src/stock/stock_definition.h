// A new definition for a sheet of the catalogue: its geometry, a date box
// and a 賞味期限 caption, in whole units of the chosen length.
#pragma once

#include "definition/label_definition.h"
#include "stock/stock_catalogue.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace labelon {

enum class LengthUnit { Millimetre, TenthMillimetre };

std::optional<LengthUnit> ParseLengthUnit(const QString& text); // "mm" or "0.1mm"

// Each length is rounded to the unit; a gap is the rounded pitch less the
// rounded label size, so the grid keeps the pitch as closely as it can.
TLabelDefinition DefinitionForStock(const StockEntry& entry, LengthUnit unit);

// The whole file text of a definition (valid items only), "\n" line ends.
QString DefinitionFileText(const TLabelDefinition& definition, const QString& comment);

enum class FileEncoding { Utf8WithMark, ShiftJis };

std::optional<FileEncoding> ParseFileEncoding(const QString& text); // "utf-8" or "shift_jis"

// The text in that encoding; empty when some character cannot be written in it.
std::optional<QByteArray> EncodeDefinition(const QString& text, FileEncoding encoding);

} // namespace labelon

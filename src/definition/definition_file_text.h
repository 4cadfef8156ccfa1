// The whole text of a definition file written afresh (by `new` and by the
// editor's "save as new file"), and its bytes in the encodings such a file
// may be written in.
#pragma once

#include "definition/definition_format.h"
#include "definition/label_definition.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace labelon {

// Every key of the required sections and of the valid others, in the
// format's order, under a "; comment" line; "\n" line ends.
QString DefinitionFileText(const TLabelDefinition& definition, const QString& comment,
    const DefinitionFormat& format = LabelonFormat());

enum class FileEncoding { Utf8WithMark, ShiftJis };

// The text in that encoding; empty when some character cannot be written in it.
std::optional<QByteArray> EncodeDefinition(const QString& text, FileEncoding encoding);

} // namespace labelon

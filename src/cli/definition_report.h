// A definition as the check command shows it: every field as read, valid
// items and invalid ones alike, section by section as the format has them.
#pragma once

#include "definition/definition_format.h"
#include "definition/label_definition.h"

#include <QString>

namespace labelon::cli {

QString DefinitionJson(
    const TLabelDefinition& definition, const DefinitionFormat& format = LabelonFormat());
// In the definition file's own format, each section marked used or not;
// sections with nothing read are left out.
QString DefinitionText(
    const TLabelDefinition& definition, const DefinitionFormat& format = LabelonFormat());

} // namespace labelon::cli

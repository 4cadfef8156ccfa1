// A definition file read for mending it: every value the file has, also in
// sections the loader ignores and in a file that does not load, with the
// keys that could not be read and the problems that say why.
#pragma once

#include "definition/definition_format.h"
#include "definition/label_definition.h"
#include "definition/problem.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace labelon {

struct KeyName {
    QString section; // as the format names it: Date, LabelString3 ...
    QString key;

    bool operator==(const KeyName&) const = default;
};
using KeyNames = std::vector<KeyName>;

// What a file has, beyond the values it reads as.
struct FileShape {
    QStringList sections; // the known sections it has, used or ignored
    // Keys it gives no readable value (every key of a section it lacks): a
    // section put to use must have them written.
    KeyNames unreadable;
};

struct DefinitionForEditing {
    // Each key that reads holds its value, the others keep their defaults;
    // valid says whether the loader would use the section.
    TLabelDefinition definition;
    FileShape shape;
    Problems problems; // as the loader finds them
};

// Empty when the file cannot be read or decoded.
std::optional<DefinitionForEditing> ReadDefinitionForEditing(
    const QString& path, const DefinitionFormat& format = LabelonFormat());

// The same for decoded text.
DefinitionForEditing ReadDefinitionTextForEditing(
    const QString& text, const DefinitionFormat& format = LabelonFormat());

} // namespace labelon

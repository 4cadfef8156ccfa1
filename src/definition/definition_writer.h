// Writes values into a definition file in place: only the lines of values
// that change are rewritten (or added, new sections at the end); every
// other byte, line ending and the file's encoding stay as they were.
#pragma once

#include "definition/definition_format.h"

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

namespace labelon {

struct ValueChange {
    QString section; // LabelPaper, Date, LabelString0 .. LabelString9 (any letter case)
    QString key;
    QString value;

    bool operator==(const ValueChange&) const = default;
};

struct EditedBytes {
    std::optional<QByteArray> bytes; // empty when refused
    QString problem;                 // why it was refused, for the user
};

// Refused, with the reason, when a section or key is unknown, a value
// cannot stand in the file (";", line breaks, blanks at its ends) or cannot
// be written in the file's encoding (the character, the encoding and the way
// out are named), or the result would not load, would leave a changed
// section invalid, or has a changed paper with no label on it.
EditedBytes EditDefinitionBytes(const QByteArray& original, const std::vector<ValueChange>& changes,
    const DefinitionFormat& format = LabelonFormat());

// Reads path, edits it as above and replaces it whole (never half-written).
// Empty on success, else why nothing was written.
QString SaveDefinitionChanges(const QString& path, const std::vector<ValueChange>& changes);

} // namespace labelon

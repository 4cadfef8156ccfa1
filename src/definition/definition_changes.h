// What to write into a definition file so that it reads as an edited
// definition: the values the editor saves, in the file format's order.
#pragma once

#include "definition/definition_for_editing.h"
#include "definition/definition_format.h"
#include "definition/definition_writer.h"
#include "definition/label_definition.h"

#include <QString>
#include <vector>

namespace labelon {

// The values to write so that a file read as original reads as edited: only
// changed keys of sections in use, every key of a section new to the file.
// Empty with a reason when edited drops a section the file has in use.
struct ChangeList {
    std::vector<ValueChange> changes;
    QString problem;
};
ChangeList ChangesBetween(const TLabelDefinition& original, const TLabelDefinition& edited,
    const DefinitionFormat& format = LabelonFormat());

// The same against a file read for editing, whose sections may be in the
// file but ignored: a changed key of a section the file has is written even
// while the section stays unused, and a section in use that is written to (a
// key changed, or put to use) also gets the keys the file has no readable
// value for. Nothing else that the edit left as the file has it is written.
ChangeList ChangesBetween(const TLabelDefinition& original, const FileShape& file,
    const TLabelDefinition& edited, const DefinitionFormat& format = LabelonFormat());

} // namespace labelon

// Loading a label sheet definition file without a window: the messages the
// user must see, in order, and the definition when the load succeeds.
#pragma once

#include "definition/definition_format.h"
#include "definition/installed_fonts.h"
#include "definition/label_definition.h"
#include "definition/message.h"
#include "definition/problem.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace labelon {

// Answers whether the font layer accepts a (non-empty) face name.
using FontCheck = std::function<bool(const QString& fontName)>;

// Qt substitutes a face for any family name, so every name passes.
bool AcceptAnyFontName(const QString& fontName);

struct LoadResult {
    std::vector<Message> messages;              // in the order they are shown
    std::optional<int> encoding;                // empty when the bytes could not be read
    std::optional<TLabelDefinition> definition; // as far as read; empty when not decoded
    bool loaded = false;                        // definition is complete and becomes current
    Problems problems;                          // what to mend, by line; empty for a clean file
    QStringList ignoredSections; // optional sections present but invalid, as the warning names them
    QStringList lines;           // the decoded file as the reader cuts it; empty when not decoded
};

// Throws DecodeError when the file is malformed UTF-8; nothing is loaded then.
// faceFor only feeds the problems list: the boxes hear from fontCheck alone.
LoadResult LoadDefinition(const QString& path, const FontCheck& fontCheck = AcceptAnyFontName,
    const FaceLookup& faceFor = InstalledFaceFor, const DefinitionFormat& format = LabelonFormat());

// The same load for bytes already in memory; path is only used in messages.
LoadResult LoadDefinitionBytes(const QString& path, const QByteArray& bytes,
    const FontCheck& fontCheck = AcceptAnyFontName, const FaceLookup& faceFor = InstalledFaceFor,
    const DefinitionFormat& format = LabelonFormat());

} // namespace labelon

// Loading a definition for a command: what the window would show in boxes
// becomes lines on standard error.
#pragma once

#include "definition/definition_loader.h"

#include <QString>
#include <optional>

namespace labelon::cli {

struct LoadOutcome {
    QString file;
    LoadResult load;
    std::optional<QString> error; // a decoding error, which stops the load
};

LoadOutcome LoadForCommand(const QString& file);

// "caption: text" per message (the text alone for a plain message), then the error.
QString MessagesForStderr(const LoadOutcome& outcome);

} // namespace labelon::cli

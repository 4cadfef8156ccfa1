// Loading a definition for a command: what the window would show in boxes
// becomes lines on standard error.
#pragma once

#include "cli/cli.h"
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

// "FILE:LINE: section.key: text" per problem, the form editors and CI logs link to.
QString ProblemLines(const LoadOutcome& outcome);

// Loads a sheet to draw or print: the messages go to result's standard
// error; when the file does not load, result exits with 1 and nothing returns.
std::optional<TLabelDefinition> LoadSheet(const QString& file, CliResult& result);

} // namespace labelon::cli

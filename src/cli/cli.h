// labelon-cli: the scriptable half of the program. Commands run in-process
// and return what to print, so tests see exactly what a shell would.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace labelon::cli {

enum ExitCode { kExitDone = 0, kExitFailed = 1, kExitUsage = 2 };

struct CliResult {
    int exitCode = kExitDone;
    QString out; // standard output
    QString err; // standard error
};

// One command of labelon-cli, as listed by --help. A command that draws
// (measures text, renders a picture or a page) needs Qt's GUI layer, which
// labelon-cli starts on the offscreen platform; the others start QtCore only.
// Standard output that cannot wait for the command's end, such as the job's
// number while print --wait waits for the job: main writes it at once.
using LiveOutput = std::function<void(const QString& text)>;

struct Command {
    QString name;
    QString synopsis;    // the command line after "labelon-cli ", lines joined by '\n'
    QString summary;     // one line for the list of commands
    QString description; // what it does and its options, for help COMMAND
    CliResult (*run)(const QStringList& arguments, const LiveOutput& live);
    bool (*draws)(const QStringList& arguments);
};

bool DrawsAlways(const QStringList& arguments);
bool DrawsNever(const QStringList& arguments);

const std::vector<Command>& Commands();
const Command* FindCommand(const QString& name);

// arguments: what follows the program's name. Without live, everything
// goes to the result's out.
CliResult RunCli(const QStringList& arguments, const LiveOutput& live = {});

// Whether the command line names a command that draws; help, version and
// usage errors draw nothing.
bool NeedsGuiPlatform(const QStringList& arguments);

QString UsageText();   // every command's synopsis
QString HelpText();    // the whole usage for --help
QString VersionText(); // "labelon-cli VERSION"
CliResult UsageError(const QString& problem);
// The same once a command has begun: what result holds on standard error stays.
CliResult UsageErrorAfter(const CliResult& result, const QString& problem);
// result with "labelon-cli: problem" added to its standard error, and exit code 1.
CliResult Failed(CliResult result, const QString& problem);

} // namespace labelon::cli

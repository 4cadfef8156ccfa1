// labelon-cli: the scriptable half of the program. Commands run in-process
// and return what to print, so tests see exactly what a shell would.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace labelon::cli {

enum ExitCode { kExitDone = 0, kExitFailed = 1, kExitUsage = 2 };

struct CliResult {
    int exitCode = kExitDone;
    QString out; // standard output
    QString err; // standard error
};

// Standard output that cannot wait for the command's end, such as the job's
// number while print --wait waits for the job: main writes it at once.
using LiveOutput = std::function<void(const QString& text)>;

// arguments: what follows the program's name. Without live, everything
// goes to the result's out.
CliResult RunCli(const QStringList& arguments, const LiveOutput& live = {});

QString UsageText();
CliResult UsageError(const QString& problem);
// result with "labelon-cli: problem" added to its standard error, and exit code 1.
CliResult Failed(CliResult result, const QString& problem);

} // namespace labelon::cli

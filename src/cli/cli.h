// labelon-cli: the scriptable half of the program. Commands run in-process
// and return what to print, so tests see exactly what a shell would.
#pragma once

#include <QString>
#include <QStringList>

namespace labelon::cli {

enum ExitCode { kExitDone = 0, kExitFailed = 1, kExitUsage = 2 };

struct CliResult {
    int exitCode = kExitDone;
    QString out; // standard output
    QString err; // standard error
};

// arguments: what follows the program's name.
CliResult RunCli(const QStringList& arguments);

QString UsageText();
CliResult UsageError(const QString& problem);
// The same once a command has begun: what result holds on standard error stays.
CliResult UsageErrorAfter(const CliResult& result, const QString& problem);
// result with "labelon-cli: problem" added to its standard error, and exit code 1.
CliResult Failed(CliResult result, const QString& problem);

} // namespace labelon::cli

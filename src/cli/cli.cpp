#include "cli/cli.h"

#include "cli/calibrate_command.h"
#include "cli/check_command.h"
#include "cli/detect_command.h"
#include "cli/output_commands.h"
#include "cli/png_command.h"

#include <new>

namespace labelon::cli {

QString UsageText()
{
    return QStringLiteral(
        "usage: labelon-cli check [--json] [--date YYYY-MM-DD] FILE\n"
        "       labelon-cli detect FILE...\n"
        "       labelon-cli png [--date YYYY-MM-DD] [--skip ROW,COLUMN]... -o OUT.png FILE\n"
        "       labelon-cli pdf [--date YYYY-MM-DD] [--skip ROW,COLUMN]... [--copies N]\n"
        "                       [--paper A4|Letter|WxHmm] [--calibration PRINTER]\n"
        "                       [--offset X,Y] [--scale SX,SY] [--alignment] -o OUT.pdf FILE\n"
        "       labelon-cli print [--printer NAME] [--date YYYY-MM-DD] [--skip ROW,COLUMN]...\n"
        "                         [--copies N] [--offset X,Y] [--scale SX,SY] [--alignment]\n"
        "                         [--wait] FILE\n"
        "       labelon-cli calibrate --printer NAME [--offset X,Y] [--scale SX,SY]\n");
}

CliResult UsageError(const QString& problem)
{
    return {kExitUsage, QString(), QStringLiteral("labelon-cli: %1\n").arg(problem) + UsageText()};
}

CliResult Failed(CliResult result, const QString& problem)
{
    result.exitCode = kExitFailed;
    result.err += QStringLiteral("labelon-cli: %1\n").arg(problem);
    return result;
}

namespace {

CliResult RunCommand(const QStringList& arguments, const LiveOutput& live)
{
    if (arguments.isEmpty())
        return UsageError(QStringLiteral("no command given"));
    const QString command = arguments.first();
    const QStringList rest = arguments.mid(1);
    if (command == u"check")
        return RunCheck(rest);
    if (command == u"detect")
        return RunDetect(rest);
    if (command == u"png")
        return RunPng(rest);
    if (command == u"pdf")
        return RunPdf(rest);
    if (command == u"print")
        return RunPrint(rest, live);
    if (command == u"calibrate")
        return RunCalibrate(rest);
    if (command == u"--help" || command == u"-h" || command == u"help")
        return {kExitDone, UsageText(), QString()};
    return UsageError(QStringLiteral("unknown command '%1'").arg(command));
}

} // namespace

CliResult RunCli(const QStringList& arguments, const LiveOutput& live)
{
    // Memory that cannot be had, while loading or drawing, is a failure like
    // any other, never an abort.
    try {
        return RunCommand(arguments, live);
    } catch (const std::bad_alloc&) {
        return Failed({}, QStringLiteral("out of memory"));
    }
}

} // namespace labelon::cli

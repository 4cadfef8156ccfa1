#include "cli/cli.h"

#include "cli/check_command.h"
#include "cli/detect_command.h"
#include "cli/output_commands.h"
#include "cli/png_command.h"
#include "cli/set_command.h"
#include "cli/stock_commands.h"

#include <new>

namespace labelon::cli {

QString UsageText()
{
    return QStringLiteral(
        "usage: labelon-cli check [--json] [--date YYYY-MM-DD] FILE\n"
        "       labelon-cli detect FILE...\n"
        "       labelon-cli png [--date YYYY-MM-DD] [--skip ROW,COLUMN]... [--start N]\n"
        "                       [--scale PIXELS_PER_UNIT] -o OUT.png FILE\n"
        "       labelon-cli pdf [--date YYYY-MM-DD] [--skip ROW,COLUMN]... [--start N]\n"
        "                       [--copies N] [--paper A4|Letter|WxHmm] -o OUT.pdf FILE\n"
        "       labelon-cli print [--printer NAME] [--date YYYY-MM-DD] [--skip ROW,COLUMN]...\n"
        "                         [--start N] [--copies N] FILE\n"
        "       labelon-cli stock [--json]\n"
        "       labelon-cli new --stock ID [--unit mm|0.1mm] [--encoding utf-8|shift_jis] -o FILE\n"
        "       labelon-cli set FILE SECTION.KEY=VALUE...\n");
}

CliResult UsageError(const QString& problem)
{
    return {kExitUsage, QString(), QStringLiteral("labelon-cli: %1\n").arg(problem) + UsageText()};
}

CliResult UsageErrorAfter(const CliResult& result, const QString& problem)
{
    CliResult usage = UsageError(problem);
    usage.err.prepend(result.err);
    return usage;
}

CliResult Failed(CliResult result, const QString& problem)
{
    result.exitCode = kExitFailed;
    result.err += QStringLiteral("labelon-cli: %1\n").arg(problem);
    return result;
}

namespace {

CliResult RunCommand(const QStringList& arguments)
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
        return RunPrint(rest);
    if (command == u"stock")
        return RunStock(rest);
    if (command == u"new")
        return RunNew(rest);
    if (command == u"set")
        return RunSet(rest);
    if (command == u"--help" || command == u"-h" || command == u"help")
        return {kExitDone, UsageText(), QString()};
    return UsageError(QStringLiteral("unknown command '%1'").arg(command));
}

} // namespace

CliResult RunCli(const QStringList& arguments)
{
    // Memory that cannot be had, while loading or drawing, is a failure like
    // any other, never an abort.
    try {
        return RunCommand(arguments);
    } catch (const std::bad_alloc&) {
        return Failed({}, QStringLiteral("out of memory"));
    }
}

} // namespace labelon::cli

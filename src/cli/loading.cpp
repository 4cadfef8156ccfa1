/*
 * Gathers a load into one LoadOutcome that can be reported on whether it worked, failed or stopped
 * at a decoding error. LoadForCommand fills it, MessagesForStderr and ProblemLines render its
 * different parts, and LoadSheet serves commands that cannot go on without a definition.
 */
#include "cli/loading.h"

#include "definition/definition_diagnostics.h"
#include "definition/print_date.h"
#include "definition/text_file.h"
#include "render/wide_text_problems.h"

#include <QGuiApplication>

namespace labelon::cli {
namespace {

QString MessageLine(const Message& message)
{
    QString text = message.text;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (message.caption.isEmpty())
        return text + u'\n';
    return message.caption + QStringLiteral(": ") + text + u'\n';
}

} // namespace

LoadOutcome LoadForCommand(const QString& file)
{
    LoadOutcome outcome {file, {}, std::nullopt};
    try {
        outcome.load = LoadDefinition(file);
        // Measuring needs fonts, which only a command that draws has started
        // (check without --json stays free of any GUI platform).
        if (outcome.load.loaded && qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
            // Widths are measured with the default date for today; a date chosen on the command
            // line is not known here.
            AddWideTextProblems(outcome.load,
                DefaultPrintDate(outcome.load.definition->date, QDate::currentDate()));
        }
    } catch (const DecodeError& error) {
        // The throw skipped the assignment to load, so the encoding and the one problem are filled
        // in by hand.
        outcome.load.encoding = error.encoding();
        outcome.error = error.message();
        outcome.load.problems = {DecodeProblem(error)};
    }
    return outcome;
}

QString MessagesForStderr(const LoadOutcome& outcome)
{
    QString err;
    for (const Message& message : outcome.load.messages)
        err += MessageLine(message);
    if (outcome.error)
        err += QStringLiteral("ラベロン: ") + *outcome.error + u'\n';
    return err;
}

QString ProblemLines(const LoadOutcome& outcome)
{
    QString lines;
    for (const Problem& problem : outcome.load.problems) {
        QString place = outcome.file;
        if (problem.line)
            place += QStringLiteral(":%1").arg(*problem.line);
        QString subject = problem.section;
        if (!problem.key.isEmpty())
            subject += (subject.isEmpty() ? QString() : QStringLiteral(".")) + problem.key;
        if (!subject.isEmpty())
            place += QStringLiteral(": ") + subject;
        lines += place + QStringLiteral(": ") + problem.text + u'\n';
    }
    return lines;
}

std::optional<TLabelDefinition> LoadSheet(const QString& file, CliResult& result)
{
    const LoadOutcome outcome = LoadForCommand(file);
    // Added before the check, so messages of a load that succeeded reach standard error too.
    result.err += MessagesForStderr(outcome);
    if (!outcome.load.loaded) {
        result.exitCode = kExitFailed;
        return std::nullopt;
    }
    return *outcome.load.definition;
}

} // namespace labelon::cli

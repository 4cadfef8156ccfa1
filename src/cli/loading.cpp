#include "cli/loading.h"

#include "definition/text_file.h"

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
    } catch (const DecodeError& error) {
        outcome.load.encoding = error.encoding();
        outcome.error = error.message();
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

std::optional<TLabelDefinition> LoadSheet(const QString& file, CliResult& result)
{
    const LoadOutcome outcome = LoadForCommand(file);
    result.err += MessagesForStderr(outcome);
    if (!outcome.load.loaded) {
        result.exitCode = kExitFailed;
        return std::nullopt;
    }
    return *outcome.load.definition;
}

} // namespace labelon::cli

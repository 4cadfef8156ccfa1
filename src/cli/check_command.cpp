#include "cli/check_command.h"

#include "cli/arguments.h"
#include "cli/definition_report.h"
#include "cli/json.h"
#include "definition/definition_loader.h"
#include "definition/text_file.h"
#include "encoding/encoding_detect.h"

namespace labelon::cli {
namespace {

struct CheckReport {
    QString file;
    LoadResult load;
    std::optional<QString> error; // a decoding error, which stops the load
};

CheckReport Check(const QString& file)
{
    CheckReport report {file, {}, std::nullopt};
    try {
        report.load = LoadDefinition(file);
    } catch (const DecodeError& error) {
        report.load.encoding = error.encoding();
        report.error = error.message();
    }
    return report;
}

QString MessageLine(const Message& message)
{
    QString text = message.text;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (message.caption.isEmpty())
        return text + u'\n';
    return message.caption + QStringLiteral(": ") + text + u'\n';
}

QString MessagesForStderr(const CheckReport& report)
{
    QString err;
    for (const Message& message : report.load.messages)
        err += MessageLine(message);
    if (report.error)
        err += QStringLiteral("ラベロン: ") + *report.error + u'\n';
    return err;
}

QString MessageJson(const Message& message)
{
    return json::Object({
        {"caption", json::String(message.caption)},
        {"text", json::String(message.text)},
        {"icon", json::String(QString::fromLatin1(MessageIconName(message.icon)))},
    });
}

QString EncodingJson(const std::optional<int>& encoding)
{
    if (!encoding)
        return json::Null();
    return json::String(QString::fromLatin1(EncodingCodeName(*encoding)));
}

QString ReportJson(const CheckReport& report)
{
    QStringList messages;
    for (const Message& message : report.load.messages)
        messages.append(MessageJson(message));
    const auto& definition = report.load.definition;
    return json::Object({
               {"file", json::String(report.file)},
               {"encoding", EncodingJson(report.load.encoding)},
               {"loaded", json::Bool(report.load.loaded)},
               {"messages", json::Array(messages)},
               {"error", report.error ? json::String(*report.error) : json::Null()},
               {"definition", definition ? DefinitionJson(*definition) : json::Null()},
           })
        + u'\n';
}

QString ReportText(const CheckReport& report)
{
    QString text = QStringLiteral("; %1\n; encoding: %2\n; %3\n")
                       .arg(report.file,
                           report.load.encoding
                               ? QString::fromLatin1(EncodingCodeName(*report.load.encoding))
                               : QStringLiteral("unknown (not read)"),
                           report.load.loaded ? u"loaded" : u"not loaded");
    if (report.load.definition)
        text += u'\n' + DefinitionText(*report.load.definition);
    return text;
}

} // namespace

CliResult RunCheck(const QStringList& arguments)
{
    const Arguments parsed
        = ParseArguments(arguments, {QStringLiteral("--json")}, {QStringLiteral("--date")});
    if (!parsed.problem.isEmpty())
        return UsageError(parsed.problem);
    if (parsed.files.size() != 1)
        return UsageError(QStringLiteral("check needs exactly one file"));
    for (const QString& date : parsed.values.value(QStringLiteral("--date"))) {
        if (!ParseIsoDate(date))
            return UsageError(QStringLiteral("'%1' is not a date of the form YYYY-MM-DD").arg(date));
    }

    const CheckReport report = Check(parsed.files.first());
    const bool asJson = parsed.flags.contains(QStringLiteral("--json"));
    return {report.load.loaded ? kExitDone : kExitFailed,
        asJson ? ReportJson(report) : ReportText(report), MessagesForStderr(report)};
}

} // namespace labelon::cli

#include "cli/png_command.h"

#include "cli/arguments.h"
#include "cli/loading.h"
#include "cli/print_choice.h"
#include "render/sheet_preview.h"

#include <QImageWriter>
#include <QSaveFile>

namespace labelon::cli {
namespace {

// Written whole or not at all: a failed write leaves no half picture behind.
QString SavePng(const QImage& picture, const QString& path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    QImageWriter writer(&file, "png");
    if (!writer.write(picture)) {
        file.cancelWriting();
        return writer.errorString();
    }
    if (!file.commit())
        return file.errorString();
    return {};
}

} // namespace

CliResult RunPng(const QStringList& arguments)
{
    const Arguments parsed = ParseArguments(
        arguments, {}, {QStringLiteral("--date"), QStringLiteral("--skip"), QStringLiteral("-o")});
    if (!parsed.problem.isEmpty())
        return UsageError(parsed.problem);
    const QStringList outputs = parsed.values.value(QStringLiteral("-o"));
    if (parsed.files.size() != 1 || outputs.size() != 1)
        return UsageError(QStringLiteral("png needs one -o OUT.png and one file"));
    const PrintChoice choice = ParsePrintChoice(parsed);
    if (!choice.problem.isEmpty())
        return UsageError(choice.problem);

    const LoadOutcome outcome = LoadForCommand(parsed.files.first());
    CliResult result {kExitDone, QString(), MessagesForStderr(outcome)};
    if (!outcome.load.loaded) {
        result.exitCode = kExitFailed;
        return result;
    }
    const TLabelDefinition& definition = *outcome.load.definition;
    const QImage picture = RenderSheetPreview(
        definition, PrintDateFor(choice, definition), SelectionFor(choice, definition.paper));
    if (picture.isNull()) {
        result.err
            += QStringLiteral("labelon-cli: the paper is %1 x %2: there is no picture to write\n")
                   .arg(definition.paper.width)
                   .arg(definition.paper.height);
        result.exitCode = kExitFailed;
        return result;
    }
    if (const QString problem = SavePng(picture, outputs.first()); !problem.isEmpty()) {
        result.err
            += QStringLiteral("labelon-cli: cannot write %1: %2\n").arg(outputs.first(), problem);
        result.exitCode = kExitFailed;
    }
    return result;
}

} // namespace labelon::cli

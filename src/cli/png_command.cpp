#include "cli/png_command.h"

#include "cli/arguments.h"
#include "cli/loading.h"
#include "cli/output_file.h"
#include "cli/print_choice.h"
#include "render/sheet_preview.h"

#include <QImageWriter>

namespace labelon::cli {
namespace {

QString SavePng(const QImage& picture, const QString& path)
{
    return WriteOutput(path, [&](QIODevice& out) {
        QImageWriter writer(&out, "png");
        if (writer.write(picture))
            return QString();
        return QStringLiteral("cannot write %1: %2").arg(path, writer.errorString());
    });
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
    if (const QString problem = OutputOverwritesInput(outputs.first(), parsed.files.first());
        !problem.isEmpty())
        return UsageError(problem);

    CliResult result;
    const auto definition = LoadSheet(parsed.files.first(), result);
    if (!definition)
        return result;
    const QImage picture = RenderSheetPreview(
        *definition, PrintDateFor(choice, *definition), SelectionFor(choice, definition->paper));
    if (picture.isNull()) {
        return Failed(result,
            QStringLiteral("the paper is %1 x %2: there is no picture to write")
                .arg(definition->paper.width)
                .arg(definition->paper.height));
    }
    if (const QString problem = SavePng(picture, outputs.first()); !problem.isEmpty())
        return Failed(result, problem);
    return result;
}

} // namespace labelon::cli

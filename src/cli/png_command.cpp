#include "cli/png_command.h"

#include "cli/arguments.h"
#include "cli/loading.h"
#include "cli/output_file.h"
#include "cli/print_choice.h"
#include "render/sheet_preview.h"

#include <QImageWriter>
#include <QRegularExpression>
#include <cmath>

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

// A positive decimal such as 2, 0.5 or 3.25.
std::optional<double> ParseScale(const QStringList& given)
{
    if (given.isEmpty())
        return kPreviewPixelsPerUnit;
    static const QRegularExpression decimal(QStringLiteral("^([0-9]+(\\.[0-9]*)?|\\.[0-9]+)$"));
    if (!decimal.match(given.last()).hasMatch())
        return std::nullopt;
    const double scale = given.last().toDouble();
    if (!(scale > 0) || !std::isfinite(scale))
        return std::nullopt;
    return scale;
}

} // namespace

CliResult RunPng(const QStringList& arguments)
{
    const QString scaleOption = QStringLiteral("--scale");
    const Arguments parsed = ParseArguments(arguments, {},
        {QStringLiteral("--date"), QStringLiteral("--skip"), QStringLiteral("--start"), scaleOption,
            QStringLiteral("-o")});
    if (!parsed.problem.isEmpty())
        return UsageError(parsed.problem);
    const QStringList outputs = parsed.values.value(QStringLiteral("-o"));
    if (parsed.files.size() != 1 || outputs.size() != 1)
        return UsageError(QStringLiteral("png needs one -o OUT.png and one file"));
    const PrintChoice choice = ParsePrintChoice(parsed);
    if (!choice.problem.isEmpty())
        return UsageError(choice.problem);
    const auto scale = ParseScale(parsed.values.value(scaleOption));
    if (!scale)
        return UsageError(
            QStringLiteral("--scale takes a positive decimal number of pixels per unit"));
    if (const QString problem = OutputOverwritesInput(outputs.first(), parsed.files.first());
        !problem.isEmpty())
        return UsageError(problem);

    CliResult result;
    const auto definition = LoadSheet(parsed.files.first(), result);
    if (!definition)
        return result;
    const ChosenLabels chosen = SelectionFor(choice, definition->paper);
    if (!chosen.problem.isEmpty())
        return UsageErrorAfter(result, chosen.problem);
    const QImage picture = RenderSheetPreview(
        *definition, PrintDateFor(choice, *definition), chosen.selection, *scale);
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

/*
 * Draws one definition's sheet as a PNG file. RunPng settles all that the command line alone can
 * tell before it loads the definition; then it checks the chosen labels, the scale and the number
 * of labels against the sheet's paper, and renders and writes last. The same result is passed
 * along from loading onwards, so what was gathered in it goes with later errors. The helpers
 * report trouble as text, empty when there is none, and RunPng decides whether it ends the
 * command.
 */
#include "cli/png_command.h"

#include "cli/arguments.h"
#include "cli/loading.h"
#include "cli/output_file.h"
#include "cli/print_choice.h"
#include "render/sheet_preview.h"
#include "render/sheet_printer.h"

#include <QImageWriter>
#include <QRegularExpression>
#include <cmath>

namespace labelon::cli {
namespace {

QString SavePng(const QImage& picture, const QString& path)
{
    // The returned text is what tells WriteOutput that encoding failed; without it a half-written
    // picture would replace the file.
    return WriteOutput(path, [&](QIODevice& out) {
        QImageWriter writer(&out, "png");
        if (writer.write(picture))
            return QString();
        return QStringLiteral("cannot write %1: %2").arg(path, writer.errorString());
    });
}

// A scale as --scale takes it: a plain decimal, without an exponent.
QString DecimalText(double scale)
{
    // Twelve decimals put a point in the text, so the zeros removed are those of the fraction:
    // 10.000000000000 becomes 10, not 1, and 0.500000000000 becomes 0.5.
    QString text = QString::number(scale, 'f', 12);
    text.remove(QRegularExpression(QStringLiteral("\\.?0+$")));
    return text;
}

// A --scale whose picture would be larger than a picture may be is refused;
// without one, a sheet too large for two pixels per unit shows its top-left
// part, and the command says so.
QString ScaleProblem(const TLabelPaper& paper, double scale, bool given)
{
    // Paper without a width or height passes, as no scale could help it; RunPng has its own
    // message for a null picture.
    if (PreviewShowsWholeSheet(paper, scale) || paper.width <= 0 || paper.height <= 0)
        return {};
    const QSize shown = PreviewPictureSize(paper, scale);
    // Both messages offer this number for --scale, so it must be in the form ParseScale takes,
    // which has no exponent.
    const QString largest = DecimalText(LargestWholePreviewScale(paper));
    if (!given) {
        return QStringLiteral("the picture shows only the top-left %1 x %2 pixels of the sheet "
                              "(at most %3 pixels a side and %4 pixels in all); "
                              "--scale %5 shows all of it")
            .arg(shown.width())
            .arg(shown.height())
            .arg(kPreviewMaxSide)
            .arg(kPreviewMaxPixels)
            .arg(largest);
    }
    // The refused size is worked out in double, as it may be beyond int, and rounded up to whole
    // pixels: a width of 2101 at scale 1.5 is 3151.5, shown as 3152.
    return QStringLiteral("--scale %1 would make a picture of %2 x %3 pixels, more than a picture "
                          "may have (%4 pixels a side, %5 pixels in all); the largest scale that "
                          "shows this sheet whole is %6")
        .arg(DecimalText(scale))
        .arg(std::ceil(static_cast<double>(paper.width) * scale), 0, 'f', 0)
        .arg(std::ceil(static_cast<double>(paper.height) * scale), 0, 'f', 0)
        .arg(kPreviewMaxSide)
        .arg(kPreviewMaxPixels)
        .arg(largest);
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
    // The pattern lets 0.0 through, and a long enough run of digits, which overflows to infinity.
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
    // Outputs are counted, so a second -o is an error, whereas of several --scale options the last
    // one counts.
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
    // Whether a label is on the sheet depends on the paper, so this mistake in the command line
    // shows only after loading.
    const ChosenLabels chosen = SelectionFor(choice, definition->paper);
    if (!chosen.problem.isEmpty())
        return UsageErrorAfter(result, chosen.problem);
    // What counts is that the option was given, not its value: the default scale typed out is
    // refused where the same scale left unsaid only brings a notice.
    const bool scaleGiven = !parsed.values.value(scaleOption).isEmpty();
    if (const QString problem = ScaleProblem(definition->paper, *scale, scaleGiven);
        !problem.isEmpty()) {
        if (scaleGiven)
            return UsageErrorAfter(result, problem);
        result.err += QStringLiteral("labelon-cli: %1\n").arg(problem);
    }
    if (const QString reason = TooManyLabelsReason(definition->paper); !reason.isEmpty())
        return Failed(result, reason);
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

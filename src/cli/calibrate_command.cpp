/*
 * Shows one printer's calibration and, when an offset or scale is given, changes it first. The
 * stored values are read, the options are laid over that copy, the result is written back, and the
 * JSON is made from the same copy. Both options are checked before the write, so a bad scale after
 * a good offset leaves the store as it was.
 */
#include "cli/calibrate_command.h"

#include "cli/arguments.h"
#include "cli/calibration_options.h"
#include "cli/json.h"
#include "cli/print_problem_text.h"
#include "print/calibration_store.h"

namespace labelon::cli {
namespace {

const QString kPrinter = QStringLiteral("--printer");
const QString kOffset = QStringLiteral("--offset");
const QString kScale = QStringLiteral("--scale");

// Shortest form that reads back as the same double: 1.5, 100, -0.25.
QString JsonNumber(double value)
{
    const QString shortForm = QString::number(value, 'g', 15);
    // For 0.1 the 15 digits read back equal and "0.1" is kept; for 0.1 + 0.2 they give "0.3",
    // another double, so 17 digits are used: "0.30000000000000004".
    return shortForm.toDouble() == value ? shortForm : QString::number(value, 'g', 17);
}

QString CalibrationJson(const QString& printer, const Calibration& calibration)
{
    return json::Object({
               {"printer", json::String(printer)},
               {"offset_mm",
                   json::Array(
                       {JsonNumber(calibration.offsetXMm), JsonNumber(calibration.offsetYMm)})},
               {"scale_percent",
                   json::Array({JsonNumber(calibration.scaleXPercent),
                       JsonNumber(calibration.scaleYPercent)})},
           })
        + u'\n';
}

} // namespace

CliResult RunCalibrate(const QStringList& arguments)
{
    const Arguments parsed = ParseArguments(arguments, {}, {kPrinter, kOffset, kScale});
    if (!parsed.problem.isEmpty())
        return UsageError(parsed.problem);
    if (!parsed.files.isEmpty())
        return UsageError(QStringLiteral("calibrate takes no file"));
    const QStringList printers = parsed.values.value(kPrinter);
    // An option given more than once counts with its last value, so an empty last name is refused
    // even after a good one.
    if (printers.isEmpty() || printers.last().isEmpty())
        return UsageError(QStringLiteral("calibrate needs --printer NAME"));
    const QString printer = printers.last();

    const QString path = CalibrationFilePath();
    const StoredCalibration stored = ReadCalibration(path, printer);
    CliResult result;
    if (stored.problem)
        return Failed(result, PrintProblemText(*stored.problem));
    // Starting from the stored values lets --scale alone keep the offset, and the other way round.
    Calibration calibration = stored.calibration;
    const QStringList offsets = parsed.values.value(kOffset);
    const QStringList scales = parsed.values.value(kScale);
    if (!offsets.isEmpty()) {
        if (const QString problem = ParseOffsetOption(offsets.last(), calibration);
            !problem.isEmpty())
            return UsageError(problem);
    }
    if (!scales.isEmpty()) {
        if (const QString problem = ParseScaleOption(scales.last(), calibration);
            !problem.isEmpty())
            return UsageError(problem);
    }
    // With neither option the command only shows the values and writes nothing.
    if (!offsets.isEmpty() || !scales.isEmpty()) {
        if (const auto problem = StoreCalibration(path, printer, calibration))
            return Failed(result, PrintProblemText(*problem));
    }
    result.out = CalibrationJson(printer, calibration);
    return result;
}

} // namespace labelon::cli

/*
 * Words a PrintProblem as one English sentence chosen by its kind. The fields change meaning with
 * the kind, and a sentence uses only those it needs, so code that reports a problem must fill the
 * ones its kind reads here. Both range kinds go through RangeText, and a failed write is worded by
 * WriteFailureInEnglish.
 */
#include "cli/print_problem_text.h"

#include "platform/file_error_text.h"
#include "print/calibration.h"

#include <QLocale>

namespace labelon::cli {
namespace {

// Every digit that tells the value apart: 110.00001 is not shown as 110.
QString Shortest(double value)
{
    // Gives the fewest digits that read back as the same double. With the usual six, a value just
    // over a limit would look as if it were within it.
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

QString RangeText(const PrintProblem& problem)
{
    // arg fills the lowest-numbered marker wherever it stands, so one kMaxOffsetMm serves both -%1
    // and %1. Both directions are shown, even if just one is out of range.
    const QString range = problem.kind == PrintProblemKind::OffsetOutOfRange
        ? QStringLiteral("the offset must be within -%1 to %1 mm each way, not %2,%3")
              .arg(kMaxOffsetMm)
              .arg(Shortest(problem.x), Shortest(problem.y))
        : QStringLiteral("the scale must be within %1 to %2 % each way, not %3,%4")
              .arg(kMinScalePercent)
              .arg(kMaxScalePercent)
              .arg(Shortest(problem.x), Shortest(problem.y));
    // Values read from the file name where they came from; values given on
    // the command line need no such name.
    if (problem.path.isEmpty())
        return range;
    // One call fills all three markers, so a printer or path that itself contains %3 is printed as
    // it is; chained calls would replace it.
    return QStringLiteral("the calibration of '%1' in %2: %3")
        .arg(problem.printer, problem.path, range);
}

} // namespace

QString PrintProblemText(const PrintProblem& problem)
{
    switch (problem.kind) {
    case PrintProblemKind::CalibrationUnreadable:
        return QStringLiteral("cannot read %1: %2").arg(problem.path, problem.detail);
    case PrintProblemKind::CalibrationTooLarge:
        return QStringLiteral("%1 is too large to be a calibration file").arg(problem.path);
    case PrintProblemKind::CalibrationNotJson:
        return QStringLiteral("%1 is not valid JSON: %2").arg(problem.path, problem.detail);
    case PrintProblemKind::CalibrationNotCalibrations:
        return QStringLiteral("%1 is not a calibration file").arg(problem.path);
    case PrintProblemKind::CalibrationMalformed:
        return QStringLiteral("the calibration of '%1' in %2 is malformed")
            .arg(problem.printer, problem.path);
    case PrintProblemKind::CalibrationFolderNotMade:
        return QStringLiteral("cannot make the folder of %1").arg(problem.path);
    case PrintProblemKind::CalibrationNotWritten:
        return WriteFailureInEnglish(problem.write);
    case PrintProblemKind::CalibrationBusy:
        // For this kind detail holds the number of the process that is changing the file, not a
        // reason.
        return QStringLiteral(
            "%1 is being changed by another program (process %2); try again when it is done")
            .arg(problem.path, problem.detail);
    case PrintProblemKind::OffsetOutOfRange:
    case PrintProblemKind::ScaleOutOfRange:
        return RangeText(problem);
    case PrintProblemKind::SchedulerUnreachable:
        return QStringLiteral("no answer from the print scheduler at %1; is CUPS running?")
            .arg(problem.server);
    case PrintProblemKind::PrinterNotFound:
        return QStringLiteral("the print scheduler knows no printer '%1'").arg(problem.printer);
    case PrintProblemKind::PrinterRefused:
        return QStringLiteral("the print scheduler refused the job: %1").arg(problem.detail);
    case PrintProblemKind::NoDefaultPrinter:
        return QStringLiteral("there is no default printer");
    case PrintProblemKind::JobStateUnknown:
        return QStringLiteral("the print scheduler did not tell the job's state");
    case PrintProblemKind::PaperSizeNotTaken:
        // Here x and y are the paper's width and height in millimetres, not an offset or a
        // percentage.
        return QStringLiteral("printer '%1' takes no paper of %2 x %3 mm: it offers no such size "
                              "and no range of custom sizes that holds it")
            .arg(problem.printer, Shortest(problem.x), Shortest(problem.y));
    case PrintProblemKind::CopiesNotMade:
        // An empty detail has a meaning of its own: the drawn sheet had no page to copy.
        return problem.detail.isEmpty()
            ? QStringLiteral("the copies could not be made: the drawn sheet has no page")
            : QStringLiteral("the copies could not be made: %1").arg(problem.detail);
    case PrintProblemKind::PrintingModuleNotLoaded:
        return QStringLiteral("the printing module labelon-print.so could not be loaded: %1")
            .arg(problem.detail);
    }
    // Each case returns, so this is reached only by a kind that has none. The switch has no
    // default label, which lets compilers warn when a new kind is not handled.
    return QStringLiteral("printing failed");
}

} // namespace labelon::cli

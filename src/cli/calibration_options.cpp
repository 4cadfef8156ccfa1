/*
 * Turns the text of --offset and --scale into numbers and puts them into a Calibration. Both
 * options go through the same steps: split the pair, check its range, then assign both fields. The
 * assignments come last, so a refused text leaves the caller's calibration untouched.
 */
#include "cli/calibration_options.h"

#include "cli/print_problem_text.h"

#include <QRegularExpression>
#include <optional>

namespace labelon::cli {
namespace {

struct Pair {
    double x;
    double y;
};

// Two plain decimal numbers separated by a comma: no exponents, no hex,
// no "nan" or "inf", which a locale-free toDouble would let through.
std::optional<Pair> ParsePair(const QString& text)
{
    // Each number needs a digit on at least one side of the point: "5." and ".5" pass, "." does
    // not. Spaces around either number are allowed. The static keeps the pattern from being built
    // again on each call.
    static const QRegularExpression pair(
        QStringLiteral("^\\s*([-+]?\\d+(?:\\.\\d*)?|[-+]?\\.\\d+)\\s*,"
                       "\\s*([-+]?\\d+(?:\\.\\d*)?|[-+]?\\.\\d+)\\s*$"));
    const QRegularExpressionMatch match = pair.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    // The groups hold the numbers without the spaces, so "1.5, -0.5" gives x = 1.5 and y = -0.5.
    return Pair {match.captured(1).toDouble(), match.captured(2).toDouble()};
}

QString OutOfRangeText(PrintProblemKind kind, const Pair& pair)
{
    PrintProblem problem = ProblemOfKind(kind);
    problem.x = pair.x;
    problem.y = pair.y;
    return PrintProblemText(problem);
}

} // namespace

QString ParseOffsetOption(const QString& text, Calibration& calibration)
{
    const std::optional<Pair> pair = ParsePair(text);
    if (!pair)
        return QStringLiteral("--offset takes X,Y in millimetres, such as 1.5,-0.5, not '%1'")
            .arg(text);
    if (!OffsetWithinRange(pair->x, pair->y))
        return OutOfRangeText(PrintProblemKind::OffsetOutOfRange, *pair);
    calibration.offsetXMm = pair->x;
    calibration.offsetYMm = pair->y;
    return {};
}

QString ParseScaleOption(const QString& text, Calibration& calibration)
{
    const std::optional<Pair> pair = ParsePair(text);
    if (!pair)
        return QStringLiteral("--scale takes SX,SY in percent, such as 100,99.5, not '%1'")
            .arg(text);
    if (!ScaleWithinRange(pair->x, pair->y))
        return OutOfRangeText(PrintProblemKind::ScaleOutOfRange, *pair);
    calibration.scaleXPercent = pair->x;
    calibration.scaleYPercent = pair->y;
    return {};
}

} // namespace labelon::cli

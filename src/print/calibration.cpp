/*
 * Checks a calibration's offset and scale against the allowed ranges, fills them in from option
 * text and turns them into a transformation. A check answers with an empty string when the values
 * are fine and with a message otherwise, and the option parsers pass that answer on. Text goes
 * through ParsePair first, then the range check, and only then reaches the calibration.
 */
#include "print/calibration.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>

namespace labelon {
namespace {

struct Pair {
    double x;
    double y;
};

// Two plain decimal numbers separated by a comma: no exponents, no hex,
// no "nan" or "inf", which a locale-free toDouble would let through.
std::optional<Pair> ParsePair(const QString& text)
{
    // Anchored at both ends: "1.5,-0.5" gives 1.5 and -0.5, while "1e1,0" or a third number does
    // not match. Static, so the pattern is built once.
    static const QRegularExpression pair(
        QStringLiteral("^\\s*([-+]?\\d+(?:\\.\\d*)?|[-+]?\\.\\d+)\\s*,"
                       "\\s*([-+]?\\d+(?:\\.\\d*)?|[-+]?\\.\\d+)\\s*$"));
    const QRegularExpressionMatch match = pair.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    return Pair {match.captured(1).toDouble(), match.captured(2).toDouble()};
}

// Every digit that tells the value apart: 110.00001 is not shown as 110.
QString Shortest(double value)
{
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

bool Within(double value, double low, double high)
{
    return std::isfinite(value) && value >= low && value <= high;
}

QString OffsetProblem(double x, double y)
{
    if (Within(x, -kMaxOffsetMm, kMaxOffsetMm) && Within(y, -kMaxOffsetMm, kMaxOffsetMm))
        return {};
    return QStringLiteral("the offset must be within -%1 to %1 mm each way, not %2,%3")
        .arg(kMaxOffsetMm)
        .arg(Shortest(x), Shortest(y));
}

// The limits are inclusive and well above zero, so an accepted scale can neither mirror nor
// flatten the drawing.
QString ScaleProblem(double x, double y)
{
    if (Within(x, kMinScalePercent, kMaxScalePercent)
        && Within(y, kMinScalePercent, kMaxScalePercent))
        return {};
    return QStringLiteral("the scale must be within %1 to %2 % each way, not %3,%4")
        .arg(kMinScalePercent)
        .arg(kMaxScalePercent)
        .arg(Shortest(x), Shortest(y));
}

} // namespace

QString CalibrationProblem(const Calibration& calibration)
{
    // With both pairs out of range, only the offset's message is returned.
    if (QString problem = OffsetProblem(calibration.offsetXMm, calibration.offsetYMm);
        !problem.isEmpty())
        return problem;
    return ScaleProblem(calibration.scaleXPercent, calibration.scaleYPercent);
}

// Both numbers must pass before either is stored, so calibration is unchanged whenever a message
// comes back.
QString ParseOffsetOption(const QString& text, Calibration& calibration)
{
    const std::optional<Pair> pair = ParsePair(text);
    if (!pair)
        return QStringLiteral("--offset takes X,Y in millimetres, such as 1.5,-0.5, not '%1'")
            .arg(text);
    if (QString problem = OffsetProblem(pair->x, pair->y); !problem.isEmpty())
        return problem;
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
    if (QString problem = ScaleProblem(pair->x, pair->y); !problem.isEmpty())
        return problem;
    calibration.scaleXPercent = pair->x;
    calibration.scaleYPercent = pair->y;
    return {};
}

// Scaling comes before the move, so the offset itself is not stretched: at 110 % and 2 mm, x = 100
// lands at 1.1 x 100 + 2 = 112.
QTransform CalibrationOnPaperMm(const Calibration& calibration)
{
    return QTransform(calibration.scaleXPercent / 100, 0, 0, calibration.scaleYPercent / 100,
        calibration.offsetXMm, calibration.offsetYMm);
}

} // namespace labelon

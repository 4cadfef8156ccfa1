/*
 * Looks up unit names in one small table, which also supplies the list of accepted names and the
 * refusal text, so a further unit needs just one entry there. Names must match exactly, letter
 * case included.
 */
#include "definition/paper_unit.h"

namespace labelon {
namespace {

struct NamedUnit {
    const char* name;
    double millimetres;
};

constexpr NamedUnit kUnits[] = {{"mm", 1}, {"0.1mm", 0.1}, {"0.01mm", 0.01}};

} // namespace

QStringList PaperUnitNames()
{
    QStringList names;
    for (const NamedUnit& unit : kUnits)
        names.append(QString::fromLatin1(unit.name));
    return names;
}

std::optional<double> MillimetresPerUnit(const QString& unit)
{
    for (const NamedUnit& known : kUnits) {
        if (unit == QLatin1String(known.name))
            return known.millimetres;
    }
    return std::nullopt;
}

std::optional<QString> PaperUnitProblem(const QString& unit)
{
    if (MillimetresPerUnit(unit))
        return std::nullopt;
    return QStringLiteral("unit は %1 のどれかです (「%2」は使えません)。")
        .arg(PaperUnitNames().join(QStringLiteral("、")), unit);
}

std::optional<QSizeF> PaperSizeMm(const TLabelPaper& paper)
{
    const std::optional<double> perUnit = MillimetresPerUnit(paper.unit);
    if (!perUnit)
        return std::nullopt;
    // A width of 2100 with the unit 0.1mm gives 2100 * 0.1 = 210 mm.
    return QSizeF(paper.width * *perUnit, paper.height * *perUnit);
}

} // namespace labelon

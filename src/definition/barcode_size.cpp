/*
 * Works out how wide a barcode's modules become when its symbol is fitted into its box, and warns
 * about linear codes that come out too fine. SmallBarcodeProblems asks ModuleMm for each used
 * linear barcode and stays silent when no size can be computed. ModuleMm encodes the real data,
 * since the module count depends on it.
 */
#include "definition/barcode_size.h"

#include "barcodes/barcode_encoding.h"
#include "definition/definition_format.h"
#include "definition/definition_reader.h"
#include "definition/paper_unit.h"

#include <algorithm>
#include <cstdlib>

namespace labelon {
namespace {

// Two-digit months and days: the longest data, so the narrowest module.
const QDate kLongFieldsDate(2026, 12, 31);

} // namespace

std::optional<double> ModuleMm(const TBarcodeItem& item, const TLabelPaper& paper)
{
    const auto mmPerUnit = MillimetresPerUnit(paper.unit);
    const auto type = BarcodeTypeNamed(item.type);
    if (!mmPerUnit || !type)
        return std::nullopt;
    const EncodedBarcode encoded = EncodeBarcode(
        *type, FilledBarcodeData(item.data, kLongFieldsDate), item.human_readable == 1);
    const auto* symbol = std::get_if<BarcodeSymbol>(&encoded);
    // Written as !(x > 0) so that zero and NaN are both refused before the divisions below.
    if (!symbol || !(symbol->width > 0) || !(symbol->height > 0))
        return std::nullopt;
    // Converted to double before subtracting, so distant edges cannot overflow an int; abs accepts
    // edges given in either order.
    const double width = std::abs(static_cast<double>(item.right) - item.left);
    const double height = std::abs(static_cast<double>(item.bottom) - item.top);
    // The tighter direction decides: a 300 by 100 box with a 100 by 50 symbol gives min(3, 2) = 2
    // units per module.
    return std::min(width / symbol->width, height / symbol->height) * *mmPerUnit;
}

Problems SmallBarcodeProblems(const TLabelDefinition& definition, const QStringList& lines)
{
    Problems problems;
    const auto& format = LabelonFormat().barcodes;
    for (int number = 0; number < kBarcodeCount; ++number) {
        const TBarcodeItem& item = definition.barcodes[number];
        const auto type = BarcodeTypeNamed(item.type);
        if (!item.valid || !type || !IsLinear(*type))
            continue;
        const auto module = ModuleMm(item, definition.paper);
        // A module of exactly 0.25 mm passes.
        if (!module || *module >= kSmallestLinearModuleMm)
            continue;
        const QString section = SectionName(format, number);
        const qsizetype header = FindSectionHeader(lines, section);
        problems.push_back({header >= 0 ? std::optional<int>(static_cast<int>(header) + 1)
                                        : std::nullopt,
            section, {}, Severity::Warning,
            QStringLiteral("[%1] の枠ではバーの最も細い線が %2 mm になり、%3 mm より細いため"
                           "読み取れないことがあります。枠を広げるか、データを短くしてください。")
                .arg(section)
                .arg(*module, 0, 'f', 3)
                .arg(kSmallestLinearModuleMm)});
    }
    return problems;
}

} // namespace labelon

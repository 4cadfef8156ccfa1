#include "stock/stock_catalogue.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <algorithm>

namespace labelon {
namespace {

const QString kBuiltInPath = QStringLiteral(":/labelon/stock.json");

double Millimetres(const QJsonObject& object, const char* group, const char* field)
{
    return object[QLatin1String(group)][QLatin1String(field)].toDouble(-1);
}

// Why an entry cannot be used, or empty.
QString EntryProblem(const StockEntry& entry)
{
    if (entry.id.isEmpty() || entry.name.isEmpty())
        return QStringLiteral("an entry needs an id and a name");
    if (entry.columns < 1 || entry.rows < 1)
        return QStringLiteral("%1: columns and rows must be 1 or more").arg(entry.id);
    const bool sizesPositive = entry.paperWidth > 0 && entry.paperHeight > 0 && entry.labelWidth > 0
        && entry.labelHeight > 0 && entry.pitchX > 0 && entry.pitchY > 0;
    if (!sizesPositive || entry.topMargin < 0 || entry.leftMargin < 0)
        return QStringLiteral(
            "%1: sizes and pitches must be positive numbers of mm, margins 0 or more")
            .arg(entry.id);
    return {};
}

StockEntry EntryFrom(const QJsonObject& object)
{
    StockEntry entry;
    entry.id = object[u"id"].toString();
    entry.name = object[u"name"].toString();
    entry.paperWidth = Millimetres(object, "paper", "width_mm");
    entry.paperHeight = Millimetres(object, "paper", "height_mm");
    entry.labelWidth = Millimetres(object, "label", "width_mm");
    entry.labelHeight = Millimetres(object, "label", "height_mm");
    entry.columns = object[u"columns"].toInt(0);
    entry.rows = object[u"rows"].toInt(0);
    entry.topMargin = Millimetres(object, "margins", "top_mm");
    entry.leftMargin = Millimetres(object, "margins", "left_mm");
    entry.pitchX = Millimetres(object, "pitch", "x_mm");
    entry.pitchY = Millimetres(object, "pitch", "y_mm");
    return entry;
}

void LayOver(StockCatalogue& base, StockCatalogue added)
{
    for (StockEntry& entry : added.entries) {
        const auto same = std::find_if(base.entries.begin(), base.entries.end(),
            [&](const StockEntry& known) { return known.id == entry.id; });
        if (same != base.entries.end())
            *same = std::move(entry);
        else
            base.entries.push_back(std::move(entry));
    }
    base.problems += added.problems;
}

} // namespace

StockCatalogue ParseStock(const QByteArray& json, const QString& source)
{
    StockCatalogue catalogue;
    QJsonParseError error {};
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError) {
        catalogue.problems.append(QStringLiteral("%1: not JSON at byte %2: %3")
                                      .arg(source)
                                      .arg(error.offset)
                                      .arg(error.errorString()));
        return catalogue;
    }
    if (!document.object()[u"stock"].isArray()) {
        catalogue.problems.append(
            QStringLiteral("%1: expected an object with a \"stock\" list").arg(source));
        return catalogue;
    }
    for (const QJsonValue& value : document.object()[u"stock"].toArray()) {
        StockEntry entry = EntryFrom(value.toObject());
        if (const QString problem = EntryProblem(entry); !problem.isEmpty())
            catalogue.problems.append(source + QStringLiteral(": ") + problem);
        else
            catalogue.entries.push_back(std::move(entry));
    }
    return catalogue;
}

QString UserStockPath()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("labelon/stock.json"));
}

StockCatalogue LoadStockCatalogue(const QString& userPath)
{
    QFile builtIn(kBuiltInPath);
    builtIn.open(QIODevice::ReadOnly); // compiled in: it is always there
    StockCatalogue catalogue = ParseStock(builtIn.readAll(), kBuiltInPath);
    QFile user(userPath);
    if (!user.exists())
        return catalogue;
    if (!user.open(QIODevice::ReadOnly)) {
        catalogue.problems.append(
            QStringLiteral("cannot read %1: %2").arg(userPath, user.errorString()));
        return catalogue;
    }
    LayOver(catalogue, ParseStock(user.readAll(), userPath));
    return catalogue;
}

const StockEntry* FindStock(const StockCatalogue& catalogue, const QString& id)
{
    const auto found = std::find_if(catalogue.entries.begin(), catalogue.entries.end(),
        [&](const StockEntry& entry) { return entry.id == id; });
    return found == catalogue.entries.end() ? nullptr : &*found;
}

} // namespace labelon

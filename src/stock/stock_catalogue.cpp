#include "stock/stock_catalogue.h"

#include "platform/file_error_text.h"
#include "platform/regular_file.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <algorithm>
#include <cerrno>

namespace labelon {
namespace {

const QString kBuiltInPath = QStringLiteral(":/labelon/stock.json");
// An entry takes about 200 bytes: room for some 40 000 sheets, far more than
// any shop keeps; anything larger is not a catalogue.
constexpr qint64 kLargestUserFile = qint64 {8} << 20;

double Millimetres(const QJsonObject& object, const char* group, const char* field)
{
    return object[QLatin1String(group)][QLatin1String(field)].toDouble(-1);
}

// A paper of the catalogue is at least 1 mm and at most 10 m a side, as
// labelon-cli's pdf --paper takes; a label or pitch is at least 1 mm, so that
// each length is a whole number of units above 0 in a new definition, and
// every length in 0.1 mm units stays far inside the file's 32-bit numbers.
constexpr double kSmallestMm = 1;
constexpr double kLargestPaperMm = 10000;
// The shipped sheets end their last label on the paper's edge, to rounding.
constexpr double kEdgeToleranceMm = 1e-9;

// Written so that NaN, which compares false, is never in range.
bool InRange(double value, double low, double high)
{
    return value >= low && value <= high;
}

// A name or id goes into one line of a new file and of the stock list: a line
// break or other control character in it would start a line of its own.
bool IsOneLine(const QString& text)
{
    return std::none_of(text.begin(), text.end(), [](QChar c) {
        return c.category() == QChar::Other_Control || c.category() == QChar::Separator_Line
            || c.category() == QChar::Separator_Paragraph;
    });
}

// The id as a problem message can show it: control characters as \uXXXX.
QString Shown(const QString& id)
{
    QString shown;
    for (const QChar c : id) {
        if (IsOneLine(QString(c)))
            shown += c;
        else
            shown += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
    }
    return shown;
}

// The last label of a row (or column) ends on the paper.
bool GridFits(double margin, int count, double pitch, double label, double paper)
{
    return margin + (count - 1) * pitch + label <= paper + kEdgeToleranceMm;
}

// Why an entry cannot be used, or empty.
QString EntryProblem(const StockEntry& entry)
{
    if (entry.id.isEmpty() || entry.name.isEmpty())
        return QStringLiteral("an entry needs an id and a name");
    const QString id = Shown(entry.id);
    if (!IsOneLine(entry.id) || !IsOneLine(entry.name))
        return QStringLiteral("%1: the id and the name must be one line without control characters")
            .arg(id);
    if (entry.columns < 1 || entry.rows < 1)
        return QStringLiteral("%1: columns and rows must be whole numbers, 1 or more").arg(id);
    if (!InRange(entry.paperWidth, kSmallestMm, kLargestPaperMm)
        || !InRange(entry.paperHeight, kSmallestMm, kLargestPaperMm))
        return QStringLiteral("%1: the paper's width and height must be from %2 to %3 mm")
            .arg(id)
            .arg(kSmallestMm)
            .arg(kLargestPaperMm);
    if (!InRange(entry.labelWidth, kSmallestMm, entry.paperWidth)
        || !InRange(entry.labelHeight, kSmallestMm, entry.paperHeight))
        return QStringLiteral("%1: a label must be at least %2 mm a side and fit on the paper")
            .arg(id)
            .arg(kSmallestMm);
    if (!InRange(entry.pitchX, entry.labelWidth, entry.paperWidth)
        || !InRange(entry.pitchY, entry.labelHeight, entry.paperHeight))
        return QStringLiteral("%1: a pitch must be at least the label's size and within the paper")
            .arg(id);
    if (!InRange(entry.topMargin, 0, entry.paperHeight)
        || !InRange(entry.leftMargin, 0, entry.paperWidth))
        return QStringLiteral("%1: margins must be 0 mm or more and within the paper").arg(id);
    if (!GridFits(entry.leftMargin, entry.columns, entry.pitchX, entry.labelWidth, entry.paperWidth)
        || !GridFits(
            entry.topMargin, entry.rows, entry.pitchY, entry.labelHeight, entry.paperHeight))
        return QStringLiteral("%1: the labels' grid runs past the paper's edge").arg(id);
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

// By id, the later entry replacing the earlier in its place; a hash of
// positions keeps this linear in the number of entries.
void LayOver(StockCatalogue& base, StockCatalogue added)
{
    QHash<QString, std::size_t> positions;
    positions.reserve(static_cast<qsizetype>(base.entries.size() + added.entries.size()));
    for (std::size_t i = 0; i < base.entries.size(); ++i)
        positions.insert(base.entries[i].id, i);
    for (StockEntry& entry : added.entries) {
        const auto known = positions.constFind(entry.id);
        if (known != positions.constEnd()) {
            base.entries[*known] = std::move(entry);
        } else {
            positions.insert(entry.id, base.entries.size());
            base.entries.push_back(std::move(entry));
        }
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
    // A named pipe or a device in its place is refused, never waited on or read without end.
    const RegularFileRead user = ReadRegularFile(userPath, kLargestUserFile);
    switch (user.outcome) {
    case RegularFileOutcome::Ok:
        break;
    case RegularFileOutcome::Missing:
        return catalogue;
    case RegularFileOutcome::Folder:
    case RegularFileOutcome::NotRegular:
        catalogue.problems.append(
            QStringLiteral("cannot read %1: not a regular file").arg(userPath));
        return catalogue;
    case RegularFileOutcome::TooLarge:
        catalogue.problems.append(QStringLiteral("cannot read %1: larger than %2 bytes")
                                      .arg(userPath, QString::number(kLargestUserFile)));
        return catalogue;
    case RegularFileOutcome::OpenFailed:
        if (user.error == ENOTDIR) // a file where a folder of the path should be: no user file
            return catalogue;
        [[fallthrough]];
    case RegularFileOutcome::ReadFailed:
        catalogue.problems.append(
            QStringLiteral("cannot read %1: %2").arg(userPath, SystemErrorText(user.error)));
        return catalogue;
    }
    LayOver(catalogue, ParseStock(user.bytes, userPath));
    return catalogue;
}

const StockEntry* FindStock(const StockCatalogue& catalogue, const QString& id)
{
    const auto found = std::find_if(catalogue.entries.begin(), catalogue.entries.end(),
        [&](const StockEntry& entry) { return entry.id == id; });
    return found == catalogue.entries.end() ? nullptr : &*found;
}

} // namespace labelon

// The catalogue of label stock: common sheets by their layout, in mm. One
// list ships with the program; a user file in the config folder adds
// entries or replaces them by id.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

namespace labelon {

struct StockEntry {
    QString id;   // "a4-24-70x37.125"
    QString name; // "A4 24面 70×37.125mm"
    double paperWidth = 0;
    double paperHeight = 0;
    double labelWidth = 0;
    double labelHeight = 0;
    int columns = 0;
    int rows = 0;
    double topMargin = 0;
    double leftMargin = 0;
    double pitchX = 0; // from one label's left edge to the next one's
    double pitchY = 0;

    bool operator==(const StockEntry&) const = default;
};

struct StockCatalogue {
    std::vector<StockEntry> entries;
    QStringList problems; // entries or files that were left out, and why
};

// The entries of one catalogue file ({"stock": [...]}); source names it in problems.
StockCatalogue ParseStock(const QByteArray& json, const QString& source);

// ~/.config/labelon/stock.json (the desktop's config folder).
QString UserStockPath();

// The shipped list with the user file's entries laid over it by id; a
// missing user file is no problem.
StockCatalogue LoadStockCatalogue(const QString& userPath = UserStockPath());

const StockEntry* FindStock(const StockCatalogue& catalogue, const QString& id);

} // namespace labelon

// The command line of one labelon-cli command: options, then files.
#pragma once

#include <QDate>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

namespace labelon::cli {

struct Arguments {
    QSet<QString> flags;               // given flags such as "--json"
    QMap<QString, QStringList> values; // each valued option with its values, in order
    QStringList files;
    QString problem; // non-empty when the command line is wrong
};

// "--" ends the options; "--name=value" and "--name value" both work.
Arguments ParseArguments(const QStringList& arguments, const QSet<QString>& knownFlags,
    const QSet<QString>& knownValued);

// A number as written on a command line: one or more ASCII digits, nothing
// else (no sign, blanks or hexadecimal), at most INT_MAX.
std::optional<int> ParseDecimal(QStringView text);

// Strictly YYYY-MM-DD.
std::optional<QDate> ParseIsoDate(const QString& text);

} // namespace labelon::cli

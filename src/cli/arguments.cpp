/*
 * Splits a command's arguments into flags, valued options and files, and parses strict numbers and
 * dates. ParseArguments walks the list once and stops at the first error with its text in problem,
 * so callers must look there before using the rest.
 */
#include "cli/arguments.h"

#include <climits>

namespace labelon::cli {

Arguments ParseArguments(
    const QStringList& arguments, const QSet<QString>& knownFlags, const QSet<QString>& knownValued)
{
    Arguments parsed;
    bool optionsEnded = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        // A lone "-" counts as a file, and after "--" so does everything, even with a leading
        // dash.
        if (optionsEnded || !argument.startsWith(u'-') || argument == u"-") {
            parsed.files.append(argument);
            continue;
        }
        if (argument == u"--") {
            optionsEnded = true;
            continue;
        }
        const qsizetype equals = argument.indexOf(u'=');
        const QString name = equals < 0 ? argument : argument.left(equals);
        if (knownFlags.contains(name) && equals < 0) {
            parsed.flags.insert(name);
        } else if (knownValued.contains(name)) {
            if (equals >= 0) {
                parsed.values[name].append(argument.mid(equals + 1));
            } else if (i + 1 < arguments.size()) {
                // Takes the next argument whatever it looks like, so a following "--json" becomes
                // the value. The increment keeps the loop from reading it again.
                parsed.values[name].append(arguments[++i]);
            } else {
                parsed.problem = QStringLiteral("%1 needs a value").arg(name);
                return parsed;
            }
        } else {
            parsed.problem = QStringLiteral("unknown option '%1'").arg(argument);
            return parsed;
        }
    }
    return parsed;
}

std::optional<int> ParseDecimal(QStringView text)
{
    if (text.isEmpty())
        return std::nullopt;
    qint64 value = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
        // Checked after each digit, so the qint64 cannot overflow however long the text is.
        if (value > INT_MAX)
            return std::nullopt;
    }
    return static_cast<int>(value);
}

std::optional<QDate> ParseIsoDate(const QString& text)
{
    if (text.size() != 10)
        return std::nullopt;
    const QDate date = QDate::fromString(text, u"yyyy-MM-dd");
    if (!date.isValid())
        return std::nullopt;
    return date;
}

} // namespace labelon::cli

/*
 * Renders JSON text from the inside out: callers render the inner values first, then Array and
 * Object join the finished strings in the order given. Values passed in are not checked or
 * escaped, so plain text has to go through String first.
 */
#include "cli/json.h"

namespace labelon::json {

QString String(QStringView text)
{
    QString out;
    out.reserve(text.size() + 2);
    out += u'"';
    for (QChar c : text) {
        switch (c.unicode()) {
        case u'"':
            out += u"\\\"";
            break;
        case u'\\':
            out += u"\\\\";
            break;
        case u'\n':
            out += u"\\n";
            break;
        case u'\r':
            out += u"\\r";
            break;
        case u'\t':
            out += u"\\t";
            break;
        default:
            if (c.unicode() < 0x20)
                out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QChar(u'0'));
            else
                out += c;
        }
    }
    out += u'"';
    return out;
}

QString Number(std::int64_t value)
{
    return QString::number(value);
}

QString Bool(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

QString Null()
{
    return QStringLiteral("null");
}

QString Array(const QStringList& renderedValues)
{
    return u'[' + renderedValues.join(QStringLiteral(", ")) + u']';
}

QString Object(std::initializer_list<std::pair<const char*, QString>> renderedFields)
{
    std::vector<std::pair<QString, QString>> fields;
    for (const auto& [name, value] : renderedFields)
        fields.emplace_back(QString::fromLatin1(name), value);
    return Object(fields);
}

QString Object(const std::vector<std::pair<QString, QString>>& renderedFields)
{
    QStringList fields;
    // Only the name is escaped, since the value is JSON already. A repeated name is written twice.
    for (const auto& [name, value] : renderedFields)
        fields.append(String(name) + QStringLiteral(": ") + value);
    return u'{' + fields.join(u", ") + u'}';
}

} // namespace labelon::json

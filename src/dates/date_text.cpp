#include "dates/date_text.h"

#include <unicode/gregocal.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <limits>
#include <memory>
#include <vector>

namespace labelon {
namespace {

// A piece of a format: text printed as it stands, or a pattern.
struct Piece {
    bool isPattern = false;
    QString text;
    qsizetype position = 0; // of the text's first unit in the format
};

using Pieces = std::vector<Piece>;

struct SplitFormat {
    Pieces pieces;
    std::optional<DateFormatProblem> problem;
};

struct Reader {
    const QString& format;
    qsizetype at = 0;
    Pieces pieces;

    bool more() const { return at < format.size(); }
    QChar next() const { return at + 1 < format.size() ? format[at + 1] : QChar(); }

    void literal(QChar c)
    {
        if (pieces.empty() || pieces.back().isPattern)
            pieces.push_back({false, {}, at});
        pieces.back().text += c;
    }
};

// Everything from an opening brace to its closing one, which must come
// before any other opening brace; reader.at is left after the closing one.
std::optional<DateFormatProblem> ReadPattern(Reader& reader)
{
    const qsizetype open = reader.at++;
    const qsizetype start = reader.at;
    while (reader.more() && reader.format[reader.at] != u'}' && reader.format[reader.at] != u'{')
        ++reader.at;
    if (!reader.more() || reader.format[reader.at] == u'{')
        return DateFormatProblem {DateFormatProblem::Kind::UnclosedPattern, open};
    if (reader.at == start)
        return DateFormatProblem {DateFormatProblem::Kind::EmptyPattern, open};
    reader.pieces.push_back({true, reader.format.mid(start, reader.at - start), start});
    ++reader.at;
    return std::nullopt;
}

SplitFormat Split(const QString& format)
{
    Reader reader {format, 0, {}};
    while (reader.more()) {
        const QChar c = format[reader.at];
        if ((c == u'{' || c == u'}') && reader.next() == c) {
            reader.literal(c);
            reader.at += 2;
        } else if (c == u'{') {
            if (auto problem = ReadPattern(reader))
                return {{}, problem};
        } else if (c == u'}') {
            return {{}, DateFormatProblem {DateFormatProblem::Kind::UnopenedPattern, reader.at}};
        } else {
            reader.literal(c);
            ++reader.at;
        }
    }
    return {std::move(reader.pieces), std::nullopt};
}

bool IsAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// The fields of the syntax that a date fills: eras, years, quarters, months,
// weeks, days and weekdays. The others are of a time of day or a zone.
bool IsDateField(QChar c)
{
    return QStringLiteral("GyYuUrQqMLlwWdDFgEec").contains(c);
}

bool IsTimeField(QChar c)
{
    return QStringLiteral("abBhHkKjJCmsSAzZOvVXx").contains(c);
}

// The letters outside quotes of one pattern, checked; quoted text ('...',
// with '' for a quote) is printed as it stands.
std::optional<DateFormatProblem> CheckPattern(const Piece& pattern)
{
    const QString& text = pattern.text;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\'') {
            const qsizetype close = text.indexOf(u'\'', i + 1);
            if (close < 0)
                return DateFormatProblem {
                    DateFormatProblem::Kind::UnclosedQuote, pattern.position + i};
            i = close;
        } else if (IsAsciiLetter(c) && !IsDateField(c)) {
            const auto kind = IsTimeField(c) ? DateFormatProblem::Kind::TimeField
                                             : DateFormatProblem::Kind::UnknownField;
            return DateFormatProblem {kind, pattern.position + i};
        }
    }
    return std::nullopt;
}

bool UsesEra(const QString& pattern)
{
    bool quoted = false;
    for (const QChar c : pattern) {
        if (c == u'\'')
            quoted = !quoted;
        else if (!quoted && c == u'G')
            return true;
    }
    return false;
}

icu::UnicodeString ToIcu(const QString& text)
{
    return icu::UnicodeString(reinterpret_cast<const char16_t*>(text.utf16()),
        static_cast<int32_t>(text.size()));
}

QString FromIcu(const icu::UnicodeString& text)
{
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

// Gregorian before 1582 too, as QDate counts.
void MakeProleptic(icu::Calendar& calendar)
{
    if (auto* gregorian = dynamic_cast<icu::GregorianCalendar*>(&calendar)) {
        UErrorCode status = U_ZERO_ERROR;
        gregorian->setGregorianChange(-std::numeric_limits<double>::max(), status);
    }
}

// Noon of the date in UTC, the zone the formatter is given: no offset or
// daylight saving can move it to another day.
std::optional<UDate> NoonOf(QDate date, const icu::TimeZone& zone)
{
    UErrorCode status = U_ZERO_ERROR;
    icu::GregorianCalendar calendar(zone, status);
    MakeProleptic(calendar);
    calendar.clear();
    calendar.set(date.year(), date.month() - 1, date.day(), 12, 0, 0);
    const UDate time = calendar.getTime(status);
    return U_SUCCESS(status) ? std::optional<UDate>(time) : std::nullopt;
}

std::optional<QString> FormatPattern(const QString& pattern, QDate date)
{
    const icu::Locale locale(UsesEra(pattern) ? "ja_JP@calendar=japanese" : "ja_JP");
    UErrorCode status = U_ZERO_ERROR;
    icu::SimpleDateFormat formatter(ToIcu(pattern), locale, status);
    if (U_FAILURE(status))
        return std::nullopt;
    std::unique_ptr<icu::TimeZone> utc(icu::TimeZone::createTimeZone("UTC"));
    std::unique_ptr<icu::Calendar> calendar(formatter.getCalendar()->clone());
    calendar->setTimeZone(*utc);
    MakeProleptic(*calendar);
    formatter.adoptCalendar(calendar.release());
    const std::optional<UDate> noon = NoonOf(date, *utc);
    if (!noon)
        return std::nullopt;
    icu::UnicodeString text;
    formatter.format(*noon, text);
    return FromIcu(text);
}

} // namespace

std::optional<DateFormatProblem> CheckDateFormat(const QString& format)
{
    const SplitFormat split = Split(format);
    if (split.problem)
        return split.problem;
    for (const Piece& piece : split.pieces) {
        if (!piece.isPattern)
            continue;
        if (auto problem = CheckPattern(piece))
            return problem;
    }
    return std::nullopt;
}

QString FormatDate(const QString& format, QDate date)
{
    if (!date.isValid() || CheckDateFormat(format))
        return {};
    QString text;
    for (const Piece& piece : Split(format).pieces) {
        if (!piece.isPattern) {
            text += piece.text;
            continue;
        }
        const std::optional<QString> filled = FormatPattern(piece.text, date);
        if (!filled)
            return {};
        text += *filled;
    }
    return text;
}

} // namespace labelon

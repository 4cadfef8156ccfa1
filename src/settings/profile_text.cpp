#include "settings/profile_text.h"

#include "definition/integer_value.h"

#include <QtEndian>
#include <algorithm>

namespace labelon {
namespace {

// The file is parsed as a string of units: one QChar per byte of a UTF-8
// file (so that bytes which are not UTF-8 survive untouched) or per code
// unit of a UTF-16 file. The marks that structure a profile ('[', ']', '=',
// blanks, quotes, line breaks) are ASCII and so the same unit in both.
enum class UnitKind { Bytes, Utf16LE, Utf16BE };

struct ProfileUnits {
    UnitKind kind = UnitKind::Bytes;
    QByteArray head; // the byte-order mark, kept as it is
    QString units;
    QByteArray tail; // an odd last byte of a UTF-16 file, kept as it is
};

ProfileUnits UnitsOfFile(const QByteArray& profile)
{
    ProfileUnits file;
    const bool le = profile.startsWith("\xFF\xFE");
    const bool be = profile.startsWith("\xFE\xFF");
    if (!le && !be) {
        file.head = profile.startsWith("\xEF\xBB\xBF") ? profile.left(3) : QByteArray();
        file.units = QString::fromLatin1(profile.sliced(file.head.size()));
        return file;
    }
    file.kind = le ? UnitKind::Utf16LE : UnitKind::Utf16BE;
    file.head = profile.left(2);
    const QByteArray body = profile.sliced(2);
    const qsizetype count = body.size() / 2;
    file.units.resize(count);
    for (qsizetype i = 0; i < count; ++i) {
        const char* pair = body.constData() + 2 * i;
        file.units[i]
            = QChar(le ? qFromLittleEndian<quint16>(pair) : qFromBigEndian<quint16>(pair));
    }
    file.tail = body.sliced(2 * count);
    return file;
}

QByteArray FileOfUnits(const ProfileUnits& file)
{
    QByteArray body;
    if (file.kind == UnitKind::Bytes) {
        body = file.units.toLatin1();
    } else {
        body.resize(file.units.size() * 2);
        for (qsizetype i = 0; i < file.units.size(); ++i) {
            char* pair = body.data() + 2 * i;
            const quint16 unit = file.units[i].unicode();
            file.kind == UnitKind::Utf16LE ? qToLittleEndian(unit, pair) : qToBigEndian(unit, pair);
        }
    }
    return file.head + body + file.tail;
}

QString TextOfUnits(UnitKind kind, QStringView units)
{
    return kind == UnitKind::Bytes ? QString::fromUtf8(units.toLatin1()) : units.toString();
}

QString UnitsOfText(UnitKind kind, const QString& text)
{
    return kind == UnitKind::Bytes ? QString::fromLatin1(text.toUtf8()) : text;
}

bool IsBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

bool IsQuote(QChar c)
{
    return c == u'"' || c == u'\'';
}

bool IsLineBreak(QChar c)
{
    return c == u'\r' || c == u'\n';
}

qsizetype SkipBlanks(QStringView units, qsizetype from, qsizetype end)
{
    while (from < end && IsBlank(units[from]))
        ++from;
    return from;
}

qsizetype BackOverBlanks(QStringView units, qsizetype begin, qsizetype end)
{
    while (end > begin && IsBlank(units[end - 1]))
        --end;
    return end;
}

enum class LineKind { Other, Section, Key };

struct Line {
    qsizetype begin = 0;
    qsizetype contentEnd = 0; // before the line break
    qsizetype next = 0;       // after the line break
    LineKind kind = LineKind::Other;
    QString name;             // of a section or a key, as text
    qsizetype valueBegin = 0; // the value of a key, blanks at its ends excluded
    qsizetype valueEnd = 0;
};

// Where c first occurs in [from, end), or end. Searching only the line
// keeps a file of many lines without the mark linear to read.
qsizetype FindInLine(QStringView units, QChar c, qsizetype from, qsizetype end)
{
    const qsizetype found = units.sliced(from, end - from).indexOf(c);
    return found < 0 ? end : from + found;
}

void ClassifyLine(QStringView units, UnitKind kind, Line& line)
{
    const qsizetype start = SkipBlanks(units, line.begin, line.contentEnd);
    if (start < line.contentEnd && units[start] == u'[') {
        const qsizetype close = FindInLine(units, u']', start + 1, line.contentEnd);
        const qsizetype nameBegin = SkipBlanks(units, start + 1, close);
        line.kind = LineKind::Section;
        line.name = TextOfUnits(
            kind, units.sliced(nameBegin, BackOverBlanks(units, nameBegin, close) - nameBegin));
        return;
    }
    const qsizetype equals = FindInLine(units, u'=', start, line.contentEnd);
    if (equals == line.contentEnd)
        return;
    line.kind = LineKind::Key;
    line.name
        = TextOfUnits(kind, units.sliced(start, BackOverBlanks(units, start, equals) - start));
    line.valueBegin = SkipBlanks(units, equals + 1, line.contentEnd);
    line.valueEnd = BackOverBlanks(units, line.valueBegin, line.contentEnd);
}

std::vector<Line> LinesOf(QStringView units, UnitKind kind)
{
    std::vector<Line> lines;
    qsizetype begin = 0;
    while (begin < units.size()) {
        Line line;
        line.begin = begin;
        const qsizetype newline = units.indexOf(u'\n', begin);
        line.next = newline < 0 ? units.size() : newline + 1;
        line.contentEnd = newline < 0 ? units.size() : newline;
        if (line.contentEnd > begin && units[line.contentEnd - 1] == u'\r' && newline >= 0)
            --line.contentEnd;
        ClassifyLine(units, kind, line);
        lines.push_back(std::move(line));
        begin = line.next;
    }
    return lines;
}

bool SameName(const QString& a, QStringView b)
{
    return QStringView(a).compare(b, Qt::CaseInsensitive) == 0;
}

// Where a key is, or where it would go.
struct KeyPlace {
    std::optional<std::size_t> section; // the line of the first section of the name
    std::optional<std::size_t> key;     // the line of its first key of the name
    std::size_t lastKeyOrSection = 0;   // a new key goes after this line
};

KeyPlace FindKey(const std::vector<Line>& lines, QStringView section, QStringView key)
{
    KeyPlace place;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Line& line = lines[i];
        if (line.kind == LineKind::Section) {
            if (place.section)
                break; // only the first section of that name is read
            if (SameName(line.name, section)) {
                place.section = i;
                place.lastKeyOrSection = i;
            }
        } else if (place.section && line.kind == LineKind::Key) {
            place.lastKeyOrSection = i;
            if (!place.key && SameName(line.name, key))
                place.key = i;
        }
    }
    return place;
}

QString ValueOfLine(QStringView units, UnitKind kind, const Line& line)
{
    QStringView value = units.sliced(line.valueBegin, line.valueEnd - line.valueBegin);
    if (value.size() >= 2 && IsQuote(value.front()) && value.front() == value.back())
        value = value.sliced(1, value.size() - 2);
    return TextOfUnits(kind, value);
}

// The line break of the file's first line; a file without one gets the platform's.
QString LineBreakOf(QStringView units)
{
    const qsizetype newline = units.indexOf(u'\n');
    if (newline > 0 && units[newline - 1] == u'\r')
        return QStringLiteral("\r\n");
#ifdef Q_OS_WIN
    if (newline < 0)
        return QStringLiteral("\r\n");
#endif
    return QStringLiteral("\n");
}

// Quotes keep blanks at the ends of a value, and quotes around it, when read back.
QString WrittenValue(const QString& value)
{
    const bool blankEnds = !value.isEmpty() && (IsBlank(value.front()) || IsBlank(value.back()));
    const bool quoted
        = value.size() >= 2 && IsQuote(value.front()) && value.front() == value.back();
    return blankEnds || quoted ? u'"' + value + u'"' : value;
}

bool HasLineBreak(const QString& text)
{
    return std::any_of(text.begin(), text.end(), IsLineBreak);
}

bool IsPlainName(const QString& name)
{
    return !name.isEmpty() && !IsBlank(name.front()) && !IsBlank(name.back())
        && !HasLineBreak(name);
}

QString EntryProblem(const ProfileEntry& entry)
{
    if (!IsPlainName(entry.section) || entry.section.contains(u']'))
        return QStringLiteral("セクション名 \"%1\" は設定ファイルに書けません").arg(entry.section);
    if (!IsPlainName(entry.key) || entry.key.contains(u'=') || entry.key.startsWith(u'['))
        return QStringLiteral("キー名 \"%1\" は設定ファイルに書けません").arg(entry.key);
    if (HasLineBreak(entry.value))
        return QStringLiteral("%1 の値は改行を含むため設定ファイルに書けません").arg(entry.key);
    return {};
}

// Gives the line a line break where it has none (the last line of a file).
void EndLine(QString& units, const Line& line, const QString& lineBreak)
{
    if (line.next == line.contentEnd)
        units.insert(line.contentEnd, lineBreak);
}

void SetEntry(ProfileUnits& file, const ProfileEntry& entry)
{
    QString& units = file.units;
    const std::vector<Line> lines = LinesOf(units, file.kind);
    const KeyPlace place = FindKey(lines, entry.section, entry.key);
    const QString value = UnitsOfText(file.kind, WrittenValue(entry.value));
    const QString lineBreak = LineBreakOf(units);
    const QString keyLine = UnitsOfText(file.kind, entry.key) + u'=' + value + lineBreak;

    if (place.key) {
        const Line& line = lines[*place.key];
        units.replace(line.valueBegin, line.contentEnd - line.valueBegin, value);
    } else if (place.section) {
        const Line& after = lines[place.lastKeyOrSection];
        EndLine(units, after, lineBreak);
        units.insert(after.next + (after.next == after.contentEnd ? lineBreak.size() : 0), keyLine);
    } else {
        if (!lines.empty())
            EndLine(units, lines.back(), lineBreak);
        units += u'[' + UnitsOfText(file.kind, entry.section) + u']' + lineBreak + keyLine;
    }
}

} // namespace

std::optional<QString> ProfileString(
    const QByteArray& profile, QStringView section, QStringView key)
{
    const ProfileUnits file = UnitsOfFile(profile);
    const std::vector<Line> lines = LinesOf(file.units, file.kind);
    const KeyPlace place = FindKey(lines, section, key);
    if (!place.key)
        return std::nullopt;
    return ValueOfLine(file.units, file.kind, lines[*place.key]);
}

std::optional<int> ProfileInteger(const QByteArray& profile, QStringView section, QStringView key)
{
    const std::optional<QString> text = ProfileString(profile, section, key);
    if (!text)
        return std::nullopt;
    return ParseIntegerValue(*text);
}

ProfileEdit WithProfileEntries(const QByteArray& profile, const std::vector<ProfileEntry>& entries)
{
    for (const ProfileEntry& entry : entries) {
        if (QString problem = EntryProblem(entry); !problem.isEmpty())
            return {profile, problem};
    }
    ProfileUnits file = UnitsOfFile(profile);
    for (const ProfileEntry& entry : entries)
        SetEntry(file, entry);
    return {FileOfUnits(file), {}};
}

} // namespace labelon

/*
 * Reads records out of definition text: the text is cut into lines, a section's body lines are
 * collected under its header, and each key in the section's format is looked up in that body and
 * stored through a member pointer. The strict and the lenient section reader share this path; the
 * first stops at a failing key, the second goes on and lists it. Nothing is kept between calls.
 * Line indices and value spans refer to the lines as given, comments and blanks included, so the
 * writer can use them to edit those lines in place.
 */
#include "definition/definition_reader.h"

#include "definition/integer_value.h"

#include <variant>

namespace labelon {
namespace {

bool IsLowerAsciiLetter(char16_t c)
{
    return c >= u'a' && c <= u'z';
}

// Only the ASCII letters compare without regard to case.
bool SameIgnoringAsciiCase(char16_t lineChar, char16_t upperPatternChar)
{
    // The pattern must already be in upper case: line 'a' (0x61) matches pattern 'A' (0x41), but
    // line 'A' does not match pattern 'a'.
    if (lineChar == upperPatternChar)
        return true;
    return IsLowerAsciiLetter(lineChar) && lineChar - (u'a' - u'A') == upperPatternChar;
}

// Keeps the length unchanged, unlike a full Unicode upper-casing, which can turn one character
// into two. MatchKeyLine relies on this when it uses the key's size as an offset into the line.
QString UpperAsciiLetters(QStringView text)
{
    QString upper = text.toString();
    for (QChar& c : upper) {
        if (IsLowerAsciiLetter(c.unicode()))
            c = QChar(c.unicode() - (u'a' - u'A'));
    }
    return upper;
}

bool StartsWithIgnoringAsciiCase(QStringView line, QStringView upperPrefix)
{
    if (line.size() < upperPrefix.size())
        return false;
    for (qsizetype i = 0; i < upperPrefix.size(); ++i) {
        if (!SameIgnoringAsciiCase(line[i].unicode(), upperPrefix[i].unicode()))
            return false;
    }
    return true;
}

bool IsHeaderLine(QStringView line)
{
    // The bracket must be the very first character; an indented "[NAME]" counts as a body line.
    return line.startsWith(u'[');
}

bool HeaderNames(QStringView line, QStringView upperName)
{
    if (!IsHeaderLine(line))
        return false;
    const QStringView afterBracket = line.sliced(1);
    // The bracket must close right after the name, so "[DATE1]" and "[DATE ]" do not match DATE.
    // Text after the bracket is ignored. The size test must come before the index.
    return StartsWithIgnoringAsciiCase(afterBracket, upperName)
        && afterBracket.size() > upperName.size() && afterBracket[upperName.size()] == u']';
}

bool IsBlankOrControl(QChar c)
{
    return c.unicode() <= 0x20;
}

qsizetype LeadingBlanks(QStringView line)
{
    qsizetype n = 0;
    while (n < line.size() && IsBlankOrControl(line[n]))
        ++n;
    return n;
}

qsizetype TrailingBlanks(QStringView line)
{
    qsizetype n = 0;
    while (n < line.size() && IsBlankOrControl(line[line.size() - 1 - n]))
        ++n;
    return n;
}

// Counts U+0020 only, so a tab between key and '=' prevents a match, and a tab after '=' belongs
// to the value.
qsizetype LeadingSpaces(QStringView text)
{
    qsizetype n = 0;
    while (n < text.size() && text[n] == u' ')
        ++n;
    return n;
}

// The value of the first line of body that sets key, or none.
std::optional<QString> FindKeyText(const QStringList& body, QStringView key)
{
    for (const QString& line : body) {
        // The first matching line wins even when its value is empty; a later line with the same
        // key is not consulted.
        if (const auto span = MatchKeyLine(line, key))
            return line.mid(span->start, span->length);
    }
    return std::nullopt;
}

template <typename Record>
bool ReadKey(const KeyFormat<Record>& key, Record& record, const QStringList& body)
{
    const std::optional<QString> written = FindKeyText(body, key.name);
    const QString value = written.value_or(key.defaultValue.value_or(QString()));
    // Only a value written in the file is checked; a default skips valueProblem.
    if (written && key.valueProblem && key.valueProblem(value))
        return false;
    if (const auto* text = std::get_if<QString Record::*>(&key.field)) {
        // The text is stored before the test for emptiness, so a failing empty value still
        // overwrites the field.
        record.*(*text) = value;
        // A default may be empty; a value written in the file may not.
        return !value.isEmpty() || (!written && key.defaultValue);
    }
    const auto integer = ParseIntegerValue(value);
    if (!integer)
        return false; // the field keeps what it had
    record.*std::get<std::int32_t Record::*>(key.field) = *integer;
    return true;
}

} // namespace

QStringList SplitLines(QStringView text)
{
    if (const qsizetype nul = text.indexOf(QChar(u'\0')); nul >= 0)
        text.truncate(nul);

    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c != u'\r' && c != u'\n')
            continue;
        lines.append(text.sliced(start, i - start).toString());
        // Steps over the LF of a CR LF pair so that it makes one break: "a\r\n\r\nb" gives "a", ""
        // and "b".
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines.append(text.sliced(start).toString());
    return lines;
}

qsizetype FindSectionHeader(const QStringList& lines, QStringView name)
{
    // Without this test an empty name would match a "[]" line.
    if (name.isEmpty())
        return -1;
    const QString upperName = UpperAsciiLetters(name);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (HeaderNames(lines[i], upperName))
            return i;
    }
    return -1;
}

QList<qsizetype> SectionBodyLines(const QStringList& lines, qsizetype headerIndex)
{
    QList<qsizetype> body;
    for (qsizetype i = headerIndex + 1; i < lines.size(); ++i) {
        const QString& line = lines[i];
        // Dropping empty lines makes the last index the last line with content, so the writer adds
        // a new key there and not after the gap before the next section. Lines of only blanks or a
        // comment stay in.
        if (line.isEmpty())
            continue;
        if (IsHeaderLine(line))
            break;
        body.append(i);
    }
    return body;
}

bool SectionExists(const QStringList& lines, QStringView name)
{
    return FindSectionHeader(lines, name) >= 0;
}

bool ExtractSection(const QStringList& lines, QStringView name, QStringList& body)
{
    const qsizetype header = FindSectionHeader(lines, name);
    if (header < 0)
        return false;
    for (const qsizetype i : SectionBodyLines(lines, header))
        body.append(lines[i]);
    return true;
}

void StripComment(QString& line)
{
    if (const qsizetype semicolon = line.indexOf(u';'); semicolon >= 0)
        line.truncate(semicolon);
}

std::optional<ValueSpan> MatchKeyLine(QStringView line, QStringView key)
{
    // Cutting at the end leaves the offsets from the line's start valid.
    if (const qsizetype semicolon = line.indexOf(u';'); semicolon >= 0)
        line.truncate(semicolon);
    const qsizetype start = LeadingBlanks(line);
    // Trailing blanks are counted after the leading ones are cut off; otherwise a line of only
    // blanks would have them counted twice and give a negative length.
    const qsizetype end = line.size() - TrailingBlanks(line.sliced(start));
    const QStringView trimmed = line.sliced(start, end - start);
    const QString upperKey = UpperAsciiLetters(key);
    if (trimmed.isEmpty() || !StartsWithIgnoringAsciiCase(trimmed, upperKey))
        return std::nullopt;
    qsizetype at = upperKey.size();
    at += LeadingSpaces(trimmed.sliced(at));
    // The key matched only as a prefix so far; requiring '=' here keeps "WIDTH2 = 5" from matching
    // WIDTH.
    if (at >= trimmed.size() || trimmed[at] != u'=')
        return std::nullopt;
    ++at;
    at += LeadingSpaces(trimmed.sliced(at));
    // For "  Key = 12 ; mm" and KEY, start is 2 and at ends as 6 in "Key = 12", giving start 8 and
    // length 2. "Key =" gives a span of length 0, which is still a match.
    return ValueSpan {start + at, trimmed.size() - at};
}

QString ReadKeyText(const QStringList& body, QStringView key)
{
    return FindKeyText(body, key).value_or(QString());
}

bool ReadKeyInt(const QStringList& body, QStringView key, std::int32_t& target)
{
    const auto value = ParseIntegerValue(ReadKeyText(body, key));
    if (!value)
        return false;
    target = *value;
    return true;
}

template <typename Record>
bool ReadSection(
    const SectionFormat<Record>& section, int number, Record& record, const QStringList& lines)
{
    // Cleared first so that each early return leaves the record marked as not in use.
    record.valid = false;
    QStringList body;
    if (!ExtractSection(lines, SectionName(section, number), body))
        return false;
    for (const KeyFormat<Record>& key : section.keys) {
        if (!ReadKey(key, record, body))
            return false;
    }
    // Runs after the keys are all read, since it judges the record as a whole.
    if (section.recordProblem && section.recordProblem(record))
        return false;
    record.valid = true;
    return true;
}

template <typename Record>
QStringList ReadSectionLeniently(
    const SectionFormat<Record>& section, int number, Record& record, const QStringList& lines)
{
    QStringList body;
    QStringList unreadable;
    // A section the file lacks reads as an empty one: only keys with a default read.
    ExtractSection(lines, SectionName(section, number), body);
    for (const KeyFormat<Record>& key : section.keys) {
        // A value refused by the key's valueProblem is listed here too. The section's
        // recordProblem is not consulted.
        if (!ReadKey(key, record, body))
            unreadable.append(key.name);
    }
    return unreadable;
}

// The template bodies are visible only in this source file, so each record type used elsewhere
// needs its instantiation here; a new type without one fails at link time.
template QStringList ReadSectionLeniently(
    const SectionFormat<TLabelPaper>&, int, TLabelPaper&, const QStringList&);
template QStringList ReadSectionLeniently(
    const SectionFormat<TDateItem>&, int, TDateItem&, const QStringList&);
template QStringList ReadSectionLeniently(
    const SectionFormat<TLabelItem>&, int, TLabelItem&, const QStringList&);
template QStringList ReadSectionLeniently(
    const SectionFormat<TBarcodeItem>&, int, TBarcodeItem&, const QStringList&);

template bool ReadSection(const SectionFormat<TLabelPaper>&, int, TLabelPaper&, const QStringList&);
template bool ReadSection(const SectionFormat<TDateItem>&, int, TDateItem&, const QStringList&);
template bool ReadSection(const SectionFormat<TLabelItem>&, int, TLabelItem&, const QStringList&);
template bool ReadSection(
    const SectionFormat<TBarcodeItem>&, int, TBarcodeItem&, const QStringList&);

bool ReadLabelPaper(TLabelPaper& paper, const QStringList& lines)
{
    return ReadSection(LabelonFormat().paper, 0, paper, lines);
}

bool ReadDateItem(TDateItem& date, const QStringList& lines)
{
    return ReadSection(LabelonFormat().date, 0, date, lines);
}

bool ReadLabelString(TLabelItem& item, const QStringList& lines, int index)
{
    // The index is not range-checked here: if no header has the resulting name, the call returns
    // false with item.valid cleared.
    return ReadSection(LabelonFormat().captions, index, item, lines);
}

QString LabelStringSectionName(int index)
{
    return SectionName(LabelonFormat().captions, index);
}

} // namespace labelon

// Reads label sheet definition text: sections in brackets, "key = value"
// lines, ";" comments. The reader reports success as booleans and shows
// nothing; the loader decides what to tell the user.
#pragma once

#include "definition/definition_format.h"
#include "definition/label_definition.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <cstdint>
#include <optional>

namespace labelon {

// Cuts text into lines at CR LF, lone CR and lone LF. A U+0000 ends the text;
// a line break at the very end adds no empty line.
QStringList SplitLines(QStringView text);

bool SectionExists(const QStringList& lines, QStringView name);
// Index of the first header naming the section, or -1.
qsizetype FindSectionHeader(const QStringList& lines, QStringView name);
// Indices of the body lines of the section whose header is at headerIndex.
QList<qsizetype> SectionBodyLines(const QStringList& lines, qsizetype headerIndex);
// Appends the body of the first section named name to body.
bool ExtractSection(const QStringList& lines, QStringView name, QStringList& body);

void StripComment(QString& line);

// Where a key line's value stands in the line as written: the line matches
// key as ReadKeyText matches it, and the value is line.mid(start, length).
struct ValueSpan {
    qsizetype start;
    qsizetype length;
};
std::optional<ValueSpan> MatchKeyLine(QStringView line, QStringView key);
// The value of the first line of body that sets key; empty when none does.
QString ReadKeyText(const QStringList& body, QStringView key);
// Leaves target unchanged when the value is empty or not an integer.
bool ReadKeyInt(const QStringList& body, QStringView key, std::int32_t& target);

// Reads the keys of section number of that kind in the order of the
// format: a text must not be empty, an integer must be one, and a key left
// out reads its default if it has one. Sets the record's valid flag and
// answers it; a reader that fails part-way leaves the fields it had already
// read overwritten.
template <typename Record>
bool ReadSection(
    const SectionFormat<Record>& section, int number, Record& record, const QStringList& lines);

// Reads the section for mending it: every key that reads is set, whatever
// others fail. Answers the names of the keys that have no readable value
// (missing, empty, not an integer), in the format's order; a section the
// file lacks reads as an empty one (keys with a default take it). The valid flag is
// left as it was: whether the section is in use is the strict reader's call.
template <typename Record>
QStringList ReadSectionLeniently(
    const SectionFormat<Record>& section, int number, Record& record, const QStringList& lines);

// The sections of this program's own format, read as above.
bool ReadLabelPaper(TLabelPaper& paper, const QStringList& lines);
bool ReadDateItem(TDateItem& date, const QStringList& lines);
bool ReadLabelString(TLabelItem& item, const QStringList& lines, int index);

QString LabelStringSectionName(int index);

} // namespace labelon

// Reads label sheet definition text: sections in brackets, "key = value"
// lines, ";" comments. The reader reports success as booleans and shows
// nothing; the loader decides what to tell the user.
#pragma once

#include "definition/label_definition.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <cstdint>

namespace labelon {

// Cuts text into lines at CR LF, lone CR and lone LF. A U+0000 ends the text;
// a line break at the very end adds no empty line.
QStringList SplitLines(QStringView text);

bool SectionExists(const QStringList& lines, QStringView name);
// Appends the body of the first section named name to body.
bool ExtractSection(const QStringList& lines, QStringView name, QStringList& body);

void StripComment(QString& line);
// The value of the first line of body that sets key; empty when none does.
QString ReadKeyText(const QStringList& body, QStringView key);
// Leaves target unchanged when the value is empty or not an integer.
bool ReadKeyInt(const QStringList& body, QStringView key, std::int32_t& target);

// Each sets the record's valid flag and answers it. A reader that fails
// part-way leaves the fields it had already read overwritten.
bool ReadLabelPaper(TLabelPaper& paper, const QStringList& lines);
bool ReadDateItem(TDateItem& date, const QStringList& lines);
bool ReadLabelString(TLabelItem& item, const QStringList& lines, int index);

QString LabelStringSectionName(int index);

} // namespace labelon

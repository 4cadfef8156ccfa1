// The definition file format described once: its sections, the keys of
// each, what kind of value a key holds and which field of the record it
// fills. The reader, the problems list, the writers, the reports and the
// editor all walk this description, so a new key is one line in
// definition_format.cpp plus whatever it changes in what is printed.
#pragma once

#include "definition/label_definition.h"

#include <QString>
#include <algorithm>
#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

namespace labelon {

enum class ValueKind { Text, Integer };

template <typename Record> using KeyField = std::variant<QString Record::*, std::int32_t Record::*>;

template <typename Record> struct KeyFormat {
    QString name; // as written in the file
    KeyField<Record> field;
    QString label; // for the editor
    // What a file without the key reads, as written in a file; without one
    // the key must be there for the section to be valid.
    std::optional<QString> defaultValue {};
    // Why a value of the right kind is still refused (the section is then
    // ignored), for the problems list; none for a value that is accepted.
    std::optional<QString> (*valueProblem)(const QString& value) = nullptr;

    ValueKind kind() const
    {
        return std::holds_alternative<QString Record::*>(field) ? ValueKind::Text
                                                                : ValueKind::Integer;
    }
};

// A value refused for what the other keys of its section hold.
struct KeyProblem {
    QString key;
    QString text;
};

template <typename Record> struct SectionFormat {
    using RecordType = Record;
    QString name;          // the header; a numbered section appends its number
    int numbers = 0; // 0 for one section, else name<firstNumber> .. name<numbers - 1>
    bool required = false; // a file without it does not load
    QString title;         // for the editor and its messages
    const char* jsonName = nullptr;
    std::vector<KeyFormat<Record>> keys; // in the order they are read and written
    Record& (*record)(TLabelDefinition& definition, int number) = nullptr;
    int firstNumber = 0; // of numbered sections: Date1 .. Date3 start at 1
    // Why a section whose keys each read is still refused (then ignored).
    std::optional<KeyProblem> (*recordProblem)(const Record& record) = nullptr;
};

struct DefinitionFormat {
    SectionFormat<TLabelPaper> paper;
    SectionFormat<TDateItem> date;
    SectionFormat<TDateItem> extraDates;
    SectionFormat<TLabelItem> captions;
    SectionFormat<TBarcodeItem> barcodes;
};

// The format this program reads and writes.
const DefinitionFormat& LabelonFormat();

// Calls visit(section) for each kind of section, in the order of the file.
template <typename Visit> void ForEachSection(const DefinitionFormat& format, Visit&& visit)
{
    visit(format.paper);
    visit(format.date);
    visit(format.extraDates);
    visit(format.captions);
    visit(format.barcodes);
}

// Calls visit(number) for each section of this kind: 0 alone when unnumbered.
template <typename Record, typename Visit>
void ForEachNumber(const SectionFormat<Record>& section, Visit&& visit)
{
    for (int number = section.firstNumber; number < std::max(section.numbers, 1); ++number)
        visit(number);
}

template <typename Record> QString SectionName(const SectionFormat<Record>& section, int number)
{
    return section.numbers > 0 ? section.name + QString::number(number) : section.name;
}

template <typename Record>
const Record& RecordOf(
    const SectionFormat<Record>& section, const TLabelDefinition& definition, int number)
{
    // The accessor only picks a member; it changes nothing.
    return section.record(const_cast<TLabelDefinition&>(definition), number);
}

// The key's value as the file writes it.
template <typename Record> QString ValueText(const KeyFormat<Record>& key, const Record& record)
{
    if (const auto* text = std::get_if<QString Record::*>(&key.field))
        return record.*(*text);
    return QString::number(record.*std::get<std::int32_t Record::*>(key.field));
}

// Whether a file may leave the key out, with the record as without it.
template <typename Record>
bool IsAtDefault(const KeyFormat<Record>& key, const Record& record)
{
    return key.defaultValue && ValueText(key, record) == *key.defaultValue;
}

template <typename Record>
bool SameValue(const KeyFormat<Record>& key, const Record& a, const Record& b)
{
    return std::visit([&](auto field) { return a.*field == b.*field; }, key.field);
}

} // namespace labelon

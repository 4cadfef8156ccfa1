// The sections of a definition file and the keys each of them reads.
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <vector>

namespace labelon {

enum class ValueKind { Text, Integer };

struct KeySpec {
    QString name;
    ValueKind kind;
};

// LabelPaper, Date, LabelString0 .. LabelString9, in the order they are read.
QStringList KnownSectionNames();
// The known section that name stands for (ASCII letters without regard to
// case), in its own spelling; empty when the program does not read it.
QString CanonicalSectionName(QStringView name);
// The keys of a known section in the order they are read; empty otherwise.
std::vector<KeySpec> KeysOf(QStringView canonicalSection);
// The key of the section that name stands for, in its own spelling, or empty.
QString CanonicalKeyName(QStringView canonicalSection, QStringView name);

} // namespace labelon

// The sections of a definition file and the keys each of them reads, as
// names: what the problems list and the commands check written names against.
#pragma once

#include "definition/definition_format.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <vector>

namespace labelon {

struct KnownKey {
    QString name;
    ValueKind kind;
    bool hasDefault = false; // a file may leave it out
    std::optional<QString> (*valueProblem)(const QString& value) = nullptr;
};

// LabelPaper, Date, LabelString0 .. LabelString9, in the order they are read.
QStringList KnownSectionNames(const DefinitionFormat& format = LabelonFormat());
// The known section that name stands for (ASCII letters without regard to
// case), in its own spelling; empty when the program does not read it.
QString CanonicalSectionName(QStringView name, const DefinitionFormat& format = LabelonFormat());
// The keys of a known section in the order they are read; empty otherwise.
std::vector<KnownKey> KeysOf(
    QStringView canonicalSection, const DefinitionFormat& format = LabelonFormat());
// The key of the section that name stands for, in its own spelling, or empty.
QString CanonicalKeyName(QStringView canonicalSection, QStringView name,
    const DefinitionFormat& format = LabelonFormat());

} // namespace labelon

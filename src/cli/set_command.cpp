/*
 * Changes values in a definition file from SECTION.KEY=VALUE arguments. RunSet parses and checks
 * them all before it hands them to SaveDefinitionChanges in one call, so a bad argument leaves the
 * file untouched.
 */
#include "cli/set_command.h"

#include "cli/arguments.h"
#include "definition/definition_keys.h"

namespace labelon::cli {

std::optional<ValueChange> ParseValueChange(const QString& argument)
{
    // The first dot and the first equals sign divide the text, so a.b=c=d.e has the value c=d.e.
    // Section and key must not be empty, but the value may be.
    const qsizetype equals = argument.indexOf(u'=');
    const qsizetype dot = argument.indexOf(u'.');
    if (equals < 0 || dot <= 0 || dot + 1 >= equals)
        return std::nullopt;
    return ValueChange {
        argument.left(dot), argument.mid(dot + 1, equals - dot - 1), argument.mid(equals + 1)};
}

CliResult RunSet(const QStringList& arguments)
{
    const Arguments parsed = ParseArguments(arguments, {}, {});
    if (!parsed.problem.isEmpty())
        return UsageError(parsed.problem);
    if (parsed.files.size() < 2)
        return UsageError(QStringLiteral("set needs a file and at least one SECTION.KEY=VALUE"));
    std::vector<ValueChange> changes;
    for (const QString& argument : parsed.files.mid(1)) {
        const auto change = ParseValueChange(argument);
        if (!change)
            return UsageError(QStringLiteral("'%1' is not SECTION.KEY=VALUE").arg(argument));
        // The canonical names serve only this check; the change keeps the spelling that was typed.
        const QString section = CanonicalSectionName(change->section);
        if (CanonicalKeyName(section, change->key).isEmpty())
            return UsageError(QStringLiteral("'%1.%2' is not a key of a definition file")
                                  .arg(change->section, change->key));
        changes.push_back(*change);
    }
    const QString problem = SaveDefinitionChanges(parsed.files.first(), changes);
    if (!problem.isEmpty())
        return Failed({}, problem);
    return {};
}

} // namespace labelon::cli

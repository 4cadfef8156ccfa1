/*
 * Works out from the program's own location where its data and settings lie, asking the file
 * system on each call and storing nothing. An empty answer from InstalledDataFolder marks a
 * program in a folder of its own, and both functions that return a file path build on it.
 */
#include "paths/install_paths.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace labelon {
namespace {

const QString kDefaultDefinition = QStringLiteral("default.txt");

// Asking for permission is not enough (root is always allowed, and some file
// systems refuse anyway): try to create a file.
bool CanCreateFilesIn(const QString& folder)
{
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".labelon-XXXXXX")));
    return probe.open();
}

bool IsUnderUsr(const QString& folder)
{
    // Links are resolved first; a folder that does not exist gives an empty path and so counts as
    // not under /usr.
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    return canonical == u"/usr" || canonical.startsWith(QStringLiteral("/usr/"));
}

} // namespace

QString UserConfigFolder()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("labelon"));
}

QString InstalledDataFolder(const QString& programPath)
{
    const QDir programFolder = QFileInfo(programPath).absoluteDir();
    const QString shared
        = QDir::cleanPath(programFolder.filePath(QStringLiteral("../share/labelon")));
    if (programFolder.dirName() == u"bin" && QFileInfo(shared).isDir())
        return shared;
    // Here the data folder may be absent: a program under /usr counts as installed even so, which
    // keeps its settings out of that folder.
    if (IsUnderUsr(programFolder.path()))
        return shared;
    return QString();
}

QString DefaultDefinitionPath(const QString& programPath, const QString& userConfigFolder)
{
    const QString beside = QFileInfo(programPath).absoluteDir().filePath(kDefaultDefinition);
    if (QFileInfo::exists(beside))
        return beside;
    for (const QString& folder : {userConfigFolder, InstalledDataFolder(programPath)}) {
        const QString candidate = QDir(folder).filePath(kDefaultDefinition);
        // QDir takes an empty name as the current folder, so without the first test a default.txt
        // lying there would be opened.
        if (!folder.isEmpty() && QFileInfo::exists(candidate))
            return candidate;
    }
    return beside;
}

QString ProgramSettingsPath(const QString& programPath, const QString& userConfigFolder)
{
    const QFileInfo program(programPath);
    // Only the last suffix goes: labelon.v2.exe gives labelon.v2.ini.
    const QString fileName = program.completeBaseName() + QStringLiteral(".ini");
    if (InstalledDataFolder(programPath).isEmpty() && CanCreateFilesIn(program.absolutePath()))
        return program.absoluteDir().filePath(fileName);
    return QDir(userConfigFolder).filePath(fileName);
}

} // namespace labelon

/*
 * Builds small program folders under a temporary root and checks three path rules: which
 * default.txt is named, where labelon.ini goes, and whether a shared data folder is found. Each
 * row of kLayouts says what exists and which folder must be chosen; the first test lays that out
 * on disk, translates the expected Where into a path and compares. The later tests use fixed
 * system paths that a temporary folder cannot stand in for.
 */
#include "paths/install_paths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace labelon {
namespace {

enum class Where { Beside, UserFolder, DataFolder };

// A program at ROOT/programFolder/labelon, and which default.txt files exist.
struct LayoutCase {
    // Shown by SCOPED_TRACE, so a failure in the shared loop names its row.
    const char* name;
    const char* programFolder;
    bool besideDefault;
    bool userDefault;
    bool sharedDataFolder; // ROOT/programFolder/../share/labelon exists
    // True needs sharedDataFolder to be true as well: Touch creates missing parents, so the data
    // folder would then exist and the InstalledDataFolder check would fail.
    bool sharedDefault;
    Where expectedDefault;
    Where expectedSettings;
};

// In these rows the settings follow sharedDataFolder alone: without it labelon.ini belongs beside
// the program, with it in the user's folder. The default.txt files only decide expectedDefault.
const LayoutCase kLayouts[] = {
    {"build folder: everything beside the program", "build/dev/bin", true, true, false, false,
        Where::Beside, Where::Beside},
    {"portable copy without default.txt: the user's", "labelon", false, true, false, false,
        Where::UserFolder, Where::Beside},
    {"portable copy with no default.txt at all: the one beside is named", "labelon", false, false,
        false, false, Where::Beside, Where::Beside},
    {"installed: default.txt beside the program still comes first", "usr/bin", true, true, true,
        true, Where::Beside, Where::UserFolder},
    {"installed: the user's default.txt before the shared one", "usr/bin", false, true, true, true,
        Where::UserFolder, Where::UserFolder},
    {"installed: the shared default.txt", "usr/bin", false, false, true, true, Where::DataFolder,
        Where::UserFolder},
    {"installed elsewhere: settings still in the user's folder", "opt/labelon/bin", false, false,
        true, true, Where::DataFolder, Where::UserFolder},
    {"installed, shared default.txt missing: the one beside is named", "usr/bin", false, false,
        true, false, Where::Beside, Where::UserFolder},
};

// Leaves an empty file and creates its parent folders first. The ASSERT returns from Touch only,
// so the calling test goes on after a failure.
void Touch(const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
}

TEST(InstallPaths, DefaultDefinitionAndSettingsByLayout)
{
    for (const LayoutCase& layout : kLayouts) {
        SCOPED_TRACE(layout.name);
        QTemporaryDir root;
        const QDir programFolder(root.filePath(QString::fromLatin1(layout.programFolder)));
        const QString program = programFolder.filePath(QStringLiteral("labelon"));
        const QString userFolder = root.filePath(QStringLiteral("home/.config/labelon"));
        // The expected paths are compared as text, so the ".." must be folded away:
        // ROOT/usr/bin/../share/labelon becomes ROOT/usr/share/labelon.
        const QString dataFolder
            = QDir::cleanPath(programFolder.filePath(QStringLiteral("../share/labelon")));
        // This also creates the program's folder, which exists in every layout even when no
        // default.txt lies in it.
        Touch(program);
        QDir().mkpath(userFolder);
        if (layout.sharedDataFolder)
            QDir().mkpath(dataFolder);
        const auto folderOf = [&](Where where) {
            switch (where) {
            case Where::Beside:
                return programFolder.path();
            case Where::UserFolder:
                return userFolder;
            case Where::DataFolder:
                return dataFolder;
            }
            return QString();
        };
        if (layout.besideDefault)
            Touch(folderOf(Where::Beside) + QStringLiteral("/default.txt"));
        if (layout.userDefault)
            Touch(folderOf(Where::UserFolder) + QStringLiteral("/default.txt"));
        if (layout.sharedDefault)
            Touch(folderOf(Where::DataFolder) + QStringLiteral("/default.txt"));

        // The name is compared even where no such file exists: with no default.txt at all, the
        // path beside the program is still expected.
        EXPECT_EQ(DefaultDefinitionPath(program, userFolder),
            folderOf(layout.expectedDefault) + QStringLiteral("/default.txt"));
        EXPECT_EQ(ProgramSettingsPath(program, userFolder),
            folderOf(layout.expectedSettings) + QStringLiteral("/labelon.ini"));
        // The folder alone decides, not its contents: the last row has the folder without a
        // default.txt and still expects a non-empty answer.
        EXPECT_EQ(InstalledDataFolder(program).isEmpty(), !layout.sharedDataFolder);
    }
}

TEST(InstallPaths, AProgramUnderUsrIsInstalledEvenWithoutItsData)
{
    const QString userFolder = QStringLiteral("/home/someone/.config/labelon");
    // The test creates nothing under /usr, so the answer must be the same whether or not labelon
    // is installed on the machine.
    EXPECT_EQ(InstalledDataFolder(QStringLiteral("/usr/bin/labelon")),
        QStringLiteral("/usr/share/labelon"));
    EXPECT_EQ(ProgramSettingsPath(QStringLiteral("/usr/bin/labelon"), userFolder),
        userFolder + QStringLiteral("/labelon.ini"));
}

TEST(InstallPaths, AFolderThatCannotBeWrittenKeepsSettingsInTheUsersFolder)
{
    const QString userFolder = QStringLiteral("/home/someone/.config/labelon");
    // Files cannot be created directly in /proc, not even by the superuser, so this holds whoever
    // runs the test.
    EXPECT_EQ(ProgramSettingsPath(QStringLiteral("/proc/labelon"), userFolder),
        userFolder + QStringLiteral("/labelon.ini"));
}

TEST(InstallPaths, UserFolderIsLabelonsOwnInTheConfigFolder)
{
    // Only the end is checked, because the folder above it depends on the environment of the run.
    EXPECT_TRUE(UserConfigFolder().endsWith(QStringLiteral("/labelon")));
}

} // namespace
} // namespace labelon

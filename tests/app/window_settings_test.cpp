#include "app/window_settings.h"

#include "definition/test_files.h"

#include <QDir>
#include <QStandardPaths>

namespace labelon {
namespace {

TEST(WindowSettingsPath, BesideTheProgramOrInTheUsersConfigFolder)
{
    testing::TestFiles files;
    EXPECT_EQ(WindowSettingsPath(files.path(QStringLiteral("labelon"))),
        files.path(QStringLiteral("labelon.ini")));
    EXPECT_EQ(WindowSettingsPath(files.path(QStringLiteral("P.exe"))),
        files.path(QStringLiteral("P.ini")));

    // A folder that cannot be written: the user's configuration folder.
    EXPECT_EQ(WindowSettingsPath(QStringLiteral("/proc/labelon")),
        QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
            .filePath(QStringLiteral("labelon/labelon.ini")));
}

} // namespace
} // namespace labelon

/*
 * Checks how a window's size, place and zoom pass between ini text and usable values. On the way
 * in, stored bytes are parsed to optional fields, then fitted to the designed size and the
 * screens' areas; on the way out, geometry and zoom become profile entries that are merged into
 * ini text. Screens, stored bytes and geometry are passed as plain values, so no window has to be
 * opened. Readers and writers meet only in the key names under [MainForm], so a name changed on
 * one side alone loses the stored value.
 */
#include "app/window_settings.h"

#include "definition/test_files.h"
#include "settings/profile_text.h"

#include <QDir>
#include <QStandardPaths>

namespace labelon {
namespace {

TEST(WindowSettingsPath, BesideTheProgramOrInTheUsersConfigFolder)
{
    testing::TestFiles files;
    EXPECT_EQ(WindowSettingsPath(files.path(QStringLiteral("labelon"))),
        files.path(QStringLiteral("labelon.ini")));
    // A suffix is replaced, not added to: P.exe gives P.ini, while a name without one just gains
    // .ini.
    EXPECT_EQ(WindowSettingsPath(files.path(QStringLiteral("P.exe"))),
        files.path(QStringLiteral("P.ini")));

    // A folder that cannot be written: the user's configuration folder.
    EXPECT_EQ(WindowSettingsPath(QStringLiteral("/proc/labelon")),
        QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
            .filePath(QStringLiteral("labelon/labelon.ini")));
}

TEST(SavedWindow, ReadsEachKeyOnItsOwn)
{
    struct Case {
        const char* name;
        QByteArray ini;
        SavedWindow expected;
    };
    // Each bad or missing key leaves just its own field empty. Negative numbers are refused for
    // sizes but kept for positions, since a screen left of or above the primary one has negative
    // coordinates. Left without Top gives no position at all.
    const Case cases[] = {
        {"nothing stored", "", {}},
        {"all keys", "[MainForm]\nWidth=800\nHeight=600\nLeft=10\nTop=-20\nMaximized=1\n",
            {800, 600, QPoint(10, -20), true}},
        {"names without regard to case", "[mainform]\nwidth=800\nMAXIMIZED=1\n",
            {800, std::nullopt, std::nullopt, true}},
        {"zero, negative and text sizes ignored", "[MainForm]\nWidth=0\nHeight=-3\n", {}},
        {"a position needs both keys", "[MainForm]\nLeft=10\n", {}},
        {"maximised only for 1", "[MainForm]\nMaximized=yes\n", {}},
        {"another section", "[Other]\nWidth=800\n", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SavedWindow saved = ReadSavedWindow(c.ini);
        EXPECT_EQ(saved.width, c.expected.width);
        EXPECT_EQ(saved.height, c.expected.height);
        EXPECT_EQ(saved.position, c.expected.position);
        EXPECT_EQ(saved.maximized, c.expected.maximized);
    }
}

TEST(RestoredGeometry, StaysWithinTheAvailableAreaOfItsScreen)
{
    const QSize designed(651, 358);
    const QRect primary(0, 0, 1600, 1000);
    const QRect right(1600, 0, 1280, 1024);
    struct Case {
        const char* name;
        SavedWindow saved;
        QList<QRect> areas;
        QSize size;
        std::optional<QPoint> position;
    };
    // The size is cut first, then the place is moved to fit. At (1500, 900) an 800 x 600 window
    // would end at 2300 x 1500, so on 1600 x 1000 it moves to (1600 - 800, 1000 - 600) = (800,
    // 400). With x = -5000 it touches no screen, so the place is dropped but the size stays.
    const Case cases[] = {
        {"nothing stored: the designed size where the system puts it", {}, {primary}, designed,
            std::nullopt},
        {"stored size and place", {800, 600, QPoint(10, 20)}, {primary}, QSize(800, 600),
            QPoint(10, 20)},
        {"huge size cut to the screen", {40000, 40000, std::nullopt}, {primary}, QSize(1600, 1000),
            std::nullopt},
        {"cut to the screen the window is on", {40000, 40000, QPoint(1700, 10)}, {primary, right},
            QSize(1280, 1024), QPoint(1600, 0)},
        {"moved back onto the screen", {800, 600, QPoint(1500, 900)}, {primary}, QSize(800, 600),
            QPoint(800, 400)},
        {"place on no screen dropped", {800, 600, QPoint(-5000, 20)}, {primary}, QSize(800, 600),
            std::nullopt},
        {"no screens: nothing cut", {40000, 500, std::nullopt}, {}, QSize(40000, 500),
            std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RestoredWindow restored = RestoredGeometry(c.saved, designed, c.areas);
        EXPECT_EQ(restored.size, c.size);
        EXPECT_EQ(restored.position, c.position);
    }
}

TEST(WindowEntries, NormalGeometryAndState)
{
    const std::vector<ProfileEntry> entries = WindowEntries(QRect(10, -20, 800, 600), true);
    const ProfileEdit edit = WithProfileEntries({}, entries);
    EXPECT_EQ(edit.profile, "[MainForm]\nWidth=800\nHeight=600\nLeft=10\nTop=-20\nMaximized=1\n");
}

TEST(Zoom, OnlyPositivePlainDecimalsAreRead)
{
    struct Case {
        const char* name;
        QByteArray ini;
        std::optional<double> zoom;
    };
    // Out-of-range zooms are clamped, not dropped: 1000 becomes 64, and 1e-12 rises to 16 /
    // 2147483647, about 7.5e-9. Zero and negative values give nothing.
    const Case cases[] = {
        {"nothing stored", "", std::nullopt},
        {"a whole number", "[MainForm]\nZoom=2\n", 2.0},
        {"a fraction", "[MainForm]\nZoom=0.35\n", 0.35},
        {"name without regard to case", "[mainform]\nzoom=3.5\n", 3.5},
        {"zero", "[MainForm]\nZoom=0\n", std::nullopt},
        {"negative", "[MainForm]\nZoom=-2\n", std::nullopt},
        {"exponent", "[MainForm]\nZoom=1e3\n", std::nullopt},
        {"not a number", "[MainForm]\nZoom=inf\n", std::nullopt},
        {"other section", "[View]\nZoom=2\n", std::nullopt},
        {"larger than the view allows", "[MainForm]\nZoom=1000\n", 64.0},
        {"smaller than any sheet allows", "[MainForm]\nZoom=0.000000000001\n", 16.0 / 2147483647.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReadZoom(c.ini), c.zoom);
    }
}

TEST(Zoom, WrittenAsItReadsBack)
{
    // 0.0000007 is the value that number formatting tends to turn into 7e-07, which ReadZoom would
    // refuse.
    for (const double zoom : {2.0, 0.35, 64.0, 0.0000007, 1.25 * 1.25 * 1.25}) {
        const ProfileEntry entry = ZoomEntry(zoom);
        EXPECT_EQ(entry.section, QStringLiteral("MainForm"));
        EXPECT_EQ(entry.key, QStringLiteral("Zoom"));
        EXPECT_FALSE(entry.value.contains(u'e')) << entry.value.toStdString();
        const QByteArray ini = QByteArray("[MainForm]\nZoom=") + entry.value.toUtf8() + "\n";
        // Stops here on an unreadable value, as the next line dereferences the optional.
        ASSERT_TRUE(ReadZoom(ini).has_value()) << entry.value.toStdString();
        EXPECT_NEAR(*ReadZoom(ini), zoom, 1e-12);
    }
    EXPECT_EQ(ZoomEntry(2).value, QStringLiteral("2"));
}

} // namespace
} // namespace labelon

/*
 * Checks reading and writing of a settings file on a real disk, with each test working in a
 * temporary folder of its own. A test puts bytes in place, calls WriteProfileEntries or
 * ReadProfileFile, then compares the folder's contents byte for byte. An empty string from
 * WriteProfileEntries means success and other text is the reason for a failure, while a file that
 * cannot be read gives empty bytes. Which line an entry lands on is checked here only as far as
 * the file tests need it.
 */
#include "settings/profile_file.h"

#include "file_size_limit.h"
#include "qt_print.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace labelon {
namespace {

// Width stands before Height because new keys are appended in the order given, and the expected
// bytes below depend on that order.
const std::vector<ProfileEntry> kSize {
    {QStringLiteral("MainForm"), QStringLiteral("Width"), QStringLiteral("640")},
    {QStringLiteral("MainForm"), QStringLiteral("Height"), QStringLiteral("480")}};

// QTemporaryDir removes the folder when this goes out of scope, so a test must keep its Folder
// alive for as long as it uses a path from it.
struct Folder {
    QTemporaryDir dir;
    QString path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }
    // The QFile closes on return, so the bytes are on disk before the caller uses the path.
    QString write(const char* name, const QByteArray& bytes) const
    {
        QFile file(path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path(name);
    }
    // The marker keeps a file that cannot be opened apart from one that is empty, so a comparison
    // with expected bytes fails visibly.
    QByteArray read(const char* name) const
    {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
    }
};

TEST(ProfileFile, WritesInPlaceAndLeavesNoTemporaryFileBehind)
{
    Folder folder;
    const QString ini = folder.write("labelon.ini", "; mine\r\n[Other]\r\nKey = value ; note\r\n");
    EXPECT_EQ(WriteProfileEntries(ini, kSize), QString());
    EXPECT_EQ(folder.read("labelon.ini"),
        "; mine\r\n[Other]\r\nKey = value ; note\r\n[MainForm]\r\nWidth=640\r\nHeight=480\r\n");
    // Hidden files are listed too, since a temporary file could carry a name that starts with a
    // dot.
    EXPECT_EQ(QDir(folder.dir.path()).entryList(QDir::Files | QDir::Hidden),
        QStringList {QStringLiteral("labelon.ini")});
    EXPECT_EQ(ProfileString(ReadProfileFile(ini), u"mainform", u"height"), QStringLiteral("480"));
}

// A file that cannot take the new bytes (a size limit here, as a full disk)
// keeps its old bytes, and the reason is given.
TEST(ProfileFile, AFailedWriteLeavesTheOldFileWhole)
{
    Folder folder;
    const QByteArray old = "[Other]\nKey=value\n";
    const QString ini = folder.write("labelon.ini", old);
    QString problem;
    {
        // The old text is 18 bytes and adding the [MainForm] section takes it to 50, so the write
        // must run over the limit. The block ends the limit before the checks below.
        const FileSizeLimit limit(old.size());
        problem = WriteProfileEntries(ini, kSize);
    }
    EXPECT_EQ(problem, QStringLiteral("ファイルの大きさの上限を超えます"));
    EXPECT_EQ(folder.read("labelon.ini"), old);
    EXPECT_EQ(QDir(folder.dir.path()).entryList(QDir::Files | QDir::Hidden),
        QStringList {QStringLiteral("labelon.ini")});
}

TEST(ProfileFile, CreatesTheFileAndItsFolder)
{
    Folder folder;
    // Neither config nor labelon exists yet, so both levels have to be made.
    const QString ini = folder.path("config/labelon/labelon.ini");
    EXPECT_EQ(WriteProfileEntries(ini, kSize), QString());
    EXPECT_EQ(folder.read("config/labelon/labelon.ini"), "[MainForm]\nWidth=640\nHeight=480\n");
}

TEST(ProfileFile, KeepsPermissionsAndWritesThroughASymbolicLink)
{
    Folder folder;
    const QString target = folder.write("real.ini", "[MainForm]\nWidth=1\n");
    ASSERT_TRUE(QFile::setPermissions(
        target, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup));
    // Read back instead of reusing the flags set above, because Qt can also report the current
    // user's rights as flags of their own.
    const QFileDevice::Permissions permissions = QFile::permissions(target);
    ASSERT_TRUE(QFile::link(target, folder.path("labelon.ini")));

    EXPECT_EQ(WriteProfileEntries(folder.path("labelon.ini"), kSize), QString());
    EXPECT_TRUE(QFileInfo(folder.path("labelon.ini")).isSymLink());
    // The old Width=1 is replaced in the link's target, and Height follows as a new line.
    EXPECT_EQ(folder.read("real.ini"), "[MainForm]\nWidth=640\nHeight=480\n");
    EXPECT_EQ(QFile::permissions(target), permissions);
}

// None of these may hang, be replaced, or lend its contents to the settings.
TEST(ProfileFile, WhatIsNoSettingsFileReadsAsEmptyAndIsNotReplaced)
{
    struct Case {
        const char* name;
        std::function<QString(const Folder&)> make;
    };
    const Case cases[] = {
        {"named pipe",
            [](const Folder& f) {
                const QString path = f.path("labelon.ini");
                // Opening a pipe to read normally waits for a writer, and here there is none.
                EXPECT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
                return path;
            }},
        {"folder",
            [](const Folder& f) {
                QDir(f.dir.path()).mkdir(QStringLiteral("labelon.ini"));
                return f.path("labelon.ini");
            }},
        {"larger than any settings file",
            [](const Folder& f) {
                // The 21 bytes of valid settings in front put the file past the limit. A reader
                // that merely cut it off at the limit would return Width=800 instead of nothing.
                return f.write(
                    "labelon.ini", "[MainForm]\nWidth=800\n" + QByteArray(kMaxProfileBytes, ';'));
            }},
        {"below a file instead of a folder",
            [](const Folder& f) { return f.write("file", "x") + QStringLiteral("/labelon.ini"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Folder folder;
        const QString ini = c.make(folder);
        const QFileInfo before(ini);
        EXPECT_EQ(ReadProfileFile(ini), QByteArray());
        EXPECT_NE(WriteProfileEntries(ini, kSize), QString());
        const QFileInfo after(ini);
        EXPECT_EQ(after.exists(), before.exists());
        EXPECT_EQ(after.isFile(), before.isFile());
        EXPECT_EQ(after.size(), before.size());
    }
}

TEST(ProfileFile, MissingFileReadsAsEmpty)
{
    Folder folder;
    EXPECT_EQ(ReadProfileFile(folder.path("missing.ini")), QByteArray());
}

} // namespace
} // namespace labelon

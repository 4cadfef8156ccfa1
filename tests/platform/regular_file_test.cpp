/*
 * Checks that ReadRegularFile returns the bytes of ordinary files within a size bound, and for
 * anything else an outcome with a matching error number and no bytes. The test first fills a
 * temporary folder with files, a named pipe and a file whose name is not UTF-8, then runs one
 * table of paths through the same call.
 */
#include "platform/regular_file.h"

#include "platform/file_name.h"
#include "qt_print.h"

#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace labelon {
namespace {

using Outcome = RegularFileOutcome;

TEST(ReadRegularFile, DecidesOnTheOpenedFile)
{
    QTemporaryDir folder;
    // Returns the full path, so a table row can create its file and name it at once. The QFile
    // closes as the lambda returns, which puts the bytes on disk before the read.
    const auto write = [&](const char* name, const QByteArray& bytes) {
        QFile file(folder.filePath(QString::fromLatin1(name)));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    };
    const QString fifo = folder.filePath(QStringLiteral("pipe"));
    // Nobody opens this pipe for writing, so a plain blocking open for reading would hang the test
    // instead of failing it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // A name that is not UTF-8 opens the file it names, not another.
    const QByteArray latin1Name = QFile::encodeName(folder.path()) + "/r\xE9sum\xE9.ini";
    {
        // The raw bytes go straight to the system, so the file's creation does not depend on the
        // name conversion that its row tests.
        const int made = ::open(latin1Name.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        ASSERT_GE(made, 0);
        ASSERT_EQ(::write(made, "latin", 5), 5);
        ::close(made);
    }

    struct Case {
        const char* name;
        QString path;
        Outcome outcome;
        int error;
        QByteArray bytes; // exactly what is read
    };
    const Case cases[] = {
        {"regular file", write("a.ini", "[A]\nB=1\n"), Outcome::Ok, 0, "[A]\nB=1\n"},
        {"empty file", write("empty.ini", ""), Outcome::Ok, 0, ""},
        {"exactly the bound", write("bound.ini", QByteArray(64, 'x')), Outcome::Ok, 0,
            QByteArray(64, 'x')},
        {"one byte over the bound", write("over.ini", QByteArray(65, 'x')), Outcome::TooLarge, 0,
            ""},
        {"a name that is not UTF-8", FileNameFromNative(latin1Name), Outcome::Ok, 0, "latin"},
        {"missing", folder.filePath(QStringLiteral("missing.ini")), Outcome::Missing, ENOENT, ""},
        {"named pipe without a writer", fifo, Outcome::NotRegular, 0, ""},
        {"folder", folder.path(), Outcome::Folder, EISDIR, ""},
        {"character device", QStringLiteral("/dev/null"), Outcome::NotRegular, 0, ""},
        // The system reports a size of 0 for these and still gives their text.
        {"file whose size reads as 0", QStringLiteral("/proc/sys/kernel/ostype"), Outcome::Ok, 0,
            "Linux\n"},
        {"below a file", write("file", "x") + QStringLiteral("/a.ini"), Outcome::OpenFailed,
            ENOTDIR, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The bound of 64 is inclusive: 64 bytes come back whole, while 65 give TooLarge and no
        // bytes, not the first 64.
        const RegularFileRead read = ReadRegularFile(c.path, 64);
        EXPECT_EQ(read.outcome, c.outcome);
        EXPECT_EQ(read.error, c.error);
        EXPECT_EQ(read.bytes, c.bytes);
    }
}

} // namespace
} // namespace labelon

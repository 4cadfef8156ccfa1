#include "settings/regular_file.h"

#include "qt_print.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace labelon {
namespace {

using Outcome = RegularFileRead::Outcome;

TEST(ReadRegularFile, DecidesOnTheOpenedFile)
{
    QTemporaryDir folder;
    const auto write = [&](const char* name, const QByteArray& bytes) {
        QFile file(folder.filePath(QString::fromLatin1(name)));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    };
    const QString fifo = folder.filePath(QStringLiteral("pipe"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);

    struct Case {
        const char* name;
        QString path;
        Outcome outcome;
        qsizetype minimumSize;
    };
    const Case cases[] = {
        {"regular file", write("a.ini", "[A]\nB=1\n"), Outcome::Read, 8},
        {"empty file", write("empty.ini", ""), Outcome::Read, 0},
        {"exactly the bound", write("bound.ini", QByteArray(64, 'x')), Outcome::Read, 64},
        {"one byte over the bound", write("over.ini", QByteArray(65, 'x')), Outcome::TooLarge, 0},
        {"missing", folder.filePath(QStringLiteral("missing.ini")), Outcome::Missing, 0},
        {"named pipe without a writer", fifo, Outcome::NotRegular, 0},
        {"folder", folder.path(), Outcome::NotRegular, 0},
        {"character device", QStringLiteral("/dev/null"), Outcome::NotRegular, 0},
        // The system reports a size of 0 for these and still gives their text.
        {"file whose size reads as 0", QStringLiteral("/proc/sys/kernel/ostype"), Outcome::Read, 1},
        {"below a file", write("file", "x") + QStringLiteral("/a.ini"), Outcome::Failed, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RegularFileRead read = ReadRegularFile(c.path, 64);
        EXPECT_EQ(read.outcome, c.outcome);
        EXPECT_GE(read.bytes.size(), c.minimumSize);
        if (c.outcome == Outcome::Failed) {
            EXPECT_FALSE(read.reason.isEmpty());
        }
    }
}

} // namespace
} // namespace labelon

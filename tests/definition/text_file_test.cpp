/*
 * Checks what ReadTextFile makes of files on disk: the encoding it reports, the decoded text
 * without its mark, and the messages for a file it cannot read. Prepared sheets and files written
 * on the fly all go through that one call. Malformed UTF-8 comes out as a DecodeError, while
 * missing, empty, oversized and non-regular files give a result with no text and one message. An
 * encoding that is recognised but not decoded gives neither text nor message.
 */
#include "definition/text_file.h"

#include "definition/definition_reader.h"
#include "definition/test_files.h"
#include "encoding/encoding_detect.h"

#include <QFileInfo>

#include "platform/file_name.h"

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace labelon {
namespace {

using testing::DataFile;
using testing::TestFiles;

// Expected for empty, oversized and non-regular files. It names neither the file nor a reason,
// unlike the message for a file that cannot be opened.
const Message kPlainFileReadError {QStringLiteral("File Read Error"), QString(), MessageIcon::None};

TEST(ReadTextFile, DecodesTheSameSheetInEveryReadableEncoding)
{
    const TextFileResult reference = ReadTextFile(DataFile("sheet.utf-8.txt"));
    ASSERT_TRUE(reference.text);
    // Guards the reference itself: if its Japanese were decoded wrongly, comparing the other files
    // with it would prove nothing.
    ASSERT_TRUE(reference.text->contains(QStringLiteral("賞味期限")));
    const QStringList expectedLines = SplitLines(*reference.text);

    struct Case {
        const char* file;
        int encoding;
    };
    const Case cases[] = {
        {"sheet.sjis.txt", etSJIS},
        {"sheet.euc-jp.txt", etEUC},
        {"sheet.iso-2022-jp.txt", etJIS},
        {"sheet.utf-7.txt", etUTF7},
        {"sheet.utf-8.txt", etUTF8},
        {"sheet.utf-8-bom.txt", etUTF8BOM},
        {"sheet.utf-16le.txt", et16LE},
        {"sheet.utf-16be.txt", et16BE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const TextFileResult result = ReadTextFile(DataFile(c.file));
        EXPECT_EQ(result.encoding, c.encoding);
        ASSERT_TRUE(result.text);
        // A mark left in the text would become part of the first line, so it must be gone whether
        // or not the file had one.
        EXPECT_FALSE(result.text->startsWith(QChar(0xFEFF)));
        EXPECT_EQ(SplitLines(*result.text), expectedLines);
        EXPECT_TRUE(result.messages.empty());
    }
}

TEST(ReadTextFile, AnswersFromTheBytes)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        // An empty file has no encoding at all, which differs from etUndecided, the answer for
        // bytes that were looked at but fit several encodings.
        std::optional<int> encoding;
        std::optional<QString> text;
        std::vector<Message> messages;
    };
    // Rows with NUL bytes give their length, because a plain literal would end at the first NUL.
    // The letter a stands in a literal of its own since it is a hex digit and would be taken into
    // the escape before it. The UTF-32 mark begins with the two bytes of the UTF-16 LE mark, so
    // the longer one has to win. UTF-16 without a mark is taken as Shift_JIS: 65 is e, E5 67 is
    // one kanji and 2C is a comma.
    const Case cases[] = {
        {"empty file", QByteArray(), std::nullopt, std::nullopt, {kPlainFileReadError}},
        {"ASCII only is undecided", "[LabelPaper]\r\nwidth = 1\r\n", etUndecided, std::nullopt, {}},
        {"UTF-32 is not read", QByteArray("\xFF\xFE\x00\x00\x41\x00\x00\x00", 8), et32LE,
            std::nullopt, {}},
        {"UTF-16 without a mark reads as Shift_JIS", "\x65\xE5\x67\x2C", etSJIS,
            QStringLiteral("e虍,"), {}},
        {"UTF-8 mark removed",
            "\xEF\xBB\xBF"
            "a",
            etUTF8BOM, QStringLiteral("a"), {}},
        {"only one of two UTF-8 marks removed",
            "\xEF\xBB\xBF\xEF\xBB\xBF"
            "a",
            etUTF8BOM, QString(QChar(0xFEFF)) + u'a', {}},
        {"UTF-16 LE mark removed", QByteArray("\xFF\xFE\x41\x00\xE5\x65", 6), et16LE,
            QStringLiteral("A日"), {}},
        {"UTF-16 BE mark removed", QByteArray("\xFE\xFF\x65\xE5\x00\x41", 6), et16BE,
            QStringLiteral("日A"), {}},
        {"UTF-7 signature removed", "+/v8-a+ZeVnLIqe-", etUTF7, QStringLiteral("a日本語"), {}},
        {"EUC-JP", "\xC6\xFC\xCB\xDC", etEUC, QStringLiteral("日本"), {}},
        {"ISO-2022-JP", "\x1B$B\x46\x7C\x4B\x5C\x1B(B", etJIS, QStringLiteral("日本"), {}},
        {"Shift_JIS backslash and circled one", "\x5C\x87\x40\x93\xfa", etSJIS,
            QStringLiteral("\\①日"), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, so no file is left over from the one before.
        TestFiles files;
        const TextFileResult result = ReadTextFile(files.write(QStringLiteral("f.txt"), c.bytes));
        EXPECT_EQ(result.encoding, c.encoding);
        EXPECT_EQ(result.text, c.text);
        EXPECT_EQ(result.messages, c.messages);
    }
}

TEST(ReadTextFile, MalformedUtf8IsADecodeError)
{
    TestFiles files;
    // Kanji, then a lone lead byte at the very end.
    const QString path = files.write(QStringLiteral("bad.txt"), "\xE6\x97\xA5\xE6\x9C\xAC\xE3");
    // Caught by hand because the error's encoding and message are checked as well as its type.
    try {
        ReadTextFile(path);
        // Reached only when the call returns normally.
        FAIL() << "no DecodeError";
    } catch (const DecodeError& error) {
        EXPECT_EQ(error.encoding(), etUTF8);
        EXPECT_TRUE(error.message().contains(path));
    }
}

TEST(ReadTextFile, UnopenableFileNamesItsFullPathAndTheReason)
{
    TestFiles files;
    const QString missing = files.path(QStringLiteral("missing.txt"));
    const TextFileResult result = ReadTextFile(missing);
    EXPECT_FALSE(result.text);
    ASSERT_EQ(result.messages.size(), 1u);
    // The reason in the middle is the system's own wording, so this expects a Unix system with
    // English messages. The blank after it is part of the text.
    EXPECT_EQ(result.messages[0].text,
        QStringLiteral("ファイル %1 は開けません。 No such file or directory ").arg(missing));
    EXPECT_EQ(result.messages[0].caption, QString());

    // A relative name is expanded against the current folder.
    const TextFileResult relative = ReadTextFile(QStringLiteral("no-such-labelon-file.txt"));
    ASSERT_EQ(relative.messages.size(), 1u);
    EXPECT_TRUE(relative.messages[0].text.contains(
        QFileInfo(QStringLiteral("no-such-labelon-file.txt")).absoluteFilePath()));

    // A folder exists but cannot be read as a file. Only the start of the message is checked, as
    // the reason may differ between systems.
    const TextFileResult folder = ReadTextFile(files.path(QString()));
    EXPECT_FALSE(folder.text);
    ASSERT_EQ(folder.messages.size(), 1u);
    EXPECT_TRUE(folder.messages[0].text.startsWith(QStringLiteral("ファイル ")));
}

TEST(ReadTextFile, FilesLargerThanAMebibyteAreRefusedUnread)
{
    const QByteArray mark("\xEF\xBB\xBF");
    struct Case {
        const char* name;
        qint64 size; // a UTF-8 mark, then letters, or a sparse file
        bool sparse;
        bool read;
    };
    // The limit itself is still accepted and one byte more is not. The large sizes catch a size
    // cut down to 32 bits: 2 << 30 is 2147483648, which would turn negative and slip under the
    // limit, and 5 << 30 would shrink to 1 GB.
    const Case cases[] = {
        {"exactly a mebibyte", kMaxDefinitionBytes, false, true},
        {"a byte more", kMaxDefinitionBytes + 1, false, false},
        {"2 GB with nothing written", qint64 {2} << 30, true, false},
        {"beyond what an int indexes", qint64 {5} << 30, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestFiles files;
        QString path;
        if (c.sparse) {
            path = files.path(QStringLiteral("big.txt"));
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            // Sets the length without writing any data, so on a file system with sparse files the
            // case costs hardly any space or time.
            ASSERT_TRUE(file.resize(c.size));
        } else {
            // The mark takes 3 of the bytes, so 1048576 leaves 1048573 letters. Without it the
            // letters would be plain ASCII, which is undecided and gives no text even when the
            // file is read.
            path = files.write(QStringLiteral("big.txt"), mark + QByteArray(c.size - 3, 'a'));
        }
        const TextFileResult result = ReadTextFile(path);
        EXPECT_EQ(result.text.has_value(), c.read);
        if (!c.read) {
            EXPECT_EQ(result.messages, std::vector<Message> {kPlainFileReadError});
        }
    }
}

#ifdef Q_OS_UNIX
// Decided on the opened file, which is opened without waiting: a pipe with
// or without a writer, a device that never ends, or a link to any of them.
TEST(ReadTextFile, FilesThatAreNotRegularAreReadFailuresNotHangs)
{
    TestFiles files;
    const QString fifo = files.path(QStringLiteral("pipe"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString busyFifo = files.path(QStringLiteral("busy-pipe"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(busyFifo).constData(), 0600), 0);
    // A writer keeps the second pipe open; reading it would wait for ever.
    const int reader = ::open(QFile::encodeName(busyFifo).constData(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    // Opening the write end waits until the pipe is open for reading, so the reader has to come
    // first. It was opened with O_NONBLOCK because it would otherwise wait for this writer in
    // turn.
    const int writer = ::open(QFile::encodeName(busyFifo).constData(), O_WRONLY);
    ASSERT_GE(writer, 0);
    const QString linkToFifo = files.path(QStringLiteral("link"));
    ASSERT_TRUE(QFile::link(fifo, linkToFifo));
    struct Case {
        const char* name;
        QString path;
    };
    // /dev/null ends at once and /dev/zero never does, yet both must give the same answer as the
    // pipes.
    const Case cases[] = {
        {"named pipe without a writer", fifo},
        {"named pipe with a writer", busyFifo},
        {"link to a named pipe", linkToFifo},
        {"endless device", QStringLiteral("/dev/zero")},
        {"terminal-like device", QStringLiteral("/dev/null")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TextFileResult result = ReadTextFile(c.path);
        EXPECT_FALSE(result.text);
        EXPECT_EQ(result.messages, std::vector<Message> {kPlainFileReadError});
    }
    ::close(writer);
    ::close(reader);
}

TEST(ReadTextFile, NamesThatAreNotUtf8Open)
{
    TestFiles files;
    // The name is put together as bytes because 93 cannot start a character in UTF-8, so an
    // ordinary QString conversion could not be relied on to keep it.
    const QByteArray name = QFile::encodeName(files.path(QString())) + "/\x93\xFA\xE9.txt";
    const QByteArray text("\xEF\xBB\xBF[LabelPaper]\n");
    // The system call takes the bytes as they are. O_EXCL makes sure that the file is a new one.
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, text.constData(), text.size()), text.size());
    ::close(fd);
    // The converted name must still lead to the same bytes on disk, or the file would not be
    // found.
    const TextFileResult result = ReadTextFile(FileNameFromNative(name));
    EXPECT_EQ(result.text, QStringLiteral("[LabelPaper]\n"));
    ::unlink(name.constData()); // the temporary folder cannot name it
}
#endif

} // namespace
} // namespace labelon

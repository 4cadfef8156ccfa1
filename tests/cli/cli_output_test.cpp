// labelon-cli run as a program: where its outputs go, what its command line
// accepts, and how it behaves with large files and little memory.
#include "cli/arguments.h"
#include "cli/cli.h"
#include "definition/test_files.h"
#include "file_size_limit.h"
#include "platform/file_name.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <future>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace labelon::cli {
namespace {

using testing::DataFile;
using testing::TestFiles;

const QByteArray kPngSignature("\x89PNG\r\n\x1A\n", 8);

// The output stays as bytes because it may be a picture. The exit code of -1 matches no code that
// a test expects.
struct ProgramRun {
    int exitCode = -1;
    QByteArray out;
    QString err;
};

// Runs labelon-cli through sh, so that arguments can be any bytes and
// redirections anything sh offers. $1, $2, ... are args.
ProgramRun RunShell(const QString& script, const QStringList& args = {})
{
    QProcess process;
    process.setProgram(QStringLiteral("sh"));
    // After -c and the script, sh takes the next word as $0. The program's path is put there, so
    // scripts call it as "$0" and args begin at $1.
    process.setArguments(
        QStringList {QStringLiteral("-c"), script, QStringLiteral(LABELON_CLI)} + args);
    process.start();
    process.waitForFinished(120000);
    // If a signal ended sh there is no exit code to speak of, and -1 is given instead.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
        process.readAllStandardOutput(), QString::fromUtf8(process.readAllStandardError())};
}

QByteArray Contents(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty, so a comparison with expected bytes fails by
    // itself.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool IsCharacterDevice(const char* path)
{
    struct stat status { };
    // Writing to a new file and renaming it over the old name would leave a regular file where the
    // device was; S_ISCHR tells the two apart.
    return ::stat(path, &status) == 0 && S_ISCHR(status.st_mode);
}

TEST(Outputs, DevicesAndStandardOutputAreWrittenStraightThrough)
{
    const QString sheet = DataFile("sheet.sjis.txt");
    struct Case {
        const char* name;
        const char* script;
        int exitCode;
        bool pngOnStdout;
        const char* errorPart;
    };
    // An empty errorPart is contained in any text, so those rows rest on the exit code and the
    // output. Writes to /dev/full always fail with ENOSPC, which makes a full disk easy to stage.
    const Case cases[] = {
        {"png to standard output", R"("$0" png -o - "$1")", 0, true, ""},
        {"pdf to standard output", R"("$0" pdf -o - "$1")", 0, false, ""},
        {"png to /dev/stdout through a pipe", R"("$0" png -o /dev/stdout "$1")", 0, true, ""},
        {"png to /dev/null", R"("$0" png -o /dev/null "$1")", 0, false, ""},
        {"pdf to /dev/null", R"("$0" pdf -o /dev/null "$1")", 0, false, ""},
        {"png to a full device", R"("$0" png -o /dev/full "$1")", 1, false,
            "cannot write /dev/full: No space left on device"},
        {"pdf to a full device", R"("$0" pdf -o /dev/full "$1")", 1, false,
            "cannot write /dev/full: No space left on device"},
        {"standard output on a full device", R"("$0" png -o - "$1" >/dev/full)", 1, false,
            "No space left on device"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramRun run = RunShell(QString::fromUtf8(c.script), {sheet});
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err.toStdString();
        // Checked in both directions: the rows for PDF, /dev/null and /dev/full must not put a
        // picture on standard output.
        EXPECT_EQ(run.out.startsWith(kPngSignature), c.pngOnStdout);
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.errorPart))) << run.err.toStdString();
        // The system's reason has to survive up to the message; Qt's own text for a reason it does
        // not have is Unknown error.
        EXPECT_FALSE(run.err.contains(QStringLiteral("Unknown error")));
    }
    // The table only shows that the PDF row does not give a PNG; this shows that it gives a PDF.
    EXPECT_TRUE(RunShell(QStringLiteral(R"("$0" pdf -o - "$1")"), {sheet}).out.startsWith("%PDF"));
    // The devices are still devices.
    EXPECT_TRUE(IsCharacterDevice("/dev/null"));
    EXPECT_TRUE(IsCharacterDevice("/dev/full"));
}

TEST(Outputs, NamedPipeReceivesTheBytesAndStaysAPipe)
{
    TestFiles files;
    const QString fifo = files.path(QStringLiteral("pipe.png"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // Opening a pipe for reading waits until someone opens it for writing, and the other way
    // round. The reader therefore needs its own thread, started before the program runs.
    auto reader = std::async(std::launch::async, [&] { return Contents(fifo); });
    const ProgramRun run
        = RunShell(QStringLiteral(R"("$0" png -o "$1" "$2")"), {fifo, DataFile("sheet.sjis.txt")});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The reader is done once the program closes the pipe, so get returns everything that was
    // written.
    EXPECT_TRUE(reader.get().startsWith(kPngSignature));
    EXPECT_TRUE(QFileInfo(fifo).exists());
    EXPECT_FALSE(QFileInfo(fifo).isFile()) << "the pipe was replaced by a file";
}

TEST(Outputs, RegularFilesAreReplacedWholeAndOnlyOnSuccess)
{
    TestFiles files;
    const QString sheet = DataFile("sheet.sjis.txt");
    const QString target = files.write(QStringLiteral("old.png"), "old bytes");
    EXPECT_EQ(RunCli({QStringLiteral("png"), QStringLiteral("-o"), target, sheet}).exitCode, 0);
    EXPECT_TRUE(Contents(target).startsWith(kPngSignature));

    // The last byte, 0xE3, opens a UTF-8 sequence that is not continued, so the text breaks off
    // inside a character and the definition does not load.
    const QString unloadable = files.write(QStringLiteral("bad.txt"), "\xE6\x97\xA5\xE3");
    const QString kept = files.write(QStringLiteral("kept.png"), "old bytes");
    EXPECT_EQ(RunCli({QStringLiteral("png"), QStringLiteral("-o"), kept, unloadable}).exitCode, 1);
    // The target must not be emptied or opened for writing before the definition has loaded, or
    // the old bytes would be lost.
    EXPECT_EQ(Contents(kept), QByteArray("old bytes"));

    // Through a link, the file linked to gets the picture; the link stays.
    const QString link = files.path(QStringLiteral("link.png"));
    // At this point kept still holds the old bytes, so finding a picture in it afterwards proves
    // that the write went through the link.
    ASSERT_TRUE(QFile::link(kept, link));
    EXPECT_EQ(RunCli({QStringLiteral("png"), QStringLiteral("-o"), link, sheet}).exitCode, 0);
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_TRUE(Contents(kept).startsWith(kPngSignature));
}

// A file that cannot take all the bytes (here a size limit of 3000 bytes, as
// a full disk would) names the system's reason, and nothing is left behind:
// Qt reports the first, short write as a success and commits the rest unseen.
TEST(Outputs, AFileThatFillsUpFailsWithTheSystemsReason)
{
    TestFiles files;
    // Both formats are tried because each must pass the system's reason on, and each row works on
    // a file of its own.
    for (const char* command : {"png", "pdf"}) {
        SCOPED_TRACE(command);
        const QString target = files.path(QStringLiteral("out.") + QString::fromLatin1(command));
        // With SIGXFSZ ignored, writing past the limit fails with EFBIG.
        const ProgramRun run = RunShell(
            QStringLiteral(R"(trap '' XFSZ; prlimit --fsize=3000 "$0" "$1" -o "$2" "$3")"),
            {QString::fromLatin1(command), target, DataFile("sheet.sjis.txt")});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.err.contains(
            QStringLiteral("cannot write ") + target + QStringLiteral(": File too large")))
            << run.err.toStdString();
        // The definition comes from the test data folder, so this folder must be empty: neither a
        // partial output nor a temporary file may stay.
        EXPECT_TRUE(QDir(files.path(QString())).entryList(QDir::Files).isEmpty());
    }
}

// A regular file that was there keeps its old bytes when the new ones do not fit.
TEST(Outputs, AFileThatFillsUpKeepsItsOldBytes)
{
    TestFiles files;
    for (const char* command : {"png", "pdf"}) {
        SCOPED_TRACE(command);
        const QString target = files.write(
            QStringLiteral("old.") + QString::fromLatin1(command), "an earlier output");
        CliResult result;
        {
            // The limit covers just this run. It has to end with the block, because the test
            // process itself writes the next row's old file at the top of the loop.
            const FileSizeLimit limit(3000);
            result = RunCli({QString::fromLatin1(command), QStringLiteral("-o"), target,
                DataFile("sheet.sjis.txt")});
        }
        EXPECT_EQ(result.exitCode, kExitFailed);
        // The whole line is expected, with the program's name in front and a line break after it.
        EXPECT_TRUE(result.err.contains(
            QStringLiteral("labelon-cli: cannot write %1: File too large\n").arg(target)))
            << result.err.toStdString();
        EXPECT_EQ(Contents(target), QByteArray("an earlier output"));
    }
    // Hidden files are listed too, since a temporary file left behind could have a name starting
    // with a dot. The list comes sorted by name, so old.pdf stands before old.png.
    EXPECT_EQ(QDir(files.path(QString())).entryList(QDir::Files | QDir::Hidden),
        QStringList({QStringLiteral("old.pdf"), QStringLiteral("old.png")}));
}

// An output that names the definition itself, under any name, is a wrong
// command line: nothing is read, nothing written.
TEST(Outputs, TheDefinitionItselfIsAWrongCommandLine)
{
    TestFiles files;
    const QByteArray original = Contents(DataFile("sheet.sjis.txt"));
    const QString definition = files.write(QStringLiteral("sheet.txt"), original);
    const QString symlink = files.path(QStringLiteral("symlink.txt"));
    ASSERT_TRUE(QFile::link(definition, symlink));
    const QString hardLink = files.path(QStringLiteral("hardlink.txt"));
    // A hard link is a second name for the same file. Neither comparing paths nor following links
    // reveals it; only the identity of the file itself, its device and inode, does.
    ASSERT_EQ(
        ::link(QFile::encodeName(definition).constData(), QFile::encodeName(hardLink).constData()),
        0);
    // For a file in /tmp/x this gives /tmp/x/./sheet.txt, a different text for the same path.
    const QString dotted = QFileInfo(definition).absolutePath() + QStringLiteral("/./sheet.txt");
    struct Case {
        const char* name;
        QString output;
    };
    const Case cases[] = {
        {"the same name", definition},
        {"another spelling of the path", dotted},
        {"a symbolic link to it", symlink},
        {"a hard link to it", hardLink},
    };
    for (const Case& c : cases) {
        for (const char* command : {"png", "pdf"}) {
            SCOPED_TRACE(std::string(c.name) + " with " + command);
            const CliResult result = RunCli(
                {QString::fromLatin1(command), QStringLiteral("-o"), c.output, definition});
            EXPECT_EQ(result.exitCode, kExitUsage);
            EXPECT_TRUE(result.err.contains(QStringLiteral("is the definition file")))
                << result.err.toStdString();
            // All four names reach the same bytes, so this is checked after each run: damage done
            // through one name would otherwise spoil the following rows. The symbolic link must
            // not have been replaced by a file either.
            EXPECT_EQ(Contents(definition), original);
            EXPECT_TRUE(QFileInfo(symlink).isSymLink());
        }
    }
}

TEST(ParseDecimal, OnlyPlainDigits)
{
    // An empty optional means refused. A plain 0 could not say that, because the text 0 is a valid
    // number.
    struct Case {
        const char* name;
        const char* text;
        std::optional<int> value;
    };
    // 2147483647 is the largest int, so one more must be refused and not wrap round. Leading zeros
    // do not mean octal: 007 is 7. Signs, blanks and digits from outside ASCII are refused even
    // where a general number parser might take them.
    const Case cases[] = {
        {"digits", "16", 16},
        {"leading zeros", "007", 7},
        {"zero", "0", 0},
        {"the largest", "2147483647", 2147483647},
        {"one past the largest", "2147483648", std::nullopt},
        {"hexadecimal 0x", "0x10", std::nullopt},
        {"hexadecimal $", "$10", std::nullopt},
        {"hexadecimal x", "x10", std::nullopt},
        {"a sign", "+1", std::nullopt},
        {"negative", "-1", std::nullopt},
        {"blank before", " 1", std::nullopt},
        {"blank after", "1 ", std::nullopt},
        {"exponent", "1e1", std::nullopt},
        {"empty", "", std::nullopt},
        {"full-width digit", "１", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseDecimal(QString::fromUtf8(c.text)), c.value) << c.name;
}

TEST(CommandLine, NumbersAndPaperSizesThatAreWrong)
{
    TestFiles files;
    const QString sheet = DataFile("sheet.sjis.txt");
    const QString out = files.path(QStringLiteral("out.pdf"));
    // Places the options of a row between the output and the definition, so that the rows hold
    // only what differs.
    const auto pdf = [&](QStringList options) {
        return RunCli(QStringList {QStringLiteral("pdf"), QStringLiteral("-o"), out} + options
            + QStringList {sheet});
    };
    struct Case {
        const char* name;
        QStringList options;
        int exitCode;
    };
    // Exit code 2 marks a wrong command line. Each group ends with an accepted value, which shows
    // that the refusals come from the spelling or the size and not from the option. One millimetre
    // each way is the smallest paper taken: 0.99 is refused and 1 is not.
    const Case cases[] = {
        {"copies in hexadecimal", {QStringLiteral("--copies"), QStringLiteral("0x10")}, 2},
        {"copies with $", {QStringLiteral("--copies"), QStringLiteral("$2")}, 2},
        {"copies with a sign", {QStringLiteral("--copies=+2")}, 2},
        {"copies in decimal", {QStringLiteral("--copies"), QStringLiteral("2")}, 0},
        {"skip in hexadecimal", {QStringLiteral("--skip"), QStringLiteral("$1,$1")}, 2},
        {"skip with 0x", {QStringLiteral("--skip"), QStringLiteral("0x1,1")}, 2},
        {"skip in decimal", {QStringLiteral("--skip"), QStringLiteral("1,1")}, 0},
        {"paper of a thousandth of a millimetre",
            {QStringLiteral("--paper"), QStringLiteral("0.001x0.001mm")}, 2},
        {"paper narrower than a millimetre",
            {QStringLiteral("--paper"), QStringLiteral("0.99x100mm")}, 2},
        {"paper lower than a millimetre", {QStringLiteral("--paper"), QStringLiteral("100x0.5mm")},
            2},
        {"paper of one millimetre", {QStringLiteral("--paper"), QStringLiteral("1x1mm")}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The output of an accepted row would otherwise still be there when the next row expects
        // none.
        QFile::remove(out);
        const CliResult result = pdf(c.options);
        EXPECT_EQ(result.exitCode, c.exitCode) << result.err.toStdString();
        // A refused command line must not create the output, not even as an empty file.
        EXPECT_EQ(QFileInfo::exists(out), c.exitCode == 0);
    }
}

// Linux file names are bytes; one that is not UTF-8 opens all the same.
TEST(CommandLine, FileNamesThatAreNotUtf8Open)
{
    TestFiles files;
    const QByteArray folder = QFile::encodeName(files.path(QString()));
    const QByteArray name = folder + "/r\xE9sum\xE9-\x93\xFA.txt"; // Latin-1 and Shift_JIS bytes
    const QByteArray sheet = Contents(DataFile("sheet.sjis.txt"));
    // The file is made with the system call because it takes the name as raw bytes. O_EXCL makes
    // the call fail if the name is already taken, so the bytes written are all that the file
    // holds.
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, sheet.constData(), sheet.size()), sheet.size());
    ::close(fd);

    // The arguments of RunCli are QStrings, so the raw name has to be turned into one that still
    // leads back to the same bytes when the file is opened.
    const CliResult inProcess = RunCli({QStringLiteral("check"), FileNameFromNative(name)});
    EXPECT_EQ(inProcess.exitCode, kExitDone) << inProcess.err.toStdString();

    // The shell hands the raw bytes to the program, as it would any name.
    const ProgramRun check = RunShell(
        QStringLiteral(R"sh("$0" check "$(printf '%s/r\351sum\351-\223\372.txt' "$1")")sh"),
        {QString::fromUtf8(folder)});
    EXPECT_EQ(check.exitCode, 0) << check.err.toStdString();
    // printf makes the bytes from octal numbers, 351 for 0xE9, 223 for 0x93 and 372 for 0xFA,
    // because the arguments of RunShell are text and could not carry them. The raw string needs
    // the delimiter sh, since the script itself contains a parenthesis followed by a quotation
    // mark.
    const ProgramRun detect = RunShell(
        QStringLiteral(R"sh("$0" detect "$(printf '%s/r\351sum\351-\223\372.txt' "$1")")sh"),
        {QString::fromUtf8(folder)});
    EXPECT_EQ(detect.exitCode, 0) << detect.err.toStdString();
    // The type is followed by a tab, so a longer name with the same beginning would not pass.
    EXPECT_TRUE(detect.out.startsWith("etSJIS\t"));
    ::unlink(name.constData()); // the temporary folder cannot name it
}

#if defined(__SANITIZE_ADDRESS__)
// GCC announces AddressSanitizer with a macro, Clang through __has_feature. The test for the
// feature stands in an #if of its own because a compiler without __has_feature could not parse it
// on the same line.
#define LABELON_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LABELON_UNDER_ASAN 1
#endif
#endif

// Files far larger than the address space the program may use: detect reads
// a block at a time (this one decides on its first byte, 0xFF, which no
// encoding allows there), check and png refuse them unread, and a preview
// picture that cannot be had is an error. Nothing aborts. The files hold 2 GB
// that were never written, taking no disk space.
TEST(LargeFiles, AreHandledWithinLittleMemory)
{
#ifdef LABELON_UNDER_ASAN
    GTEST_SKIP() << "AddressSanitizer reserves more address space than any limit allows";
#else
    // The limits are set by the prlimit program, so without it the rows could say nothing about
    // memory.
    if (QStandardPaths::findExecutable(QStringLiteral("prlimit")).isEmpty())
        GTEST_SKIP() << "prlimit (util-linux) is not installed";
    TestFiles files;
    // Makes a file of 2 × 2^30 = 2147483648 bytes that begins with start, more than twice the
    // largest limit used below. The rest reads as zeros.
    const auto sparse = [&](const QString& name, const QByteArray& start) {
        const QString path = files.write(name, start);
        QFile file(path);
        // ReadWrite keeps the bytes already written, where WriteOnly would empty the file. The
        // shift is done in qint64 because the result is one more than an int can hold.
        EXPECT_TRUE(file.open(QIODevice::ReadWrite) && file.resize(qint64 {2} << 30));
        return path;
    };
    const QString zeros = sparse(QStringLiteral("zeros.txt"), QByteArray());
    const QString highByte = sparse(QStringLiteral("high.txt"), "\xFF");
    // 16384 x 2048 pixels, 128 MB, as large as a preview gets.
    const QString hugePicture = files.writeDefinition(QStringLiteral("huge-picture.txt"),
        QStringLiteral("[LabelPaper]\nfont_name = Noto Sans CJK JP\nwidth = 8192\n"
                       "height = 8192\ntop_margin = 0\nleft_margin = 0\nlabel_width = 100\n"
                       "label_height = 100\ncolumns = 3\nrows = 3\ncolumn_margin = 0\n"
                       "row_margin = 0\n"));
    struct Case {
        const char* name;
        const char* script;
        QString file;
        int exitCode;
        const char* outPart;
        const char* errPart;
    };
    // The limit applies to the program alone, not to the shell or the test. The picture needs
    // 16384 × 2048 × 4 = 134217728 bytes; under 200000000 too little is left for everything else,
    // while 1000000000 is plenty. The last two rows differ only in that limit, so the failure
    // comes from memory and not from the definition.
    const Case cases[] = {
        {"detect reads in blocks", R"(prlimit --as=1000000000 "$0" detect "$1")", highByte, 0,
            "etUndecided\t", ""},
        {"check refuses unread", R"(prlimit --as=1000000000 "$0" check "$1")", zeros, 1, "",
            "File Read Error"},
        {"png refuses unread", R"(prlimit --as=1000000000 "$0" png -o /dev/null "$1")", zeros, 1,
            "", "File Read Error"},
        {"no memory for the picture", R"(prlimit --as=200000000 "$0" png -o /dev/null "$1")",
            hugePicture, 1, "", "labelon-cli: out of memory"},
        {"memory enough for the picture", R"(prlimit --as=1000000000 "$0" png -o /dev/null "$1")",
            hugePicture, 0, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramRun run = RunShell(QString::fromUtf8(c.script), {c.file});
        // A program that aborted would end by a signal and give another code than 1, so the
        // refusals have to be orderly exits.
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err.toStdString();
        EXPECT_TRUE(run.out.contains(c.outPart)) << run.out.toStdString();
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.errPart))) << run.err.toStdString();
    }
#endif
}

} // namespace
} // namespace labelon::cli

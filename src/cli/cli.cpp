/*
 * Maps a command line to a command and holds the texts that describe each one. RunCli guards
 * RunCommand, which answers help and version itself, looks up other names in the table from
 * Commands() and calls the entry's run with the arguments after the name. The same table feeds the
 * usage lines, the help pages and NeedsGuiPlatform, which has to be asked before RunCli because
 * its answer decides how Qt is started. Answers come back as a CliResult; UsageError and Failed
 * build the two kinds of failure, exit codes 2 and 1.
 */
#include "cli/cli.h"

#include "cli/calibrate_command.h"
#include "cli/check_command.h"
#include "cli/detect_command.h"
#include "cli/output_commands.h"
#include "cli/png_command.h"
#include "cli/set_command.h"
#include "cli/stock_commands.h"

#include <QStringBuilder>
#include <new>

#ifndef LABELON_VERSION
#error "LABELON_VERSION is set by the build (the project's version)"
#endif

namespace labelon::cli {
namespace {

// Closes the option lists of png, pdf and print. Each piece of help ends in a newline, so pieces
// are joined without a separator.
const QString kSheetOptions = QStringLiteral(
    "  --date YYYY-MM-DD   the date to print (default: today plus the file's\n"
    "                      days_to_add)\n"
    "  --skip ROW,COLUMN   leave out one label of the sheet, counted from 0 at the\n"
    "                      top left; may be given again\n"
    "  --start N           leave out the labels before the N-th, counted from 1 row\n"
    "                      by row (a sheet used in part)\n");

// For pdf and print only; png's synopsis has no --count.
const QString kCountOption = QStringLiteral(
    "  --count N           print N labels row by row instead of copies: the labels\n"
    "                      of the first sheet from --start on (less those of\n"
    "                      --skip), then every label of each further sheet; not\n"
    "                      with --copies or --alignment\n");

const QString kCalibrationOptions = QStringLiteral(
    "  --offset X,Y        move everything X mm right and Y mm down (-50 to 50)\n"
    "  --scale SX,SY       stretch across and down, in percent (90 to 110)\n"
    "  --alignment         the alignment sheet (label frames, centre crosses, mm\n"
    "                      rulers) instead of the texts\n");

// Only print writes as it goes; every other command answers at its end.
template <CliResult (*run)(const QStringList&)>
CliResult WithoutLiveOutput(const QStringList& arguments, const LiveOutput&)
{
    // Command::run is a plain function pointer with no room for captured state, so the wrapped
    // function is a template argument: each command gets a function of its own with the signature
    // the table needs. The live output is dropped, and the text stays in the result.
    return run(arguments);
}

// One entry per command, in the order --help lists them.
std::vector<Command> MakeCommands()
{
    // Fields are filled by position: name, synopsis, summary, description, run, draws. The first
    // four are all QString, so two swapped texts still compile. A synopsis has no line break at
    // its end, since SynopsisLines adds it; a description brings its own.
    return {
        {QStringLiteral("check"), QStringLiteral("check [--json] [--date YYYY-MM-DD] FILE"),
            QStringLiteral("load FILE as the window does; print its messages and definition"),
            QStringLiteral(
                "Loads FILE as the window does and prints its encoding, whether it loaded and\n"
                "the definition as read. What the window shows in message boxes goes to\n"
                "standard error as \"caption: text\".\n"
                "  --json              print one JSON object instead: the messages, the\n"
                "                      definition and the placed texts of one label\n"
                "  --date YYYY-MM-DD   the date in the placed texts\n"),
            WithoutLiveOutput<RunCheck>, CheckDraws},
        {QStringLiteral("detect"), QStringLiteral("detect FILE..."),
            QStringLiteral("tell the encoding of each file from its bytes"),
            QStringLiteral(
                "Tells the encoding of each file from its bytes: one line per file, the code\n"
                "name, a tab and the file name. The code names are etSJIS, etEUC, etJIS,\n"
                "etUTF7, etUTF8, etUTF8BOM, et16LE, et16BE, et32LE, et32BE and etUndecided.\n"),
            WithoutLiveOutput<RunDetect>, DrawsNever},
        {QStringLiteral("png"),
            QStringLiteral("png [--date YYYY-MM-DD] [--skip ROW,COLUMN]... [--start N]\n"
                           "    [--scale PIXELS_PER_UNIT] -o OUT.png FILE"),
            QStringLiteral("write the window's preview picture as PNG"),
            QStringLiteral("Writes the window's preview of FILE, label frames and texts at two\n"
                           "pixels per unit of the file, as a PNG picture.\n"
                           "  -o OUT.png          the picture to write\n")
                + kSheetOptions,
            WithoutLiveOutput<RunPng>, DrawsAlways},
        {QStringLiteral("pdf"),
            QStringLiteral(
                "pdf [--date YYYY-MM-DD] [--skip ROW,COLUMN]... [--start N]\n"
                "    [--copies N | --count N] [--paper A4|Letter|WxHmm] [--calibration PRINTER]\n"
                "    [--offset X,Y] [--scale SX,SY] [--alignment] -o OUT.pdf FILE"),
            QStringLiteral("write the sheet as PDF, one page per copy"),
            QStringLiteral(
                "Writes the sheet as it would be printed, texts only, one page per copy.\n"
                "  -o OUT.pdf          the document to write\n"
                "  --copies N          the number of pages (default 1)\n"
                "  --paper SIZE        A4 (the default), Letter or WIDTHxHEIGHTmm; the file's\n"
                "                      paper is stretched over the whole page\n"
                "  --calibration NAME  apply the stored calibration of printer NAME\n")
                + kCountOption + kCalibrationOptions + kSheetOptions,
            WithoutLiveOutput<RunPdf>, DrawsAlways},
        {QStringLiteral("print"),
            QStringLiteral(
                "print [--printer NAME] [--date YYYY-MM-DD] [--skip ROW,COLUMN]...\n"
                "      [--start N] [--copies N | --count N] [--offset X,Y] [--scale SX,SY]\n"
                "      [--alignment] [--wait] FILE"),
            QStringLiteral("print the sheet, one page per copy"),
            QStringLiteral(
                "Prints the sheet through CUPS, texts only, one page per copy, with the\n"
                "printer's stored calibration, and prints the job's number.\n"
                "  --printer NAME      the printer (default: the system's default)\n"
                "  --copies N          the number of pages (default 1)\n"
                "  --wait              wait for the job to end; exit 0 only when it completed\n")
                + kCountOption + kCalibrationOptions + kSheetOptions,
            RunPrint, DrawsAlways},
        {QStringLiteral("calibrate"),
            QStringLiteral("calibrate --printer NAME [--offset X,Y] [--scale SX,SY]"),
            QStringLiteral("show or store a printer's offset and scale"),
            QStringLiteral(
                "Stores the given values as the calibration of printer NAME (in\n"
                "~/.config/labelon/calibration.json) and prints its calibration as JSON:\n"
                "{\"printer\": NAME, \"offset_mm\": [X, Y], \"scale_percent\": [SX, SY]}.\n"
                "  --offset X,Y        millimetres to the right and down, -50 to 50\n"
                "  --scale SX,SY       percent across and down, 90 to 110\n"),
            WithoutLiveOutput<RunCalibrate>, DrawsNever},
        {QStringLiteral("stock"), QStringLiteral("stock [--json]"),
            QStringLiteral("list the catalogue of label stock"),
            QStringLiteral(
                "Lists the catalogue of label stock: the layouts shipped with labelon and\n"
                "those of ~/.config/labelon/stock.json, which adds entries or replaces them\n"
                "by id. One line per entry: its id and its name.\n"
                "  --json              print a JSON list of objects with every dimension\n"),
            WithoutLiveOutput<RunStock>, DrawsNever},
        {QStringLiteral("new"),
            QStringLiteral("new --stock ID [--unit mm|0.1mm] [--encoding utf-8|shift_jis] -o FILE"),
            QStringLiteral("write a definition for a stock of the catalogue"),
            QStringLiteral(
                "Writes a new definition for the stock ID of the catalogue, with a date box\n"
                "and a 賞味期限 caption. An existing FILE is never replaced.\n"
                "  --stock ID          the catalogue entry (see 'labelon-cli stock')\n"
                "  --unit UNIT         mm or 0.1mm (the default)\n"
                "  --encoding NAME     utf-8 (with a byte-order mark, the default) or shift_jis\n"
                "  -o FILE             the definition to write\n"),
            WithoutLiveOutput<RunNew>, DrawsNever},
        {QStringLiteral("set"), QStringLiteral("set FILE SECTION.KEY=VALUE..."),
            QStringLiteral("change values of a definition in place"),
            QStringLiteral(
                "Changes or adds values in FILE in place: only the lines of changed values\n"
                "change, every other byte stays; a missing section is added at the end. All\n"
                "or nothing: where the result would not load, or a value cannot be written in\n"
                "the file's encoding, FILE is left as it was (exit 1).\n"),
            WithoutLiveOutput<RunSet>, DrawsNever},
    };
}

const QString kProgram = QStringLiteral("labelon-cli");

// The synopsis's continuation lines keep their place under its first line.
QString SynopsisLines(const Command& command, const QString& lead)
{
    // With the lead "usage: " the indent is 7 + 11 + 1 = 19 spaces, the column where the command's
    // name starts in the first line.
    const QString indent(lead.size() + kProgram.size() + 1, u' ');
    // The replace below works in place, so it needs a copy; the table's entry is const and is used
    // again.
    QString synopsis = command.synopsis;
    // With QStringBuilder, % makes a temporary that refers to its operands. The QString return
    // type turns it into text while synopsis still exists; an auto return type would leave it
    // referring to a dead local.
    return lead % kProgram % u' ' % synopsis.replace(u'\n', u'\n' + indent) % u'\n';
}

QString CommandHelp(const Command& command)
{
    return SynopsisLines(command, QStringLiteral("usage: ")) % u'\n' % command.description;
}

CliResult Help(const QStringList& arguments)
{
    // A first word of --help also ends up here, so "--help print" answers like "help print".
    if (arguments.isEmpty())
        return {kExitDone, HelpText(), QString()};
    if (arguments.size() != 1)
        return UsageError(QStringLiteral("help takes one command name"));
    const Command* command = FindCommand(arguments.first());
    if (!command)
        return UsageError(QStringLiteral("unknown command '%1'").arg(arguments.first()));
    return {kExitDone, CommandHelp(*command), QString()};
}

bool IsHelpOption(const QString& argument)
{
    return argument == u"--help" || argument == u"-h";
}

} // namespace

bool DrawsAlways(const QStringList&)
{
    return true;
}

bool DrawsNever(const QStringList&)
{
    return false;
}

const std::vector<Command>& Commands()
{
    // Built on the first call and never changed, so the pointers from FindCommand stay good.
    // MakeCommands reads the namespace-level texts above, so another file's static initialisers
    // must not call this: those texts might not be built yet.
    static const std::vector<Command> commands = MakeCommands();
    return commands;
}

const Command* FindCommand(const QString& name)
{
    // The match is exact and case counts. The first entry with the name wins, so a second one of
    // that name would never run.
    for (const Command& command : Commands()) {
        if (command.name == name)
            return &command;
    }
    return nullptr;
}

QString UsageText()
{
    QString text;
    // An empty text marks the first command. The others start with 7 spaces, the width of "usage:
    // ", so that the synopses line up.
    for (const Command& command : Commands())
        text += SynopsisLines(
            command, text.isEmpty() ? QStringLiteral("usage: ") : QString(7, u' '));
    return text;
}

QString HelpText()
{
    QString text = UsageText()
        % QStringLiteral("       labelon-cli help COMMAND | --help | --version\n\n"
                         "Checks label sheet definitions, tells the encoding of files, and draws,\n"
                         "writes or prints a sheet without a window (it needs no display).\n\n"
                         "Commands:\n");
    // A negative width pads on the right: "pdf" gets 8 spaces and "calibrate" 2. A name of 11
    // letters or more would run into its summary.
    for (const Command& command : Commands())
        text += QStringLiteral("  %1%2\n").arg(command.name, -11).arg(command.summary);
    return text
        % QStringLiteral("\n'labelon-cli help COMMAND' or 'labelon-cli COMMAND --help' describes\n"
                         "one command and its options.\n\n"
                         "Exit status: 0 done, 1 a file did not load or an output failed,\n"
                         "2 a wrong command line. Messages go to standard error.\n");
}

QString VersionText()
{
    // The macro must hold a quoted string, since QStringLiteral accepts only a literal.
    return kProgram % u' ' % QStringLiteral(LABELON_VERSION) % u'\n';
}

CliResult UsageError(const QString& problem)
{
    // Standard output stays empty, so a script reading it does not take the usage for a result.
    // The usage is added after arg, which thus sees only the message's own place mark.
    return {kExitUsage, QString(), QStringLiteral("labelon-cli: %1\n").arg(problem) + UsageText()};
}

CliResult UsageErrorAfter(const CliResult& result, const QString& problem)
{
    // Of result only the standard error text is carried over, ahead of the new message; its output
    // and exit code are dropped.
    CliResult usage = UsageError(problem);
    usage.err.prepend(result.err);
    return usage;
}

CliResult Failed(CliResult result, const QString& problem)
{
    // The parameter is a copy, so the caller's own result stays as it was. Output gathered so far
    // is kept and the message goes after any earlier ones. RunCalibrate and RunCli pass an empty
    // result, so theirs holds the message alone.
    result.exitCode = kExitFailed;
    result.err += QStringLiteral("labelon-cli: %1\n").arg(problem);
    return result;
}

namespace {

CliResult RunCommand(const QStringList& arguments, const LiveOutput& live)
{
    if (arguments.isEmpty())
        return UsageError(QStringLiteral("no command given"));
    const QString name = arguments.first();
    const QStringList rest = arguments.mid(1);
    // These words are taken before the lookup, so a table entry called help could never be
    // reached.
    if (IsHelpOption(name) || name == u"help")
        return Help(rest);
    // Anything after --version is ignored.
    if (name == u"--version")
        return {kExitDone, VersionText(), QString()};
    const Command* command = FindCommand(name);
    if (!command)
        return UsageError(QStringLiteral("unknown command '%1'").arg(name));
    // Only a lone --help or -h counts. In "calibrate --printer -h" the -h is passed on, and the
    // command's own parser decides what it means.
    if (rest.size() == 1 && IsHelpOption(rest.first()))
        return {kExitDone, CommandHelp(*command), QString()};
    return command->run(rest, live);
}

} // namespace

bool NeedsGuiPlatform(const QStringList& arguments)
{
    // The words help, --help and --version are not in the table, so they give null here just as an
    // unknown name or an empty command line does, and the answer is false.
    const Command* command = arguments.isEmpty() ? nullptr : FindCommand(arguments.first());
    return command && command->draws(arguments.mid(1));
}

CliResult RunCli(const QStringList& arguments, const LiveOutput& live)
{
    // Memory that cannot be had, while loading or drawing, is a failure like
    // any other, never an abort.
    try {
        // A command's partial result is lost when the exception passes through, but text already
        // handed to live cannot be taken back. Other exceptions are not caught here.
        return RunCommand(arguments, live);
    } catch (const std::bad_alloc&) {
        // Starting from an empty CliResult gives exit code 1, no output and this one line.
        return Failed({}, QStringLiteral("out of memory"));
    }
}

} // namespace labelon::cli

// labelon-cli's Qt half, loaded by main.cpp for every command but a plain
// detect: commands that draw get Qt's GUI layer on the offscreen platform,
// whatever the environment names; the others start QtCore only.
#include "cli/cli.h"
#include "platform/file_name.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <cstdio>
#include <memory>

namespace {

// Messages name files by the bytes of their names: a byte that is not
// UTF-8 goes out as itself, not as a question mark.
void Write(std::FILE* stream, const QString& text)
{
    const QByteArray bytes = labelon::NativeFileName(text);
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stream);
}

// Names are decoded without loss, so that a file whose name is not UTF-8
// still opens.
QStringList CommandLine(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(labelon::FileNameFromNative(QByteArray(argv[i])));
    return arguments;
}

// Qt's platform start-up remarks on the environment ("XDG_RUNTIME_DIR not
// set" in root shells, cron and containers); scripts take any line on
// standard error for a failure, and none of this concerns the command.
QtMessageHandler gQtHandler = nullptr;

void IgnoreRemarks(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if ((type == QtCriticalMsg || type == QtFatalMsg) && gQtHandler)
        gQtHandler(type, context, message);
}

std::unique_ptr<QCoreApplication> StartQt(bool draws, int& argc, char* argv[])
{
    if (!draws)
        return std::make_unique<QCoreApplication>(argc, argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    gQtHandler = qInstallMessageHandler(IgnoreRemarks);
    auto app = std::make_unique<QGuiApplication>(argc, argv);
    qInstallMessageHandler(gQtHandler);
    return app;
}

} // namespace

extern "C" Q_DECL_EXPORT int labelon_cli_main(int argc, char* argv[])
{
    const QStringList arguments = CommandLine(argc, argv);
    const auto app = StartQt(labelon::cli::NeedsGuiPlatform(arguments), argc, argv);
    const labelon::cli::CliResult result
        = labelon::cli::RunCli(arguments, [](const QString& text) {
              Write(stdout, text);
              std::fflush(stdout);
          });
    Write(stdout, result.out);
    Write(stderr, result.err);
    return result.exitCode;
}

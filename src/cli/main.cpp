#include "cli/cli.h"
#include "platform/regular_file.h"

#include <QGuiApplication>
#include <cstdio>

namespace {

void Write(std::FILE* stream, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stream);
}

// Qt has taken its own options out of argv. Names are decoded without loss,
// so that a file whose name is not UTF-8 still opens.
QStringList CommandArguments(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(labelon::FileNameFromNative(QByteArray(argv[i])));
    return arguments;
}

} // namespace

int main(int argc, char* argv[])
{
    // Fonts and pictures need a GUI application, but never a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const labelon::cli::CliResult result
        = labelon::cli::RunCli(CommandArguments(argc, argv), [](const QString& text) {
              Write(stdout, text);
              std::fflush(stdout);
          });
    Write(stdout, result.out);
    Write(stderr, result.err);
    return result.exitCode;
}

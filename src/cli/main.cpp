#include "cli/cli.h"

#include <QGuiApplication>
#include <cstdio>

namespace {

void Write(std::FILE* stream, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stream);
}

} // namespace

int main(int argc, char* argv[])
{
    // Fonts and pictures need a GUI application, but never a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const labelon::cli::CliResult result
        = labelon::cli::RunCli(app.arguments().mid(1), [](const QString& text) {
              Write(stdout, text);
              std::fflush(stdout);
          });
    Write(stdout, result.out);
    Write(stderr, result.err);
    return result.exitCode;
}

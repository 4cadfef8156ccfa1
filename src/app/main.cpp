// labelon: loads the definition named on the command line, or default.txt
// beside the program, and shows its sheet.
#include "app/error_reporting.h"
#include "app/japanese.h"
#include "app/main_window.h"
#include "app/window_settings.h"
#include "platform/regular_file.h"

#include <QApplication>
#include <QDir>
#include <QIcon>

namespace {

// The file name is everything after the program's name, as one text: a
// name with blanks needs no quoting (the shell has removed any quotes). Names
// that are not UTF-8 are decoded without loss, so that they still open.
QString CommandLineText(int argc, char* argv[])
{
    QStringList words;
    for (int i = 1; i < argc; ++i)
        words.append(labelon::FileNameFromNative(QByteArray(argv[i])));
    return words.join(u' ');
}

QString DefaultDefinitionPath()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("default.txt"));
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv); // takes Qt's own options out of argv
    QApplication::setApplicationName(QStringLiteral("labelon"));
    // No application display name: Qt would append it to every window's
    // title, and boxes and dialogs carry exactly their own captions.
    QApplication::setDesktopFileName(QStringLiteral("labelon"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("labelon")));
    labelon::UseJapanese(app);

    const QString named = CommandLineText(argc, argv);
    return labelon::RunShowingExceptions(
        [&] {
            labelon::TForm1 form(
                labelon::WindowSettingsPath(QCoreApplication::applicationFilePath()));
            if (named.isEmpty())
                form.LoadDefinitionFile(DefaultDefinitionPath(), false);
            else
                form.LoadDefinitionFile(named);
            form.show();
            app.exec();
        },
        [](const QString& text) {
            labelon::ShowMessageBox(
                nullptr, {text, labelon::ApplicationCaption(), labelon::MessageIcon::Error});
        });
}

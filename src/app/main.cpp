// labelon: loads the definition named on the command line, or default.txt
// (beside the program, in ~/.config/labelon or in the installed data folder),
// and shows its sheet.
#include "app/main_window.h"
#include "app/window_settings.h"
#include "paths/install_paths.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QTranslator>
#include <exception>

namespace {

// The file name is everything after the program's name, as one text: a
// name with blanks needs no quoting (the shell has removed any quotes).
QString CommandLineText(int argc, char* argv[])
{
    QStringList words;
    for (int i = 1; i < argc; ++i)
        words.append(QFile::decodeName(argv[i]));
    return words.join(u' ');
}

QString FirstDefinitionPath(int argc, char* argv[])
{
    const QString text = CommandLineText(argc, argv);
    if (!text.isEmpty())
        return text;
    return labelon::DefaultDefinitionPath(
        QCoreApplication::applicationFilePath(), labelon::UserConfigFolder());
}

// Qt's own dialogs (file, print, message boxes) speak Japanese like the menus.
void InstallQtTranslation(QApplication& app, QTranslator& translator)
{
    if (translator.load(QLocale(QLocale::Japanese), QStringLiteral("qtbase"), QStringLiteral("_"),
            QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(&translator);
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv); // takes Qt's own options out of argv
    QApplication::setApplicationName(QStringLiteral("labelon"));
    QApplication::setApplicationDisplayName(labelon::ApplicationCaption());
    QApplication::setDesktopFileName(QStringLiteral("labelon"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("labelon")));
    QTranslator translator;
    InstallQtTranslation(app, translator);

    labelon::TForm1 form(labelon::WindowSettingsPath(QCoreApplication::applicationFilePath()));
    try {
        form.LoadDefinitionFile(FirstDefinitionPath(argc, argv));
    } catch (const std::exception& error) {
        QMessageBox::critical(
            nullptr, labelon::ApplicationCaption(), QString::fromUtf8(error.what()));
        return 0;
    }
    form.show();
    app.exec();
    return 0;
}

// labelon: loads the definition named on the command line, or default.txt
// beside the program, and shows its sheet.
#include "app/main_window.h"
#include "app/window_settings.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QTimer>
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
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("default.txt"));
}

// Qt's own dialogs (file, print, message boxes) speak Japanese like the menus.
void InstallQtTranslation(QApplication& app, QTranslator& translator)
{
    if (translator.load(QLocale(QLocale::Japanese), QStringLiteral("qtbase"), QStringLiteral("_"),
            QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(&translator);
}

// The menus are Japanese: with a CJK face as the application's font, Qt need
// not look for a fallback face for them before the first paint.
void UseJapaneseFace(QApplication& app)
{
    QFont font = app.font();
    font.setFamilies({QStringLiteral("Noto Sans CJK JP"), font.family()});
    app.setFont(font);
}

// Finding the icon in the theme costs start-up time that the first paint need
// not wait for: it is set once the window has been painted.
class IconAfterFirstPaint : public QObject {
public:
    explicit IconAfterFirstPaint(QWidget& window)
        : m_window(window)
    {
        window.installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint || event->type() == QEvent::UpdateRequest) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, &m_window, [window = &m_window] {
                window->setWindowIcon(QIcon::fromTheme(QStringLiteral("labelon")));
            });
        }
        return false;
    }

private:
    QWidget& m_window;
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv); // takes Qt's own options out of argv
    QApplication::setApplicationName(QStringLiteral("labelon"));
    QApplication::setApplicationDisplayName(labelon::ApplicationCaption());
    QApplication::setDesktopFileName(QStringLiteral("labelon"));
    UseJapaneseFace(app);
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
    const IconAfterFirstPaint icon(form);
    form.show();
    app.exec();
    return 0;
}

// labelon: loads the definition named on the command line, or default.txt
// (beside the program, in ~/.config/labelon or in the installed data folder),
// and shows its sheet.
#include "app/error_reporting.h"
#include "app/japanese.h"
#include "app/main_window.h"
#include "app/message_box.h"
#include "app/window_settings.h"
#include "paths/install_paths.h"
#include "platform/file_name.h"
#include "platform/file_size_signal.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QIcon>
#include <QTimer>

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
    labelon::FailWritesPastFileSizeLimit();
    QApplication app(argc, argv); // takes Qt's own options out of argv
    QApplication::setApplicationName(QStringLiteral("labelon"));
    // No application display name: Qt would append it to every window's
    // title, and boxes and dialogs carry exactly their own captions.
    QApplication::setDesktopFileName(QStringLiteral("labelon"));
    UseJapaneseFace(app);
    labelon::UseJapanese(app);

    const QString named = CommandLineText(argc, argv);
    return labelon::RunShowingExceptions(
        [&] {
            labelon::TForm1 form(
                labelon::WindowSettingsPath(QCoreApplication::applicationFilePath()));
            if (named.isEmpty())
                form.LoadDefinitionFile(
                    labelon::DefaultDefinitionPath(
                        QCoreApplication::applicationFilePath(), labelon::UserConfigFolder()),
                    false);
            else
                form.LoadDefinitionFile(named);
            const IconAfterFirstPaint icon(form);
            form.show();
            app.exec();
        },
        [](const QString& text) {
            labelon::ShowMessageBox(
                nullptr, {text, labelon::ApplicationCaption(), labelon::MessageIcon::Error});
        });
}

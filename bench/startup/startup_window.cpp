// Start-up to a shown window, measured from outside (hyperfine): the program
// quits as soon as its window has been painted once. Built three times: as an
// empty Qt Widgets window, as one with a menu bar (the first text drawn loads
// the font database), and with labelon's window and first load.
#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QMenuBar>
#include <QTimer>

#ifdef LABELON_WINDOW
#include "app/japanese.h"
#include "app/main_window.h"
#include "app/window_settings.h"
#include <QDir>
#endif

namespace {

// Quits once the window has painted: the paint of the whole window is one
// pass, and the queued quit runs after it.
class QuitAfterPaint : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        return false;
    }
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QuitAfterPaint quitter;
#ifdef LABELON_WINDOW
    labelon::UseJapanese(app); // as the program does: locale and translations
    labelon::TForm1 window(labelon::WindowSettingsPath(QCoreApplication::applicationFilePath()));
    window.LoadDefinitionFile(argc > 1
            ? QString::fromLocal8Bit(argv[1])
            : QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("default.txt")));
#else
    QMainWindow window;
    window.resize(651, 358);
#ifdef WITH_MENU_BAR
    window.menuBar()->addAction(QStringLiteral("開く"));
#endif
#endif
    app.installEventFilter(&quitter);
    window.show();
    return app.exec();
}

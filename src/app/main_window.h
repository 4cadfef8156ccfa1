// The main window: the view of the sheet, the menu commands Print, Open,
// Options (with Ctrl+P, Ctrl+O and Ctrl+Q to close), 編集 (the editor),
// 位置調整 (calibration) and 枚数を指定して印刷 (a number of labels), a definition file dropped
// from the file manager, a status bar with the file, the print date and the labels to print, and
// its place, size and zoom remembered between runs.
#pragma once

#include "definition/label_definition.h"
#include "definition/message.h"
#include "options/print_options.h"
#include "print/sheet_document.h"
#include "render/label_layout.h"

#include <QDate>
#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QFileDialog;
class QLabel;
class QPrintDialog;
class QPrinter;
class QTimer;

namespace labelon {

class SheetView;
class CalibrationDialog;
class TDialog1;

// Shows one message to the user; tests put their own in its place.
using MessageSink = std::function<void(const Message&)>;
// Asks an OK / Cancel question; true for OK.
using QuestionSink = std::function<bool(const Message&)>;
// Today's date; tests put their own clock in its place.
using Clock = std::function<QDate()>;

class TForm1 : public QMainWindow {
    Q_OBJECT

public:
    // settingsPath: the window settings file, read here and written on close.
    explicit TForm1(const QString& settingsPath, QWidget* parent = nullptr);
    ~TForm1() override;

    // Loads a definition file, showing what the load has to say. On success
    // the options dialog, the preview and the current definition change
    // together; on failure (a picture that cannot be drawn included) none of
    // them does. A decoding error is thrown. A file the user named (not the
    // default one) also becomes where the Open command starts.
    void LoadDefinitionFile(const QString& path, bool namedByUser = true);

    // Shows the definition in the view with the current date and selection.
    void DrawPreview(const TLabelDefinition& definition);

    // Prints on the printer chosen last in the print dialog, asking first
    // when several copies would leave labels out.
    void PrintLabels(const TLabelDefinition& definition, int copies);
    // Prints count labels on the printer chosen last: the chosen labels of
    // the sheet in the view first, then every label of each further sheet.
    void PrintLabelCount(const TLabelDefinition& definition, int count);
    // The printer of the print dialog, made on first use and kept.
    QPrinter& Printer();
    // The file dialog of the Open command, made on first use and kept, so
    // that it opens where it was left.
    QFileDialog& OpenDialog();

    const TLabelDefinition& CurrentDefinition() const { return m_currentDefinition; }
    const QString& CurrentPath() const { return m_currentPath; }
    // The print date and the selection that the view, the dialog and printing share.
    const TPrintOptions& PrintOptions() const { return m_options; }
    // The options dialog, built on first use: most sessions never open it.
    TDialog1* Dialog1();
    void setMessageSink(MessageSink sink) { m_showMessage = std::move(sink); }
    void setQuestionSink(QuestionSink sink) { m_askQuestion = std::move(sink); }
    // Asks a Yes / No question; true for Yes.
    void setYesNoSink(QuestionSink sink) { m_askYesNo = std::move(sink); }
    void setClock(Clock clock) { m_today = std::move(clock); }

    // Looks whether the day has changed: a default print date then moves to
    // the new day. A timer asks every half minute.
    void CheckToday();

    // A short message in the status bar, e.g. how printing went; it stays
    // until the next one or until another sheet is loaded.
    void ShowStatusMessage(const QString& text);

    // The components, reachable for tests.
    SheetView* Image1;
    QLabel* FileStatus;
    QLabel* MessageStatus; // what the last command has to say, see ShowStatusMessage
    QLabel* DateStatus;
    QLabel* CountStatus;
    QLabel* CalibrationStatus;          // whether the printer chosen last prints calibrated
    QFileDialog* OpenDialog1 = nullptr; // see OpenDialog()
    QAction* mPrint;
    QAction* N1;
    QAction* mOpen;
    QAction* mOption;
    QAction* mEdit;
    QAction* mCalibrate;
    QAction* mPrintCount;
    QAction* mClose;                                 // Ctrl+Q only, not in the menu bar
    CalibrationDialog* CalibrationDialog1 = nullptr; // while 位置調整 is open

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void createMenu();
    QWidget* createStatusBar();
    void updateStatus();
    void updateCalibrationStatus();
    void restoreWindow(const QByteArray& settings);
    void saveSettings();
    void mPrintClick();
    void mOpenClick();
    void mOptionClick();
    void mEditClick();
    void mCalibrateClick();
    void mPrintCountClick();
    // Shows the print dialog; copies are offered only where they make sense.
    // True when the user chose to print.
    bool choosePrinter(bool offerCopies);
    // The questions printing asks about the date; true to go on.
    bool confirmDate(const TLabelDefinition& definition);
    // Prints on the printer of the print dialog and says in the status bar
    // how it went; calibration replaces the printer's stored one.
    void printDocument(
        SheetDocument document, const std::optional<Calibration>& calibration = std::nullopt);
    // Says why in a box when printing would send only blank pages.
    bool refuseNothingToPrint(const TLabelPaper& paper);
    // Runs a command; an error it raises is shown in a box and the program goes on.
    void runReportingErrors(const std::function<void()>& command);

    QString m_settingsPath;
    TPrintOptions m_options;
    TDialog1* m_dialog = nullptr;
    TLabelDefinition m_currentDefinition;
    QString m_currentPath; // of the definition loaded last; empty before
    QString m_failedPath;  // of a load that failed since then, offered to the editor
    MessageSink m_showMessage;
    QuestionSink m_askQuestion;
    QuestionSink m_askYesNo;
    bool m_dateIgnored = false;     // the loaded file's [Date] was there but invalid
    QPointer<QTimer> m_followedJob; // the last job sent, while it is queued
    Clock m_today;
    QDate m_lastToday;
    QTimer* m_dayTimer;
    QString m_openFolder; // where the Open command starts; kept between runs
    QString m_namedFile;  // the definition the user named last, offered by Open
    std::unique_ptr<QPrinter> m_printer;
    QPrintDialog* m_printDialog = nullptr;
};

} // namespace labelon

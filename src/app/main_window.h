// The main window: the sheet preview, the menu commands Print, Open,
// Options and 位置調整 (calibration), a definition file dropped from the
// file manager, and its size remembered between runs.
#pragma once

#include "definition/label_definition.h"
#include "definition/message.h"
#include "print/sheet_document.h"

#include <QMainWindow>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QFileDialog;
class QLabel;
class QPrintDialog;
class QPrinter;
class QScrollArea;

namespace labelon {

class CalibrationDialog;
class TDialog1;

// Shows one message to the user; tests put their own in its place.
using MessageSink = std::function<void(const Message&)>;
// Asks an OK / Cancel question; true for OK.
using QuestionSink = std::function<bool(const Message&)>;

// A modal box with the message's caption, icon and one OK button.
void ShowMessageBox(QWidget* parent, const Message& message);
// A modal box with OK (the default) and Cancel.
bool AskOkCancel(QWidget* parent, const Message& question);

class TForm1 : public QMainWindow {
    Q_OBJECT

public:
    // settingsPath: the window settings file, read here and written on close.
    explicit TForm1(const QString& settingsPath, QWidget* parent = nullptr);
    ~TForm1() override;

    // Loads a definition file, showing what the load has to say. On success
    // the options dialog, the preview and the current definition change
    // together; on failure none of them does. A decoding error is thrown.
    void LoadDefinitionFile(const QString& path);

    // Redraws the preview from the definition with the dialog's date and selection.
    void DrawPreview(const TLabelDefinition& definition);

    // Prints on the printer chosen last in the print dialog, asking first
    // when several copies would leave labels out.
    void PrintLabels(const TLabelDefinition& definition, int copies);
    // The printer of the print dialog, made on first use and kept.
    QPrinter& Printer();
    // The file dialog of the Open command, made on first use and kept, so
    // that it opens where it was left.
    QFileDialog& OpenDialog();

    const TLabelDefinition& CurrentDefinition() const { return m_currentDefinition; }
    TDialog1* Dialog1() const { return m_dialog; }
    void setMessageSink(MessageSink sink) { m_showMessage = std::move(sink); }
    void setQuestionSink(QuestionSink sink) { m_askQuestion = std::move(sink); }

    // The components, reachable for tests.
    QScrollArea* scrollArea;
    QLabel* Image1;
    QFileDialog* OpenDialog1 = nullptr; // see OpenDialog()
    QAction* mPrint;
    QAction* N1;
    QAction* mOpen;
    QAction* mOption;
    QAction* mCalibrate;
    CalibrationDialog* CalibrationDialog1 = nullptr; // while 位置調整 is open

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void createMenu();
    void restoreSize();
    void mPrintClick();
    void mOpenClick();
    void mOptionClick();
    void mCalibrateClick();
    // Prints on the printer of the print dialog and says in the status bar
    // how it went; calibration replaces the printer's stored one.
    void printDocument(
        SheetDocument document, const std::optional<Calibration>& calibration = std::nullopt);
    // Runs a command; an error it raises is shown in a box and the program goes on.
    void runReportingErrors(const std::function<void()>& command);

    QString m_settingsPath;
    TDialog1* m_dialog;
    TLabelDefinition m_currentDefinition;
    MessageSink m_showMessage;
    QuestionSink m_askQuestion;
    std::unique_ptr<QPrinter> m_printer;
    QPrintDialog* m_printDialog = nullptr;
};

// The application's caption, also the title of its error boxes.
QString ApplicationCaption();

} // namespace labelon

// The main window: the sheet preview, the menu commands Print, Open,
// Options (with Ctrl+P, Ctrl+O and Ctrl+Q to close) and 位置調整
// (calibration), a definition file dropped from the file manager, and its
// place and size remembered between runs.
#pragma once

#include "definition/label_definition.h"
#include "definition/message.h"
#include "print/sheet_document.h"
#include "render/label_layout.h"

#include <QDate>
#include <QMainWindow>
#include <QPixmap>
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
// Draws the preview picture; tests put one in its place that fails.
using PreviewRenderer
    = std::function<QImage(const TLabelDefinition&, QDate, const LabelSelection&)>;

// A modal box with the message's caption, icon and one OK button; details,
// when given, are shown on request below the text.
void ShowMessageBox(QWidget* parent, const Message& message, const QString& details = {});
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
    // together; on failure (a picture that cannot be drawn included) none of
    // them does. A decoding error is thrown. A file the user named (not the
    // default one) also becomes where the Open command starts.
    void LoadDefinitionFile(const QString& path, bool namedByUser = true);

    // Redraws the preview from the definition with the dialog's date and
    // selection. False, with the reason shown, when the picture cannot be
    // drawn; the previous picture then stays.
    bool DrawPreview(const TLabelDefinition& definition);

    // Prints on the printer chosen last in the print dialog, asking first
    // when several copies would leave labels out.
    void PrintLabels(const TLabelDefinition& definition, int copies);
    // The printer of the print dialog, made on first use and kept.
    QPrinter& Printer();
    // The file dialog of the Open command, made on first use and kept, so
    // that it opens where it was left.
    QFileDialog& OpenDialog();

    const TLabelDefinition& CurrentDefinition() const { return m_currentDefinition; }
    const QString& CurrentPath() const { return m_currentPath; }
    TDialog1* Dialog1() const { return m_dialog; }
    void setMessageSink(MessageSink sink) { m_showMessage = std::move(sink); }
    // While a message is being shown: what the user can read to mend the file.
    const QString& MessageDetails() const { return m_messageDetails; }
    void setQuestionSink(QuestionSink sink) { m_askQuestion = std::move(sink); }
    void setPreviewRenderer(PreviewRenderer render) { m_renderPreview = std::move(render); }

    // The components, reachable for tests.
    QScrollArea* scrollArea;
    QLabel* Image1;
    QFileDialog* OpenDialog1 = nullptr; // see OpenDialog()
    QAction* mPrint;
    QAction* N1;
    QAction* mOpen;
    QAction* mOption;
    QAction* mEdit;
    QAction* mCalibrate;
    QAction* mClose;                                 // Ctrl+Q only, not in the menu bar
    CalibrationDialog* CalibrationDialog1 = nullptr; // while 位置調整 is open

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void createMenu();
    void restoreWindow(const QByteArray& settings);
    void saveSettings();
    std::optional<QPixmap> previewPicture(
        const TLabelDefinition& definition, QDate printDate, const LabelSelection& isSelected);
    void showPicture(const QPixmap& picture);
    void mPrintClick();
    void mOpenClick();
    void mOptionClick();
    void mEditClick();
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
    QString m_currentPath; // of the definition loaded last; empty before
    MessageSink m_showMessage;
    QString m_messageDetails;
    QuestionSink m_askQuestion;
    PreviewRenderer m_renderPreview;
    QString m_openFolder; // where the Open command starts; kept between runs
    QString m_namedFile;  // the definition the user named last, offered by Open
    std::unique_ptr<QPrinter> m_printer;
    QPrintDialog* m_printDialog = nullptr;
};

// The application's caption, also the title of its error boxes.
QString ApplicationCaption();

} // namespace labelon

#include "app/main_window.h"

#include "app/calibration_dialog.h"
#include "app/window_printing.h"
#include "app/window_settings.h"
#include "definition/definition_loader.h"
#include "options/options_dialog.h"
#include "print/calibration_store.h"
#include "render/sheet_preview.h"
#include "render/sheet_printer.h"

#include <QAction>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPixmap>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QStatusBar>
#include <exception>

namespace labelon {
namespace {

constexpr QSize kDesignedSize(651, 358);
constexpr QSize kEmptyPreviewSize(105, 105);

QMessageBox::Icon BoxIcon(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Error:
        return QMessageBox::Critical;
    case MessageIcon::Warning:
        return QMessageBox::Warning;
    case MessageIcon::Question:
        return QMessageBox::Question;
    case MessageIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

QString DroppedPath(const QUrl& url)
{
    return url.isLocalFile() ? url.toLocalFile() : url.toString();
}

} // namespace

QString ApplicationCaption()
{
    return QStringLiteral("ラベロン");
}

void ShowMessageBox(QWidget* parent, const Message& message)
{
    // A plain message has no caption of its own; it carries the program's.
    const QString title = message.caption.isEmpty() ? ApplicationCaption() : message.caption;
    QMessageBox box(BoxIcon(message.icon), title, message.text, QMessageBox::Ok, parent);
    box.exec();
}

bool AskOkCancel(QWidget* parent, const Message& question)
{
    QMessageBox box(BoxIcon(question.icon), question.caption, question.text,
        QMessageBox::Ok | QMessageBox::Cancel, parent);
    box.setDefaultButton(QMessageBox::Ok);
    return box.exec() == QMessageBox::Ok;
}

TForm1::TForm1(const QString& settingsPath, QWidget* parent)
    : QMainWindow(parent)
    , m_settingsPath(settingsPath)
    , m_showMessage([this](const Message& message) { ShowMessageBox(this, message); })
    , m_askQuestion([this](const Message& question) { return AskOkCancel(this, question); })
{
    setWindowTitle(ApplicationCaption());
    resize(kDesignedSize);

    Image1 = new QLabel;
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Image1->resize(kEmptyPreviewSize);
    scrollArea = new QScrollArea;
    scrollArea->setWidget(Image1);
    scrollArea->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    scrollArea->setFrameShape(QFrame::NoFrame);
    setCentralWidget(scrollArea);

    createMenu();
    m_dialog = new TDialog1(this);
    restoreSize();
    setAcceptDrops(true);
}

void TForm1::createMenu()
{
    mPrint = menuBar()->addAction(QStringLiteral("印刷"), this, &TForm1::mPrintClick);
    N1 = menuBar()->addAction(QStringLiteral("\u3000"));
    N1->setEnabled(false);
    mOpen = menuBar()->addAction(QStringLiteral("開く"), this, &TForm1::mOpenClick);
    mOption = menuBar()->addAction(QStringLiteral("オプション"), this, &TForm1::mOptionClick);
    mCalibrate = menuBar()->addAction(QStringLiteral("位置調整"), this, &TForm1::mCalibrateClick);
}

void TForm1::restoreSize()
{
    const SavedWindowSize saved = ReadWindowSize(m_settingsPath);
    resize(saved.width.value_or(width()), saved.height.value_or(height()));
}

void TForm1::closeEvent(QCloseEvent* event)
{
    // A minimised window is stored at its normal size, a maximised one at its full size.
    const QSize size = isMinimized() ? normalGeometry().size() : this->size();
    if (!WriteWindowSize(m_settingsPath, size)) {
        m_showMessage(
            {QStringLiteral("ウィンドウの設定を %1 に保存できませんでした").arg(m_settingsPath),
                ApplicationCaption(), MessageIcon::Error});
    }
    event->accept();
}

void TForm1::LoadDefinitionFile(const QString& path)
{
    const LoadResult result = LoadDefinition(path);
    for (const Message& message : result.messages)
        m_showMessage(message);
    if (!result.loaded)
        return;
    m_dialog->ApplyDefinition(*result.definition);
    DrawPreview(*result.definition);
    m_currentDefinition = *result.definition;
}

void TForm1::DrawPreview(const TLabelDefinition& definition)
{
    const QImage picture
        = RenderSheetPreview(definition, m_dialog->PrintDate(), SelectedLabels(*m_dialog));
    Image1->setPixmap(QPixmap::fromImage(picture));
    Image1->resize(picture.size());
}

void TForm1::runReportingErrors(const std::function<void()>& command)
{
    try {
        command();
    } catch (const std::exception& error) {
        m_showMessage({QString::fromUtf8(error.what()), ApplicationCaption(), MessageIcon::Error});
    }
}

TForm1::~TForm1() = default;

QPrinter& TForm1::Printer()
{
    // Made on first use: asking the system for its printers costs start-up time.
    if (!m_printer)
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *m_printer;
}

void TForm1::PrintLabels(const TLabelDefinition& definition, int copies)
{
    const LabelSelection isSelected = SelectedLabels(*m_dialog);
    if (NeedsCopiesConfirmation(definition.paper, copies, isSelected)
        && !m_askQuestion({QStringLiteral("ラベルの個別印刷が指定されてます\n"
                                          "複数枚印刷されますがよろしいですか？"),
            QStringLiteral("印刷確認"), MessageIcon::Question})) {
        return;
    }
    SheetDocument document;
    document.definition = definition;
    document.printDate = m_dialog->PrintDate();
    document.isSelected = isSelected;
    document.copies = copies;
    printDocument(std::move(document));
    Printer().setCopyCount(copies); // the dialog offers the same count next time
}

void TForm1::printDocument(SheetDocument document, const std::optional<Calibration>& calibration)
{
    if (document.title.isEmpty())
        document.title = ApplicationCaption();
    const WindowPrintOutcome outcome
        = PrintFromWindow(this, Printer(), std::move(document), calibration);
    statusBar()->showMessage(outcome.status);
    if (!outcome.problem.isEmpty())
        m_showMessage({outcome.problem, ApplicationCaption(), MessageIcon::Error});
}

void TForm1::mCalibrateClick()
{
    QPrinter& printer = Printer();
    const QString name = printer.printerName();
    if (name.isEmpty()) {
        m_showMessage(
            {QStringLiteral("プリンタがありません"), ApplicationCaption(), MessageIcon::Error});
        return;
    }
    const QString path = CalibrationFilePath();
    const StoredCalibration stored = ReadCalibration(path, name);
    if (!stored.problem.isEmpty()) {
        m_showMessage({stored.problem, ApplicationCaption(), MessageIcon::Error});
        return;
    }
    CalibrationDialog dialog(name, m_currentDefinition.paper,
        printer.pageLayout().fullRect(QPageLayout::Millimeter).size(), stored.calibration, this);
    dialog.setTestPrint([this](const Calibration& calibration) {
        SheetDocument document;
        document.definition = m_currentDefinition;
        document.alignmentSheet = true;
        runReportingErrors([&] { printDocument(document, calibration); });
    });
    CalibrationDialog1 = &dialog;
    const bool accepted = dialog.exec() == QDialog::Accepted;
    CalibrationDialog1 = nullptr;
    if (!accepted)
        return;
    if (const QString problem = StoreCalibration(path, name, dialog.calibration());
        !problem.isEmpty()) {
        m_showMessage({problem, ApplicationCaption(), MessageIcon::Error});
        return;
    }
    statusBar()->showMessage(QStringLiteral("%1 の位置調整を保存しました").arg(name));
}

void TForm1::mPrintClick()
{
    if (!m_printDialog)
        m_printDialog = new QPrintDialog(&Printer(), this);
    if (m_printDialog->exec() != QDialog::Accepted)
        return;
    const int copies = Printer().copyCount();
    runReportingErrors([&] { PrintLabels(m_currentDefinition, copies); });
}

QFileDialog& TForm1::OpenDialog()
{
    // A file dialog costs a quarter of start-up to build; most sessions never open one.
    if (!OpenDialog1) {
        OpenDialog1 = new QFileDialog(this);
        OpenDialog1->setFileMode(QFileDialog::ExistingFile);
        OpenDialog1->setNameFilters(
            {QStringLiteral("テキストファイル (*.txt)"), QStringLiteral("全てのファイル (*)")});
    }
    return *OpenDialog1;
}

void TForm1::mOpenClick()
{
    QFileDialog& dialog = OpenDialog();
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString path = dialog.selectedFiles().first();
    runReportingErrors([&] { LoadDefinitionFile(path); });
}

void TForm1::mOptionClick()
{
    if (m_dialog->Execute())
        runReportingErrors([&] { DrawPreview(m_currentDefinition); });
}

void TForm1::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    event->acceptProposedAction();
    if (urls.size() != 1)
        return; // several files at once: nothing to choose between, nothing loaded
    const QString path = DroppedPath(urls.first());
    runReportingErrors([&] { LoadDefinitionFile(path); });
}

} // namespace labelon

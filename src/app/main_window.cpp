#include "app/main_window.h"

#include "app/sheet_view.h"
#include "app/window_settings.h"
#include "definition/definition_loader.h"
#include "options/options_dialog.h"
#include "render/sheet_preview.h"
#include "render/sheet_printer.h"

#include <QAction>
#include <QBoxLayout>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLocale>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPrintDialog>
#include <QPrinter>
#include <QTimer>
#include <exception>

namespace labelon {
namespace {

constexpr QSize kDesignedSize(651, 358);
constexpr int kDayCheckMilliseconds = 30 * 1000;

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
    , m_today([] { return QDate::currentDate(); })
{
    setWindowTitle(ApplicationCaption());
    resize(kDesignedSize);

    Image1 = new SheetView(m_options);
    Image1->setObjectName(QStringLiteral("Image1"));
    connect(Image1, &SheetView::selectionChanged, this, &TForm1::updateStatus);
    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Image1, 1);
    layout->addWidget(createStatusBar());
    setCentralWidget(central);

    createMenu();
    restoreSize();
    setAcceptDrops(true);

    m_dayTimer = new QTimer(this);
    m_dayTimer->setInterval(kDayCheckMilliseconds);
    connect(m_dayTimer, &QTimer::timeout, this, &TForm1::CheckToday);
    m_dayTimer->start();
}

TDialog1* TForm1::Dialog1()
{
    if (!m_dialog)
        m_dialog = new TDialog1(m_options, this);
    return m_dialog;
}

// A strip of labels rather than a QStatusBar: its size grip loads the
// cursor theme, a sixth of the time to the first paint, and desktops
// resize windows at their edges anyway.
QWidget* TForm1::createStatusBar()
{
    auto* bar = new QFrame;
    bar->setObjectName(QStringLiteral("StatusBar1"));
    bar->setFrameShape(QFrame::NoFrame);
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(6, 2, 6, 2);
    layout->setSpacing(16);
    FileStatus = new QLabel;
    DateStatus = new QLabel;
    CountStatus = new QLabel;
    MessageStatus = new QLabel;
    for (QLabel* shrinking : {FileStatus, MessageStatus})
        shrinking->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    layout->addWidget(FileStatus, 1);
    layout->addWidget(MessageStatus, 1);
    layout->addWidget(DateStatus);
    layout->addWidget(CountStatus);
    return bar;
}

void TForm1::updateStatus()
{
    if (m_currentFile.isEmpty())
        return;
    FileStatus->setText(QFileInfo(m_currentFile).fileName());
    FileStatus->setToolTip(m_currentFile);
    // A sheet without a date item prints no date.
    DateStatus->setText(m_options.dateItemValid
            ? QStringLiteral("印刷日 ") + DateWithOffset(m_options.printDate, m_today())
            : QStringLiteral("日付なし"));
    const QLocale locale(QLocale::Japanese);
    CountStatus->setText(QStringLiteral("印刷するラベル %1 / %2")
                             .arg(locale.toString(m_options.selection.SelectedCount()),
                                 locale.toString(m_options.selection.LabelCount())));
}

void TForm1::ShowStatusMessage(const QString& text)
{
    MessageStatus->setText(text);
}

void TForm1::CheckToday()
{
    const QDate today = m_today();
    if (today == m_lastToday)
        return;
    // While the dialog is open its controls hold the date; it is looked at again after it closes.
    if (m_dialog && m_dialog->isVisible())
        return;
    m_lastToday = today;
    if (m_currentDefinition.paper.valid && FollowToday(m_options, today)) {
        if (m_dialog)
            m_dialog->ShowOptions();
        Image1->Redraw();
    }
    updateStatus();
}

void TForm1::createMenu()
{
    mPrint = menuBar()->addAction(QStringLiteral("印刷"), this, &TForm1::mPrintClick);
    N1 = menuBar()->addAction(QStringLiteral("\u3000"));
    N1->setEnabled(false);
    mOpen = menuBar()->addAction(QStringLiteral("開く"), this, &TForm1::mOpenClick);
    mOption = menuBar()->addAction(QStringLiteral("オプション"), this, &TForm1::mOptionClick);
}

void TForm1::restoreSize()
{
    const SavedWindowSize saved = ReadWindowSize(m_settingsPath);
    resize(saved.width.value_or(width()), saved.height.value_or(height()));
    if (const std::optional<double> zoom = ReadZoom(m_settingsPath))
        Image1->ChooseZoom(*zoom);
}

void TForm1::closeEvent(QCloseEvent* event)
{
    // A minimised window is stored at its normal size, a maximised one at its full size.
    const QSize size = isMinimized() ? normalGeometry().size() : this->size();
    if (!WriteWindowSize(m_settingsPath, size) || !WriteZoom(m_settingsPath, Image1->zoom())) {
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
    m_lastToday = m_today();
    ApplyDefinition(m_options, *result.definition, m_lastToday);
    if (m_dialog)
        m_dialog->ShowOptions();
    m_currentFile = path;
    ShowStatusMessage(QString());
    DrawPreview(*result.definition);
    m_currentDefinition = *result.definition;
}

void TForm1::DrawPreview(const TLabelDefinition& definition)
{
    Image1->ShowSheet(definition);
    updateStatus();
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
    if (NeedsCopiesConfirmation(definition.paper, copies, m_options.selection)
        && !m_askQuestion({QStringLiteral("ラベルの個別印刷が指定されてます\n"
                                          "複数枚印刷されますがよろしいですか？"),
            QStringLiteral("印刷確認"), MessageIcon::Question})) {
        return;
    }
    QPrinter& printer = Printer();
    const QString problem
        = PrintOnPrinter(printer, definition, copies, m_options.printDate, m_options.selection);
    printer.setCopyCount(copies); // the dialog offers the same count next time
    if (!problem.isEmpty())
        m_showMessage({problem, ApplicationCaption(), MessageIcon::Error});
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
    if (Dialog1()->Execute())
        runReportingErrors([&] { DrawPreview(m_currentDefinition); });
    CheckToday(); // the day may have changed while the dialog was open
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

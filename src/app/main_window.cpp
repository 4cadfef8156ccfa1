#include "app/main_window.h"

#include "app/error_reporting.h"
#include "app/japanese.h"
#include "app/label_count_dialog.h"
#include "app/message_box.h"
#include "app/sheet_view.h"
#include "app/window_calibration.h"
#include "app/window_printing.h"
#include "app/window_settings.h"
#include "definition/date_items.h"
#include "definition/definition_diagnostics.h"
#include "definition/definition_format.h"
#include "definition/definition_loader.h"
#include "definition/print_date.h"
#include "definition/text_file.h"
#include "editor/definition_editor.h"
#include "options/options_dialog.h"
#include "render/counted_labels.h"
#include "render/sheet_preview.h"
#include "render/sheet_printer.h"
#include "render/wide_text_problems.h"
#include "settings/profile_file.h"

#include <QAbstractButton>
#include <QAction>
#include <QBoxLayout>
#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLocale>
#include <QMenuBar>
#include <QMimeData>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QSpinBox>
#include <QTimer>

namespace labelon {
namespace {

constexpr QSize kDesignedSize(651, 358);
constexpr int kDayCheckMilliseconds = 30 * 1000;

QString DroppedPath(const QUrl& url)
{
    return url.isLocalFile() ? url.toLocalFile() : url.toString();
}

// The screens' available areas, the primary screen's first.
QList<QRect> AvailableAreas()
{
    QList<QRect> areas;
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (primary)
        areas.append(primary->availableGeometry());
    for (const QScreen* screen : QGuiApplication::screens()) {
        if (screen != primary)
            areas.append(screen->availableGeometry());
    }
    return areas;
}

// The title names the sheet as desktop programs name their document.
QString TitleFor(const QString& definitionPath)
{
    return QStringLiteral("%1 — %2").arg(
        QFileInfo(definitionPath).fileName(), ApplicationCaption());
}

// Every page is printed, one sheet per copy: the dialog offers no page
// ranges, selection or collation that printing would ignore. Qt 6.4 still
// offers its "pages from ... to" choice with page ranges switched off (and
// shows its group again on every show), so the whole group, odd and even
// pages included, is switched off.
void OfferOnlyWhatPrintingDoes(QPrintDialog& dialog)
{
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
    if (QWidget* pages = dialog.findChild<QWidget*>(QStringLiteral("gbPrintRange")))
        pages->setEnabled(false);
}

// Qt's own print dialog on Linux folds the copies away below its options
// button; unfolded once, it stays open for the dialog's life. (The button
// is the only one of the reset role, whatever its translated text.)
void UnfoldOptions(QPrintDialog& dialog)
{
    for (QDialogButtonBox* buttons : dialog.findChildren<QDialogButtonBox*>()) {
        for (QAbstractButton* button : buttons->buttons()) {
            if (buttons->buttonRole(button) == QDialogButtonBox::ResetRole)
                button->click();
        }
    }
}

} // namespace

TForm1::TForm1(const QString& settingsPath, QWidget* parent)
    : QMainWindow(parent)
    , m_settingsPath(settingsPath)
    , m_showMessage([this](const Message& message) { ShowMessageBox(this, message); })
    , m_askQuestion([this](const Message& question) { return AskOkCancel(this, question); })
    , m_askYesNo([this](const Message& question) { return AskYesNo(this, question); })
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
    restoreWindow(ReadProfileFile(m_settingsPath));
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

namespace {

// What the date items print, after the print date, when that says more than
// the print date itself: a format of its own, or more than one date.
QString DateTextsStatus(const TLabelDefinition& definition, QDate printDate)
{
    const std::vector<DatedItem> items = DatedItems(definition, printDate);
    if (items.empty() || (items.size() == 1 && items.front().item->format.isEmpty()))
        return {};
    QStringList texts;
    for (const DatedItem& item : items)
        texts.append(item.text);
    return QStringLiteral("：") + texts.join(QStringLiteral(" / "));
}

} // namespace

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
    CalibrationStatus = new QLabel;
    MessageStatus = new QLabel;
    for (QLabel* shrinking : {FileStatus, MessageStatus})
        shrinking->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    layout->addWidget(FileStatus, 1);
    layout->addWidget(MessageStatus, 1);
    layout->addWidget(DateStatus);
    layout->addWidget(CountStatus);
    layout->addWidget(CalibrationStatus);
    return bar;
}

void TForm1::updateStatus()
{
    if (m_currentPath.isEmpty())
        return;
    FileStatus->setText(QFileInfo(m_currentPath).fileName());
    FileStatus->setToolTip(m_currentPath);
    // A sheet without a date item prints no date.
    DateStatus->setText(m_options.dateItemValid
            ? QStringLiteral("印刷日 ") + DateWithOffset(m_options.printDate, m_today())
                + DateTextsStatus(m_currentDefinition, m_options.printDate)
            : QStringLiteral("日付なし"));
    const QLocale locale(QLocale::Japanese);
    CountStatus->setText(QStringLiteral("印刷するラベル %1 / %2")
                             .arg(locale.toString(m_options.selection.SelectedCount()),
                                 locale.toString(m_options.selection.LabelCount())));
}

// Only once a printer has been chosen: asking for the default one costs start-up time.
void TForm1::updateCalibrationStatus()
{
    CalibrationStatus->setText(
        m_printer ? CalibrationInUseText(m_printer->printerName()) : QString());
}

void TForm1::ShowStatusMessage(const QString& text)
{
    MessageStatus->setText(text);
    MessageStatus->setToolTip(text); // the strip cuts a long one, such as how a job ended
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
    mEdit = menuBar()->addAction(QStringLiteral("編集"), this, &TForm1::mEditClick);
    mCalibrate = menuBar()->addAction(QStringLiteral("位置調整"), this, &TForm1::mCalibrateClick);
    mPrintCount = menuBar()->addAction(
        QStringLiteral("枚数を指定して印刷…"), this, &TForm1::mPrintCountClick);
    // The menu texts stay as they are; the keys work from anywhere in the window.
    mPrint->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    mOpen->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    mClose = new QAction(this);
    mClose->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    connect(mClose, &QAction::triggered, this, &QWidget::close);
    addAction(mClose);
}

void TForm1::restoreWindow(const QByteArray& settings)
{
    const SavedWindow saved = ReadSavedWindow(settings);
    const RestoredWindow restored = RestoredGeometry(saved, size(), AvailableAreas());
    if (restored.position)
        setGeometry(QRect(*restored.position, restored.size));
    else
        resize(restored.size);
    if (saved.maximized)
        setWindowState(windowState() | Qt::WindowMaximized);
    const QString folder
        = ProfileString(settings, kMainFormSection, kOpenFolderKey).value_or(QString());
    if (!folder.isEmpty() && QFileInfo(folder).isDir())
        m_openFolder = folder;
    if (const std::optional<double> zoom = ReadZoom(settings))
        Image1->ChooseZoom(*zoom);
}

void TForm1::saveSettings()
{
    // The normal geometry: a maximised or minimised window comes back to it.
    std::vector<ProfileEntry> entries = WindowEntries(normalGeometry(), isMaximized());
    entries.push_back(ZoomEntry(Image1->zoom()));
    // A folder whose name has a line break cannot be kept in the file; the rest still is.
    const bool keepsFolder
        = !m_openFolder.isEmpty() && !m_openFolder.contains(u'\n') && !m_openFolder.contains(u'\r');
    if (keepsFolder)
        entries.push_back({kMainFormSection, kOpenFolderKey, m_openFolder});
    const QString problem = WriteProfileEntries(m_settingsPath, entries);
    if (!problem.isEmpty()) {
        m_showMessage({QStringLiteral("ウィンドウの設定を %1 に保存できませんでした。\n%2")
                           .arg(m_settingsPath, problem),
            ApplicationCaption(), MessageIcon::Error});
    }
}

void TForm1::closeEvent(QCloseEvent* event)
{
    delete m_followedJob; // nobody is left to read how it went
    saveSettings();
    event->accept();
}

void TForm1::LoadDefinitionFile(const QString& path, bool namedByUser)
{
    m_failedPath = QFileInfo(path).absoluteFilePath(); // until it loads
    LoadResult result = LoadDefinition(path);
    // The problems are read only in the boxes' details.
    if (result.loaded && !result.messages.empty())
        AddWideTextProblems(result, DefaultPrintDate(result.definition->date, m_today()));
    // Every box of a load carries the problems of the file, what the user can read to mend it.
    const QString details = ProblemsText(result.problems);
    for (Message message : result.messages) {
        message.details = details;
        m_showMessage(message);
    }
    if (!result.loaded)
        return;
    const TLabelDefinition& definition = *result.definition;
    m_dateIgnored = result.ignoredSections.contains(LabelonFormat().date.name);
    m_lastToday = m_today();
    ApplyDefinition(m_options, definition, m_lastToday);
    if (m_dialog)
        m_dialog->ShowOptions();
    m_currentPath = QFileInfo(path).absoluteFilePath();
    m_failedPath.clear();
    ShowStatusMessage(QString());
    m_currentDefinition = definition; // the status strip shows its dates' texts
    DrawPreview(definition);
    setWindowTitle(TitleFor(path));
    setWindowFilePath(QFileInfo(path).absoluteFilePath());
    if (namedByUser) {
        m_namedFile = QFileInfo(path).absoluteFilePath();
        m_openFolder = QFileInfo(path).absolutePath();
        if (OpenDialog1)
            OpenDialog1->selectFile(m_namedFile);
    }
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
    } catch (const DecodeError& error) {
        m_showMessage({error.message(), ApplicationCaption(), MessageIcon::Error,
            ProblemsText({DecodeProblem(error)})});
    } catch (...) {
        m_showMessage({CurrentExceptionText(), ApplicationCaption(), MessageIcon::Error});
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

bool TForm1::refuseNothingToPrint(const TLabelPaper& paper)
{
    const QString reason = NothingToPrintMessage(paper, m_options.selection);
    if (reason.isEmpty())
        return false;
    ShowStatusMessage(QStringLiteral("印刷できませんでした"));
    m_showMessage({reason, ApplicationCaption(), MessageIcon::Error});
    return true;
}

bool TForm1::confirmDate(const TLabelDefinition& definition)
{
    if (m_dateIgnored && !definition.date.valid && !m_askYesNo(IgnoredDateQuestion()))
        return false;
    return !definition.date.valid || m_options.printDate >= m_today()
        || m_askYesNo(PastDateQuestion(m_options.printDate));
}

void TForm1::PrintLabels(const TLabelDefinition& definition, int copies)
{
    if (refuseNothingToPrint(definition.paper))
        return;
    if (!confirmDate(definition))
        return;
    if (NeedsCopiesConfirmation(definition.paper, copies, m_options.selection)
        && !m_askQuestion({QStringLiteral("ラベルの個別印刷が指定されてます\n"
                                          "複数枚印刷されますがよろしいですか？"),
            QStringLiteral("印刷確認"), MessageIcon::Question})) {
        return;
    }
    SheetDocument document;
    document.definition = definition;
    document.printDate = m_options.printDate;
    document.isSelected = [selection = m_options.selection](
                              int column, int row) { return selection.IsSelected(column, row); };
    document.copies = copies;
    printDocument(std::move(document));
    Printer().setCopyCount(copies); // the dialog offers the same count next time
}

void TForm1::PrintLabelCount(const TLabelDefinition& definition, int count)
{
    if (refuseNothingToPrint(definition.paper) || !confirmDate(definition))
        return;
    SheetDocument document;
    document.definition = definition;
    document.printDate = m_options.printDate;
    PrintCountedSheets(document, SheetsForCount(m_options.selection, count));
    printDocument(std::move(document));
}

void TForm1::printDocument(SheetDocument document, const std::optional<Calibration>& calibration)
{
    if (document.title.isEmpty())
        document.title = windowTitle(); // names the loaded file
    const WindowPrintOutcome outcome
        = PrintFromWindow(this, Printer(), std::move(document), calibration);
    ShowStatusMessage(outcome.status);
    // The status bar follows the newest job only.
    delete m_followedJob;
    if (outcome.job.id != 0) {
        m_followedJob = FollowJob(
            this, outcome.job, [this](const QString& status) { ShowStatusMessage(status); });
    }
    if (!outcome.problem.isEmpty())
        m_showMessage({outcome.problem, ApplicationCaption(), MessageIcon::Error});
}

void TForm1::mCalibrateClick()
{
    const WindowCalibrationOutcome outcome = CalibrateFromWindow(
        this, Printer(), m_currentDefinition.paper,
        [this](const Calibration& calibration) {
            SheetDocument document;
            document.definition = m_currentDefinition;
            document.alignmentSheet = true;
            runReportingErrors([&] { printDocument(document, calibration); });
        },
        CalibrationDialog1);
    updateCalibrationStatus();
    if (!outcome.status.isEmpty())
        ShowStatusMessage(outcome.status);
    if (!outcome.problem.isEmpty())
        m_showMessage({outcome.problem, ApplicationCaption(), MessageIcon::Error});
}

bool TForm1::choosePrinter(bool offerCopies)
{
    if (!m_printDialog) {
        m_printDialog = new QPrintDialog(&Printer(), this);
        OfferOnlyWhatPrintingDoes(*m_printDialog);
        UnfoldOptions(*m_printDialog);
    }
    // A number of labels is printed once: copies would print over the same first sheet again.
    const int copiesBefore = Printer().copyCount();
    if (!offerCopies)
        Printer().setCopyCount(1);
    // The dialog's own field keeps what it showed last, which may be the count's single copy.
    QSpinBox* copies = m_printDialog->findChild<QSpinBox*>(QStringLiteral("copies"));
    if (copies) {
        copies->setValue(Printer().copyCount());
        copies->setEnabled(offerCopies);
    }
    // A sheet with a unit prints at its own size whatever the dialog ends on
    // (Qt's page settings of a CUPS queue start on the queue's default size
    // when opened), so the size it is given is put back for sheets without one.
    const std::optional<QPageSize> printersSize
        = ShowPaperSize(Printer(), m_currentDefinition.paper);
    m_printDialog->setWindowTitle(PrintDialogCaption(m_currentDefinition.paper));
    const bool accepted = m_printDialog->exec() == QDialog::Accepted;
    if (printersSize)
        Printer().setPageSize(*printersSize);
    if (copies)
        copies->setEnabled(true);
    if (!offerCopies)
        Printer().setCopyCount(copiesBefore); // 印刷 offers its own count again
    if (accepted)
        updateCalibrationStatus();
    return accepted;
}

void TForm1::mPrintClick()
{
    // Nothing to print: say so before the user has chosen a printer.
    if (refuseNothingToPrint(m_currentDefinition.paper))
        return;
    if (!choosePrinter(true))
        return;
    const int copies = Printer().copyCount();
    runReportingErrors([&] { PrintLabels(m_currentDefinition, copies); });
}

void TForm1::mPrintCountClick()
{
    if (refuseNothingToPrint(m_currentDefinition.paper))
        return;
    const std::optional<int> count = AskLabelCount(this, m_options.selection);
    if (!count || !choosePrinter(false))
        return;
    runReportingErrors([&] { PrintLabelCount(m_currentDefinition, *count); });
}

QFileDialog& TForm1::OpenDialog()
{
    // A file dialog costs a quarter of start-up to build; most sessions never open one.
    if (!OpenDialog1) {
        OpenDialog1 = new QFileDialog(this);
        OpenDialog1->setFileMode(QFileDialog::ExistingFile);
        ShowFileDetailsInJapanese(*OpenDialog1);
        OpenDialog1->setNameFilters(
            {QStringLiteral("テキストファイル (*.txt)"), QStringLiteral("全てのファイル (*)")});
        // Where the user's sheets are: the one named last, else the folder of
        // the last run, else the default sheet's.
        if (!m_namedFile.isEmpty())
            OpenDialog1->selectFile(m_namedFile);
        else if (!m_openFolder.isEmpty())
            OpenDialog1->setDirectory(m_openFolder);
        else if (!windowFilePath().isEmpty())
            OpenDialog1->setDirectory(QFileInfo(windowFilePath()).absolutePath());
    }
    return *OpenDialog1;
}

void TForm1::mOpenClick()
{
    QFileDialog& dialog = OpenDialog();
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString path = dialog.selectedFiles().first();
    m_openFolder = dialog.directory().absolutePath();
    runReportingErrors([&] { LoadDefinitionFile(path); });
}

void TForm1::mOptionClick()
{
    if (Dialog1()->Execute())
        runReportingErrors([&] { DrawPreview(m_currentDefinition); });
    CheckToday(); // the day may have changed while the dialog was open
}

void TForm1::mEditClick()
{
    const std::optional<QString> path = ChooseFileToEdit(this, m_failedPath, m_currentPath);
    if (!path)
        return;
    // After saving, the window loads the file just as Open would.
    if (const auto saved = EditDefinition(this, *path))
        runReportingErrors([&] { LoadDefinitionFile(*saved); });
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

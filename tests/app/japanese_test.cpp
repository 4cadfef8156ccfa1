/*
 * Checks that dates, the calendar, Qt's own dialog words and the file dialog's columns come out in
 * Japanese whatever locale the process started with. Each test first calls UseJapanese on the
 * running application, which changes state shared by the whole process, and then builds its
 * dialog. The file dialog tests turn the platform's dialog off, because the proxy model and the
 * tree view they read belong to Qt's own dialog.
 */
#include "app/japanese.h"

#include "options/options_dialog.h"
#include "qt_print.h"

#include <QAbstractProxyModel>
#include <QCalendarWidget>
#include <QCoreApplication>
#include <QDateEdit>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLocale>
#include <QMimeDatabase>
#include <QTemporaryDir>
#include <QTreeView>
#include <gtest/gtest.h>

namespace labelon {
namespace {

// Whatever the system's locale (the tests run under LANG=C too).
TEST(Japanese, DatesCalendarAndQtsOwnWords)
{
    UseJapanese(*QCoreApplication::instance());
    EXPECT_EQ(QLocale().language(), QLocale::Japanese);

    // Built after UseJapanese, since a widget takes up the default locale when it is created.
    TDialog1 dialog;
    QCalendarWidget* calendar = dialog.DateTimePicker1->calendarWidget();
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(calendar->locale().language(), QLocale::Japanese);
    EXPECT_EQ(calendar->firstDayOfWeek(), Qt::Sunday);

    struct Word {
        const char* context;
        const char* english;
        // Qt's disambiguation text. An entry filed with one is looked up by it, so it has to match
        // word for word; null where the entry has none.
        const char* comment = nullptr;
    };
    // Words that Qt's own translation leaves in English in the file and print dialogs.
    const Word words[] = {
        {"QAbstractFileIconProvider", "Folder", "All other platforms"},
        {"QPrintSettingsOutput", "Pages"},
        {"QPrintSettingsOutput", "Double Sided Printing"},
    };
    for (const Word& word : words) {
        SCOPED_TRACE(word.english);
        // translate() hands back the English text when it finds no entry, so a difference proves
        // that a translation is installed. An entry with a blank translation would differ too,
        // hence the second check.
        const QString translated
            = QCoreApplication::translate(word.context, word.english, word.comment);
        EXPECT_NE(translated, QString::fromLatin1(word.english));
        EXPECT_FALSE(translated.isEmpty());
    }
}

TEST(Japanese, FileDialogSizesAndDates)
{
    UseJapanese(*QCoreApplication::instance());
    QTemporaryDir folder;
    QFile file(folder.filePath(QStringLiteral("sheet.txt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(617, 'x'));
    file.close();
    const QDateTime modified(QDate(2026, 12, 15), QTime(21, 58));
    // ReadWrite, as WriteOnly alone would truncate the file and lose its 617 bytes. The time is
    // set after the last write, which would otherwise move it to now.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(modified, QFileDevice::FileModificationTime));
    file.close();

    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    ShowFileDetailsInJapanese(dialog);
    dialog.setDirectory(folder.path());
    QAbstractItemModel* shown = dialog.proxyModel();
    ASSERT_NE(shown, nullptr);
    const auto* files
        = qobject_cast<QFileSystemModel*>(shown->property("sourceModel").value<QObject*>());
    ASSERT_NE(files, nullptr);
    const QModelIndex source = files->index(file.fileName());
    ASSERT_TRUE(source.isValid());
    const auto* proxy = qobject_cast<QAbstractProxyModel*>(shown);
    // The texts are read through the proxy, where the view gets them. Columns 1 and 3 are the size
    // and the modification date of QFileSystemModel.
    const QModelIndex row = proxy->mapFromSource(source);
    EXPECT_EQ(row.siblingAtColumn(1).data().toString(), QStringLiteral("617 バイト"));
    EXPECT_EQ(row.siblingAtColumn(3).data().toString(),
        QLocale(QLocale::Japanese, QLocale::Japan).toString(modified, QLocale::ShortFormat));
    EXPECT_TRUE(row.siblingAtColumn(3).data().toString().startsWith(QStringLiteral("2026/12/15")));
}

TEST(Japanese, FileDialogColumnsReadWhole)
{
    UseJapanese(*QCoreApplication::instance());
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    ShowFileDetailsInJapanese(dialog);
    auto* list = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    ASSERT_NE(list, nullptr);
    const QHeaderView* header = list->header();
    const QFontMetrics metrics(list->font());
    // Beside its text a cell needs its margins, a header its sort arrow.
    constexpr int kMargins = 12;
    const QLocale locale;
    struct Column {
        int number;
        QString longText;
    };
    // Long texts for each column: 1023 * 1024 bytes is just short of a mebibyte, so it is still
    // written in kibibytes, with four digits before the decimals.
    const Column columns[] = {
        {1, locale.formattedDataSize(617)},
        {1, locale.formattedDataSize(1023 * 1024)},
        {2, QMimeDatabase().mimeTypeForName(QStringLiteral("text/plain")).comment()},
        {3, locale.toString(QDateTime(QDate(2026, 12, 28), QTime(23, 58)), QLocale::ShortFormat)},
    };
    int total = 0;
    for (const Column& column : columns) {
        SCOPED_TRACE(column.longText.toStdString());
        const int width = header->sectionSize(column.number);
        EXPECT_GE(width, metrics.horizontalAdvance(column.longText) + kMargins);
        const QString title = header->model()->headerData(column.number, Qt::Horizontal).toString();
        EXPECT_GE(width, metrics.horizontalAdvance(title) + kMargins) << title.toStdString();
    }
    for (int column = 0; column < header->count(); ++column)
        total += header->sectionSize(column);
    EXPECT_GE(dialog.width(), total) << "every column in sight at once";
}

} // namespace
} // namespace labelon

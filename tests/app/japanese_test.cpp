#include "app/japanese.h"

#include "options/options_dialog.h"
#include "qt_print.h"

#include <QCalendarWidget>
#include <QCoreApplication>
#include <QDateEdit>
#include <QLocale>
#include <gtest/gtest.h>

namespace labelon {
namespace {

// Whatever the system's locale (the tests run under LANG=C too).
TEST(Japanese, DatesCalendarAndQtsOwnWords)
{
    UseJapanese(*QCoreApplication::instance());
    EXPECT_EQ(QLocale().language(), QLocale::Japanese);

    TDialog1 dialog;
    QCalendarWidget* calendar = dialog.DateTimePicker1->calendarWidget();
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(calendar->locale().language(), QLocale::Japanese);
    EXPECT_EQ(calendar->firstDayOfWeek(), Qt::Sunday);

    struct Word {
        const char* context;
        const char* english;
    };
    // Words that Qt's own translation leaves in English in the file and print dialogs.
    const Word words[] = {
        {"QAbstractFileIconProvider", "Folder"},
        {"QPrintSettingsOutput", "Pages"},
    };
    for (const Word& word : words) {
        SCOPED_TRACE(word.english);
        const QString translated = QCoreApplication::translate(word.context, word.english);
        EXPECT_NE(translated, QString::fromLatin1(word.english));
        EXPECT_FALSE(translated.isEmpty());
    }
}

} // namespace
} // namespace labelon

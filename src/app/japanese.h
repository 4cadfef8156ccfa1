// The program speaks Japanese whatever the system's locale: dates, the
// calendar's weeks, and the texts of Qt's own dialogs.
#pragma once

class QCoreApplication;
class QFileDialog;

namespace labelon {

// Makes Japan's locale the default for every widget made after it, and
// installs Qt's Japanese translation with the program's own additions for
// the words that Qt's leaves in English. Call once, before the first window.
void UseJapanese(QCoreApplication& app);

// Qt's file dialog writes sizes and dates in the system's locale; this one
// writes them in the program's, in columns wide enough to read them whole.
void ShowFileDetailsInJapanese(QFileDialog& dialog);

} // namespace labelon

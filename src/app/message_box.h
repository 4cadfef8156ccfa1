// The window program's modal boxes: a message with OK, a question with OK
// and Cancel or with Yes and No, and the caption they carry.
#pragma once

#include "definition/message.h"

#include <QString>

class QWidget;

namespace labelon {

// The application's caption, also the title of its error boxes.
QString ApplicationCaption();

// A modal box with the message's caption, icon and one OK button; its
// details, when given, are shown on request below the text. An error box
// shows the first line of its details, the cause, under its text at once.
void ShowMessageBox(QWidget* parent, const Message& message);
// A modal box with OK (the default) and Cancel; true for OK.
bool AskOkCancel(QWidget* parent, const Message& question);
// A modal box with Yes and No (the default); true for Yes.
bool AskYesNo(QWidget* parent, const Message& question);

} // namespace labelon

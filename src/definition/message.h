// A message for the user as data: the window shows it as a modal box, the
// command-line tool prints it. A plain box has an empty caption and no icon.
// Details, when there are any, are what the user can read to mend the cause;
// the window shows them on request below the text.
#pragma once

#include <QString>

namespace labelon {

enum class MessageIcon { None, Error, Warning, Question };

struct Message {
    QString text;
    QString caption;
    MessageIcon icon = MessageIcon::None;
    // Initialised, so that a message written as {text, caption, icon} needs no details.
    QString details = {};

    bool operator==(const Message&) const = default;
};

// "error", "warning", "question" or "none".
const char* MessageIconName(MessageIcon icon);

} // namespace labelon

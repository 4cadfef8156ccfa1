// A message for the user as data: the window shows it as a modal box, the
// command-line tool prints it. A plain box has an empty caption and no icon.
#pragma once

#include <QString>

namespace labelon {

enum class MessageIcon { None, Error, Warning, Question };

struct Message {
    QString text;
    QString caption;
    MessageIcon icon = MessageIcon::None;

    bool operator==(const Message&) const = default;
};

// "error", "warning", "question" or "none".
const char* MessageIconName(MessageIcon icon);

} // namespace labelon

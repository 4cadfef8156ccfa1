/*
 * Maps a message icon to a fixed lower-case word, with "none" for a value outside the listed
 * cases.
 */
#include "definition/message.h"

namespace labelon {

const char* MessageIconName(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Error:
        return "error";
    case MessageIcon::Warning:
        return "warning";
    case MessageIcon::Question:
        return "question";
    case MessageIcon::None:
        break;
    }
    return "none";
}

} // namespace labelon

// The words for what the file functions of platform/ report: the system's
// description of an errno, and what WriteWholeFile did, in English for
// labelon-cli and in Japanese for the window. Each names the file and why.
#pragma once

#include "platform/whole_file.h"

#include <QString>

namespace labelon {

// The system's description of errno error.
QString SystemErrorText(int error);

// "cannot write PATH: REASON", the reason in the system's words where it gave
// one; "PATH already exists; it is left as it is" for CreateNew.
QString WriteFailureInEnglish(const WriteResult& result);

// "PATH に書き込めません: 理由"; the reasons people meet are in our words.
QString WriteFailureInJapanese(const WriteResult& result);
// The reason alone, for a message that names the file itself.
QString WriteReasonInJapanese(const WriteResult& result);

} // namespace labelon

// Files that commands write, whole or not at all.
#pragma once

#include <QString>
#include <functional>

class QIODevice;

namespace labelon::cli {

// Runs write on a QSaveFile for path and keeps the result only when write
// returns no problem: a failure leaves no partial file behind (and an
// existing file as it was). Empty on success, else why it failed.
QString WriteWholeFile(const QString& path, const std::function<QString(QIODevice&)>& write);

} // namespace labelon::cli

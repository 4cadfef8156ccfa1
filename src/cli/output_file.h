// Files that commands write: whole or not at all where they are files, and
// straight through where they are a device, a pipe or standard output.
#pragma once

#include <QString>
#include <functional>

class QIODevice;

namespace labelon::cli {

// "-" names standard output.
inline constexpr char16_t kStandardOutputName[] = u"-";

// Why writing to output would overwrite the definition read from input (the
// same file under any name, through a link too), else empty.
QString OutputOverwritesInput(const QString& output, const QString& input);

// Runs write on the output named path and reports why it failed, else empty.
// A regular file (or a new one) is written to a temporary file that replaces
// it only when all went well: a failure leaves it as it was. A device, a
// named pipe and standard output take the bytes directly and are never
// replaced; their write errors are reported all the same.
QString WriteOutput(const QString& path, const std::function<QString(QIODevice&)>& write);

} // namespace labelon::cli

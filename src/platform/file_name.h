// File names as the system passes them (argv, a directory entry) and as Qt
// text, without loss. The one conversion of names for code that opens files
// itself: QFile::encodeName and decodeName turn bytes that are not UTF-8
// into U+FFFD and back into other bytes, that is another file.
#pragma once

#include <QByteArray>
#include <QString>

namespace labelon {

// Valid UTF-8 decodes as QFile::decodeName does, and each byte outside it
// becomes one of U+DC80..U+DCFF, which NativeFileName turns back into that
// byte. Every other name gives the bytes QFile::encodeName gives.
QString FileNameFromNative(const QByteArray& name);
QByteArray NativeFileName(const QString& name);

} // namespace labelon

// The program's settings file: read once, each key then taken from its
// bytes (profile_text.h); written by setting keys in place, whole or not at all.
#pragma once

#include "settings/profile_text.h"

#include <QByteArray>
#include <QString>
#include <vector>

namespace labelon {

// Settings files are a few lines; anything larger is not one.
inline constexpr qint64 kMaxProfileBytes = 1024 * 1024;

// The file's bytes. A file that is missing, unreadable, larger than
// kMaxProfileBytes or not a regular file (a named pipe is never waited on)
// reads as empty: every setting then keeps its default.
QByteArray ReadProfileFile(const QString& path);

// Sets the entries in the file, creating the file and its folder where
// missing; every other byte of the file is kept. The file is replaced whole
// or not at all, and left alone when nothing changes. Empty on success, else
// why the file was not written.
QString WriteProfileEntries(const QString& path, const std::vector<ProfileEntry>& entries);

} // namespace labelon

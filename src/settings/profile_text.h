// The text of a Windows-style profile (INI) file: reading a key as the
// system's profile functions read it, and setting keys by changing only
// their own lines, so that every other byte of the file stays as it was.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <optional>
#include <vector>

namespace labelon {

// One key to set: "key=value" in "[section]".
struct ProfileEntry {
    QString section;
    QString key;
    QString value;

    bool operator==(const ProfileEntry&) const = default;
};

// The value of key in section, or nothing when the file lacks it. Section
// and key names are matched without regard to case; the first section of
// that name and its first key of that name count. The value is the text
// after '=' without the blanks around it, and without one pair of matching
// quotes ("..." or '...') around the whole. A text after ';' is part of the
// value. Files are UTF-8 (a leading byte-order mark is skipped) or UTF-16
// with a byte-order mark.
std::optional<QString> ProfileString(
    const QByteArray& profile, QStringView section, QStringView key);

// The value as an integer in the program's integer syntax; nothing when the
// key is missing or its value is not an integer.
std::optional<int> ProfileInteger(const QByteArray& profile, QStringView section, QStringView key);

struct ProfileEdit {
    QByteArray profile; // the new contents, when error is empty
    QString error;      // why the entries cannot be written
};

// The profile with each entry set in turn. An existing key keeps its line up
// to the value; a missing key is added after the last key of its section; a
// missing section is added at the end of the file. New lines end as the
// file's first line does. A value that would not read back as itself (blanks
// at its ends, quotes around it) is written in double quotes. Names that the
// format cannot hold (empty, blanks at their ends, '=', '[', ']', line
// breaks) and values with line breaks are an error, and nothing is changed.
ProfileEdit WithProfileEntries(const QByteArray& profile, const std::vector<ProfileEntry>& entries);

} // namespace labelon

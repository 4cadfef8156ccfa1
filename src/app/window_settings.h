// The main window's size between runs: section "MainForm", keys "Width" and
// "Height", in an INI file named after the program.
#pragma once

#include <QSize>
#include <QString>
#include <optional>

namespace labelon {

// Beside the program (its path with ".ini" for its extension) where that
// folder is its own and can be written; otherwise the same name in
// ~/.config/labelon (see ProgramSettingsPath).
QString WindowSettingsPath(const QString& programPath);

struct SavedWindowSize {
    std::optional<int> width; // each only when stored as an integer above 0
    std::optional<int> height;
};

SavedWindowSize ReadWindowSize(const QString& settingsPath);

// False when the file could not be written.
bool WriteWindowSize(const QString& settingsPath, QSize size);

} // namespace labelon

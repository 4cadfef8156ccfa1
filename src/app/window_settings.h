// The main window's size and zoom between runs: section "MainForm", keys
// "Width", "Height" and "Zoom", in an INI file named after the program.
#pragma once

#include <QSize>
#include <QString>
#include <optional>

namespace labelon {

// Beside the program (its path with ".ini" for its extension) where that
// folder can be written; otherwise the same name in the user's configuration folder.
QString WindowSettingsPath(const QString& programPath);

struct SavedWindowSize {
    std::optional<int> width; // each only when stored as an integer above 0
    std::optional<int> height;
};

SavedWindowSize ReadWindowSize(const QString& settingsPath);

// False when the file could not be written.
bool WriteWindowSize(const QString& settingsPath, QSize size);

// The view's zoom, pixels per unit: key "Zoom" of the same section, a
// positive decimal number; nothing when absent or not such a number.
std::optional<double> ReadZoom(const QString& settingsPath);
bool WriteZoom(const QString& settingsPath, double pixelsPerUnit);

} // namespace labelon

// The main window between runs, in an INI file named after the program:
// section "MainForm" with its size (Width, Height), its position (Left,
// Top), whether it was maximised (Maximized) and the Open command's folder
// (OpenFolder), and the zoom of its view (Zoom). Other features add keys of their own through
// settings/profile_file.h.
#pragma once

#include "settings/profile_text.h"

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <optional>
#include <vector>

namespace labelon {

inline const QString kMainFormSection = QStringLiteral("MainForm");
inline const QString kOpenFolderKey = QStringLiteral("OpenFolder");

// Beside the program (its path with ".ini" for its extension) where that
// folder is its own and can be written; otherwise the same name in
// ~/.config/labelon (see ProgramSettingsPath).
QString WindowSettingsPath(const QString& programPath);

struct SavedWindow {
    std::optional<int> width; // each only when stored as an integer above 0
    std::optional<int> height;
    std::optional<QPoint> position; // only when Left and Top are both integers
    bool maximized = false;         // Maximized=1
};

SavedWindow ReadSavedWindow(const QByteArray& profile);

struct RestoredWindow {
    QSize size;
    std::optional<QPoint> position; // none: the window system chooses
};

// The saved size (each side independently, else the designed one) no larger
// than the available area of the screen the window will be on, and the
// saved position moved so that the window lies on that screen. A position
// on none of the screens is dropped and the first area (the primary
// screen's) is used. availableAreas may be empty: nothing is clamped then.
RestoredWindow RestoredGeometry(
    const SavedWindow& saved, QSize designed, const QList<QRect>& availableAreas);

// What closing stores: the normal (not maximised) geometry and the state.
std::vector<ProfileEntry> WindowEntries(QRect normalGeometry, bool maximized);

// The view's zoom, pixels per unit, as key "Zoom": a positive plain decimal
// number, brought within the range the view allows; nothing when absent or
// not such a number.
std::optional<double> ReadZoom(const QByteArray& profile);
ProfileEntry ZoomEntry(double pixelsPerUnit);

} // namespace labelon

/*
 * Turns the window's size, position, maximised state and zoom into INI entries and back. Reading a
 * window goes in two steps: ReadSavedWindow keeps whatever is well formed in the profile, and
 * RestoredGeometry fits that to the screens present now. The readers take the profile's bytes and
 * the writers return entries under the same keys, so loading and saving the file is left to the
 * caller.
 */
#include "app/window_settings.h"

#include "app/sheet_view.h"

#include "paths/install_paths.h"
#include "settings/profile_text.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace labelon {
namespace {

const QString kWidthKey = QStringLiteral("Width");
const QString kHeightKey = QStringLiteral("Height");
const QString kLeftKey = QStringLiteral("Left");
const QString kTopKey = QStringLiteral("Top");
const QString kMaximizedKey = QStringLiteral("Maximized");
const QString kZoomKey = QStringLiteral("Zoom");

// A stored 0 or negative number counts as absent, so RestoredGeometry falls back to the designed
// size for that side alone.
std::optional<int> PositiveInteger(const QByteArray& profile, const QString& key)
{
    const std::optional<int> value = ProfileInteger(profile, kMainFormSection, key);
    if (!value || *value <= 0)
        return std::nullopt;
    return value;
}

// Unlike a size, a negative coordinate is kept: a screen to the left of the primary one or above
// it has them.
std::optional<QPoint> SavedPosition(const QByteArray& profile)
{
    const std::optional<int> left = ProfileInteger(profile, kMainFormSection, kLeftKey);
    const std::optional<int> top = ProfileInteger(profile, kMainFormSection, kTopKey);
    if (!left || !top)
        return std::nullopt;
    return QPoint(*left, *top);
}

// The screen area the window goes on: the one holding its saved corner.
std::optional<QRect> AreaHolding(const std::optional<QPoint>& position, const QList<QRect>& areas)
{
    if (!position)
        return std::nullopt;
    const auto holding = std::find_if(
        areas.begin(), areas.end(), [&](const QRect& area) { return area.contains(*position); });
    if (holding == areas.end())
        return std::nullopt;
    return *holding;
}

// Moves start so that the length fits in the area: with an area from 0 to 1920 and a length of
// 800, a start of 1500 becomes 1120. The max with 0 keeps the upper bound from falling below the
// lower one, which std::clamp does not allow.
int ClampedStart(int start, int length, int areaStart, int areaLength)
{
    return std::clamp(start, areaStart, areaStart + std::max(0, areaLength - length));
}

} // namespace

QString WindowSettingsPath(const QString& programPath)
{
    return ProgramSettingsPath(programPath, UserConfigFolder());
}

SavedWindow ReadSavedWindow(const QByteArray& profile)
{
    return {PositiveInteger(profile, kWidthKey), PositiveInteger(profile, kHeightKey),
        SavedPosition(profile), ProfileInteger(profile, kMainFormSection, kMaximizedKey) == 1};
}

RestoredWindow RestoredGeometry(
    const SavedWindow& saved, QSize designed, const QList<QRect>& availableAreas)
{
    RestoredWindow restored {
        QSize(saved.width.value_or(designed.width()), saved.height.value_or(designed.height())),
        std::nullopt};
    if (availableAreas.isEmpty())
        return restored;
    const std::optional<QRect> holding = AreaHolding(saved.position, availableAreas);
    const QRect area = holding.value_or(availableAreas.first());
    // Shrinking comes before placing, because the clamped position below depends on the final
    // size.
    restored.size = restored.size.boundedTo(area.size());
    if (holding) {
        restored.position = QPoint(
            ClampedStart(saved.position->x(), restored.size.width(), area.x(), area.width()),
            ClampedStart(saved.position->y(), restored.size.height(), area.y(), area.height()));
    }
    return restored;
}

std::vector<ProfileEntry> WindowEntries(QRect normalGeometry, bool maximized)
{
    const auto entry = [](const QString& key, int value) {
        return ProfileEntry {kMainFormSection, key, QString::number(value)};
    };
    return {entry(kWidthKey, normalGeometry.width()), entry(kHeightKey, normalGeometry.height()),
        entry(kLeftKey, normalGeometry.x()), entry(kTopKey, normalGeometry.y()),
        entry(kMaximizedKey, maximized ? 1 : 0)};
}

std::optional<double> ReadZoom(const QByteArray& profile)
{
    const QString stored = ProfileString(profile, kMainFormSection, kZoomKey).value_or(QString());
    // Plain decimals only: no exponent, no sign, no "inf" or "nan".
    static const QRegularExpression decimal(QStringLiteral("^[0-9]+(\\.[0-9]*)?$"));
    if (!decimal.match(stored).hasMatch())
        return std::nullopt;
    const double zoom = stored.toDouble();
    // The pattern lets through "0" and digit runs too long for a double; both are turned away
    // here, before the clamp could make them a valid zoom.
    if (!(zoom > 0) || !std::isfinite(zoom))
        return std::nullopt;
    return std::clamp(zoom, kSmallestZoom, kLargestZoom);
}

ProfileEntry ZoomEntry(double pixelsPerUnit)
{
    // Twelve decimals, without the zeros at the end: 2, 0.35, 0.0000007.
    QString value = QString::number(pixelsPerUnit, 'f', 12);
    // The text has a point and twelve decimals at this stage, so only zeros after the point are
    // cut: 10.000000000000 becomes 10, not 1.
    value.remove(QRegularExpression(QStringLiteral("\\.?0+$")));
    return {kMainFormSection, kZoomKey, value};
}

} // namespace labelon

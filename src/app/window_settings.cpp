#include "app/window_settings.h"

#include "definition/integer_value.h"
#include "paths/install_paths.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace labelon {
namespace {

const QString kWidthKey = QStringLiteral("MainForm/Width");
const QString kHeightKey = QStringLiteral("MainForm/Height");

std::optional<int> ReadDimension(const QSettings& settings, const QString& key)
{
    const QVariant stored = settings.value(key);
    if (!stored.isValid())
        return std::nullopt;
    const auto value = ParseIntegerValue(stored.toString().trimmed());
    if (!value || *value <= 0)
        return std::nullopt;
    return *value;
}

} // namespace

QString WindowSettingsPath(const QString& programPath)
{
    return ProgramSettingsPath(programPath, UserConfigFolder());
}

SavedWindowSize ReadWindowSize(const QString& settingsPath)
{
    const QSettings settings(settingsPath, QSettings::IniFormat);
    return {ReadDimension(settings, kWidthKey), ReadDimension(settings, kHeightKey)};
}

bool WriteWindowSize(const QString& settingsPath, QSize size)
{
    QDir().mkpath(QFileInfo(settingsPath).absolutePath());
    QSettings settings(settingsPath, QSettings::IniFormat);
    settings.setValue(kWidthKey, size.width());
    settings.setValue(kHeightKey, size.height());
    settings.sync();
    return settings.status() == QSettings::NoError;
}

} // namespace labelon

#include "app/window_settings.h"

#include "definition/integer_value.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <cmath>

namespace labelon {
namespace {

const QString kWidthKey = QStringLiteral("MainForm/Width");
const QString kHeightKey = QStringLiteral("MainForm/Height");
const QString kZoomKey = QStringLiteral("MainForm/Zoom");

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

// Asking for permission is not enough (root is always allowed, and some file
// systems refuse anyway): try to create a file.
bool CanCreateFilesIn(const QString& folder)
{
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".labelon-XXXXXX")));
    return probe.open();
}

} // namespace

QString WindowSettingsPath(const QString& programPath)
{
    const QFileInfo program(programPath);
    const QString fileName = program.completeBaseName() + QStringLiteral(".ini");
    if (CanCreateFilesIn(program.absolutePath()))
        return program.absoluteDir().filePath(fileName);
    const QString configFolder
        = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return QDir(configFolder).filePath(fileName);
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

std::optional<double> ReadZoom(const QString& settingsPath)
{
    const QSettings settings(settingsPath, QSettings::IniFormat);
    const QString stored = settings.value(kZoomKey).toString().trimmed();
    // Plain decimals only: no exponent, no sign, no "inf" or "nan".
    static const QRegularExpression decimal(QStringLiteral("^[0-9]+(\\.[0-9]*)?$"));
    if (!decimal.match(stored).hasMatch())
        return std::nullopt;
    const double zoom = stored.toDouble();
    if (!(zoom > 0) || !std::isfinite(zoom))
        return std::nullopt;
    return zoom;
}

bool WriteZoom(const QString& settingsPath, double pixelsPerUnit)
{
    QSettings settings(settingsPath, QSettings::IniFormat);
    settings.setValue(kZoomKey,
        QString::number(pixelsPerUnit, 'f', 12)
            .remove(QRegularExpression(QStringLiteral("\\.?0+$"))));
    settings.sync();
    return settings.status() == QSettings::NoError;
}

} // namespace labelon

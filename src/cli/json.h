// Just enough JSON to print reports with their fields in a fixed order.
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

namespace labelon::json {

// Each returns a rendered JSON value.
QString String(QStringView text);
QString Number(std::int64_t value);
QString Bool(bool value);
QString Null();
QString Array(const QStringList& renderedValues);
QString Object(std::initializer_list<std::pair<const char*, QString>> renderedFields);
QString Object(const std::vector<std::pair<QString, QString>>& renderedFields);

} // namespace labelon::json

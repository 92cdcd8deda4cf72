#pragma once

#include <QColor>
#include <QJsonValue>
#include <QString>

#include <functional>
#include <optional>

namespace vesk {

// What the record readers of the modules need from the UI kit and the backend settings while
// reading JSON: completing server-relative media paths, normalising icon names and reading
// colour values. The start wires the kit's functions in; until then addresses and icon names
// pass unchanged and colours are read as "#RRGGBB"/"#AARRGGBB" text.
struct RecordReadHooks
{
    std::function<QString(const QString &)> resolveMediaUrl;
    std::function<QString(const QString &)> normalizeIconName;
    std::function<std::optional<QColor>(const QJsonValue &)> parseColorValue;

    QString mediaUrl(const QString &path) const;
    QString iconName(const QString &name) const;
    std::optional<QColor> color(const QJsonValue &value) const;
};

RecordReadHooks &recordReadHooks();

} // namespace vesk

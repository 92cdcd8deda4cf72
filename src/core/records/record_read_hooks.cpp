/*
 * Runs the hook that is set for a read, or a plain fallback when there is none, on one set of
 * hooks shared by the process.
 */
#include "record_read_hooks.h"

namespace vesk {

QString RecordReadHooks::mediaUrl(const QString &path) const
{
    return resolveMediaUrl ? resolveMediaUrl(path) : path;
}

QString RecordReadHooks::iconName(const QString &name) const
{
    return normalizeIconName ? normalizeIconName(name) : name;
}

std::optional<QColor> RecordReadHooks::color(const QJsonValue &value) const
{
    // A set hook decides alone: its none is not retried below.
    if (parseColorValue)
        return parseColorValue(value);
    if (!value.isString())
        return std::nullopt;
    const QColor color = QColor::fromString(value.toString().trimmed());
    if (!color.isValid())
        return std::nullopt;
    return color;
}

RecordReadHooks &recordReadHooks()
{
    static RecordReadHooks hooks;
    return hooks;
}

} // namespace vesk

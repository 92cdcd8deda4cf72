#include "app/record_read_wiring.h"

#include "core/network/api_client.h"
#include "core/records/record_read_hooks.h"
#include "ui_kit/images/app_icons.h"
#include "ui_kit/images/avatar_images.h"
#include "ui_kit/theme/color_parsing.h"

namespace vesk {

void wireRecordReadHooks(const QString &backendAddress)
{
    RecordReadHooks &hooks = recordReadHooks();
    hooks.resolveMediaUrl = [backendAddress](const QString &path) {
        return mediaUrlFor(backendAddress, path);
    };
    hooks.normalizeIconName = [](const QString &name) { return AppIcons::normalizeIconName(name); };
    hooks.parseColorValue = [](const QJsonValue &value) {
        return parseColorValue(value.toVariant());
    };
}

void wireAvatarMediaUrls(QQmlEngine *engine, const QString &backendAddress)
{
    AvatarImages::forEngine(engine)->setMediaUrlResolver(
        [backendAddress](const QString &path) { return mediaUrlFor(backendAddress, path); });
}

} // namespace vesk

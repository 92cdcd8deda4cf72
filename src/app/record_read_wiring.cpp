#include "app/record_read_wiring.h"

#include "core/records/record_read_hooks.h"
#include "ui_kit/images/app_icons.h"
#include "ui_kit/images/avatar_images.h"
#include "ui_kit/images/network_image_cache.h"
#include "ui_kit/theme/color_parsing.h"

namespace vesk {

MediaServices makeMediaServices(const QString &backendAddress, const QString &imageCacheFolder)
{
    return {mediaUrlResolverFor(backendAddress),
            std::make_shared<NetworkImageCache>(imageCacheFolder)};
}

void wireRecordReadHooks(const MediaUrlResolver &resolveMediaUrl)
{
    RecordReadHooks &hooks = recordReadHooks();
    hooks.resolveMediaUrl = resolveMediaUrl;
    hooks.normalizeIconName = [](const QString &name) { return AppIcons::normalizeIconName(name); };
    hooks.parseColorValue = [](const QJsonValue &value) {
        return parseColorValue(value.toVariant());
    };
}

void wireAvatarImages(QQmlEngine *engine, const MediaServices &media)
{
    AvatarImages::install(engine, media.resolveMediaUrl, media.networkImages);
}

} // namespace vesk

#include "ai_image_aspect_cache.h"

#include "ai_message_rules.h"

namespace vesk {

AiImageAspectCache &AiImageAspectCache::shared()
{
    static AiImageAspectCache cache;
    return cache;
}

std::optional<ImageAspectEntry> AiImageAspectCache::lookup(const AiPromptAttachment &attachment)
{
    const QString key = !attachment.id.isEmpty() ? attachment.id
                        : attachment.url         ? *attachment.url
                                                 : attachment.name;
    if (const auto found = entries_.constFind(key); found != entries_.cend())
        return *found;
    if (const std::optional<QByteArray> bytes = attachment.imageBytes()) {
        const ImageAspectEntry entry{*bytes, std::nullopt,
                                     AiMessageRules::computeImageAspect(*bytes)};
        entries_.insert(key, entry);
        return entry;
    }
    if (attachment.url && !attachment.url->isEmpty()) {
        const ImageAspectEntry entry{std::nullopt, *attachment.url, 1.6};
        entries_.insert(key, entry);
        return entry;
    }
    return std::nullopt;
}

} // namespace vesk

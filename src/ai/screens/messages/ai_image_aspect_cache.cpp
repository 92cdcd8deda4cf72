/*
 * Finds a picture's aspect by a key made of message and attachment, measuring it on the first miss
 * and remembering the result, with the oldest entry dropped once the cache is full.
 */
#include "ai_image_aspect_cache.h"

#include "ai_message_rules.h"

namespace vesk {

AiImageAspectCache &AiImageAspectCache::shared()
{
    static AiImageAspectCache cache;
    return cache;
}

std::optional<ImageAspectEntry> AiImageAspectCache::lookup(const QString &messageId,
                                                           const AiPromptAttachment &attachment)
{
    const QString own = !attachment.id.isEmpty() ? attachment.id
                        : attachment.url         ? *attachment.url
                                                 : attachment.name;
    // The separator keeps the two parts apart: "m1" with "2" and "m" with "12" give different
    // keys.
    const QString key = messageId + QChar(0x1f) + own;
    if (const auto found = entries_.constFind(key); found != entries_.cend())
        return *found;
    if (const std::optional<QByteArray> bytes = attachment.imageBytes()) {
        const ImageAspectEntry entry{std::nullopt, AiMessageRules::computeImageAspect(*bytes)};
        keep(key, entry);
        return entry;
    }
    if (attachment.url && !attachment.url->isEmpty()) {
        const ImageAspectEntry entry{*attachment.url, 1.6};
        keep(key, entry);
        return entry;
    }
    return std::nullopt;
}

void AiImageAspectCache::keep(const QString &key, const ImageAspectEntry &entry)
{
    // Room is made before inserting, so the size stays within kCapacity. Callers come here only
    // after a miss, which keeps order_ free of duplicate keys.
    while (order_.size() >= kCapacity)
        entries_.remove(order_.takeFirst());
    entries_.insert(key, entry);
    order_.append(key);
}

} // namespace vesk

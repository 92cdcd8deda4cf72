/*
 * Holds SVG bytes in memory and clears a picture's address out of this memory and two other caches
 * when asked. Storing, looking up and evicting all use both the trimmed and the resolved form, so
 * these must stay in step or an old entry would survive its eviction. fetchSvg() keeps nothing
 * here itself: bytes are held only once rememberSvg() is called with them.
 */
#include "app_image_cache_service.h"

#include "media/data/chat_attachment_bytes_manager.h"
#include "media/data/media_address_log.h"
#include "ui_kit/images/network_image_cache.h"

#include <QDebug>
#include <QUrl>

namespace vesk {

AppImageCacheService::AppImageCacheService(ChatAttachmentBytesManager &bytes,
                                           std::shared_ptr<NetworkImageCache> network,
                                           MediaUrlResolver resolve, QObject *parent)
    : QObject(parent), bytes_(bytes), network_(std::move(network)), resolve_(std::move(resolve))
{}

QString AppImageCacheService::resolved(const QString &trimmed) const
{
    // Without a resolver both forms are the same and an entry has a single key.
    return resolve_ ? resolve_(trimmed) : trimmed;
}

std::optional<QByteArray> AppImageCacheService::cachedSvgBytes(const QString &address) const
{
    const QString trimmed = address.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    for (const QString &key : {resolved(trimmed), trimmed}) {
        const auto it = svgBytes_.constFind(key);
        // Empty bytes that were remembered are still a hit; nullopt means that neither key is
        // held.
        if (it != svgBytes_.constEnd())
            return *it;
    }
    return std::nullopt;
}

void AppImageCacheService::rememberSvg(const QString &address, const QByteArray &bytes)
{
    const QString trimmed = address.trimmed();
    if (trimmed.isEmpty())
        return;
    svgBytes_.insert(trimmed, bytes);
    // QByteArray shares its data implicitly, so the second key does not double the memory.
    svgBytes_.insert(resolved(trimmed), bytes);
}

void AppImageCacheService::fetchSvg(const QString &resolved, QObject *context,
                                    std::function<void(const QByteArray &)> done)
{
    const QUrl address(resolved);
    if (!network_ || !NetworkImageCache::isWebAddress(address)) {
        // Here `done` runs before fetchSvg() returns, so a caller must have its state ready before
        // the call.
        done({});
        return;
    }
    network_->fetch(address, true, context, std::move(done));
}

void AppImageCacheService::evictUrl(const QString &address)
{
    const QString trimmed = address.trimmed();
    if (trimmed.isEmpty())
        return;
    const QString full = resolved(trimmed);
    // The SVG memory goes first, so that it is cleared whatever happens to the files.
    svgBytes_.remove(trimmed);
    svgBytes_.remove(full);
    try {
        QStringList forms{full};
        if (trimmed != full)
            forms.append(trimmed);
        for (const QString &form : forms) {
            bytes_.forget(form);
            if (network_)
                network_->remove(QUrl(form));
        }
    } catch (const std::exception &error) {
        qDebug().noquote()
            << QStringLiteral("AppImageCacheService: failed to evict image cache for \"%1\": %2")
                   .arg(mediaAddressForLog(full), QString::fromUtf8(error.what()));
    }
    // Reached after a caught failure too. The number moves before the signal, so a listener that
    // asks for a picture address in response, as through AttachmentViewState::pictureSource(),
    // already gets the new one.
    ++generation_;
    emit evicted(trimmed, full);
}

} // namespace vesk

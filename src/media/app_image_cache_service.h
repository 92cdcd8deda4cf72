#pragma once

#include "ui_kit/images/media_url.h"

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>

#include <functional>

#include <memory>
#include <optional>

namespace vesk {

class ChatAttachmentBytesManager;
class NetworkImageCache;

// Makes a changed picture (a new avatar or workspace logo) load again instead of showing the
// cached old one: eviction forgets the address, trimmed and resolved, in the SVG memory, the
// byte cache and the network picture file cache, then moves `generation` on, which changes
// every media picture address so that Qt Quick's pixmap cache cannot answer with the old one.
class AppImageCacheService : public QObject
{
    Q_OBJECT

public:
    AppImageCacheService(ChatAttachmentBytesManager &bytes,
                         std::shared_ptr<NetworkImageCache> network, MediaUrlResolver resolve,
                         QObject *parent = nullptr);

    void evictUrl(const QString &address);

    std::optional<QByteArray> cachedSvgBytes(const QString &address) const;
    void rememberSvg(const QString &address, const QByteArray &bytes);
    // The SVG of a web address through the network picture file cache (downloaded when not
    // stored), kept whole; `done` gets empty bytes when there is none or the download failed,
    // and is not called once `context` is gone.
    void fetchSvg(const QString &resolved, QObject *context,
                  std::function<void(const QByteArray &)> done);

    int generation() const { return generation_; }

Q_SIGNALS:
    void evicted(const QString &trimmed, const QString &resolved);

private:
    QString resolved(const QString &trimmed) const;

    ChatAttachmentBytesManager &bytes_;
    std::shared_ptr<NetworkImageCache> network_;
    MediaUrlResolver resolve_;
    QHash<QString, QByteArray> svgBytes_;
    int generation_ = 0;
};

} // namespace vesk

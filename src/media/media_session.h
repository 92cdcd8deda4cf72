#pragma once

#include "ui_kit/images/media_url.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QQmlEngine;

namespace vesk {

class ApiClient;
class AppImageCacheService;
class ChatAttachmentBytesManager;
class DownloadsViewModel;
class MediaPlayback;

// What the media views of one window use, lent to the window's engine by the composition
// root (EngineServices): the shared HTTP client, the process's byte cache and picture cache
// service, the window's downloads, and the resolver of server media paths.
class MediaSession : public QObject
{
    Q_OBJECT

public:
    MediaSession(ApiClient &client, ChatAttachmentBytesManager &bytes,
                 DownloadsViewModel &downloads, AppImageCacheService &images,
                 MediaUrlResolver resolve, QObject *parent = nullptr);

    // The engine's session; a missing one is a wiring fault that ends the process.
    static MediaSession &of(QQmlEngine *engine);
    // Gives the engine its session and the "media" image provider over the byte cache.
    static void install(QQmlEngine *engine, MediaSession &session);

    ApiClient &client() const { return client_; }
    ChatAttachmentBytesManager &bytes() const { return bytes_; }
    DownloadsViewModel &downloads() const { return downloads_; }
    AppImageCacheService &images() const { return images_; }
    QString resolve(const QString &address) const;

    // The player the previews of this engine make; none: Qt Multimedia's. Tests put a fake in.
    using PlaybackFactory = std::function<std::unique_ptr<MediaPlayback>()>;
    const PlaybackFactory &playbackFactory() const { return playbackFactory_; }
    void setPlaybackFactory(PlaybackFactory factory) { playbackFactory_ = std::move(factory); }

private:
    ApiClient &client_;
    ChatAttachmentBytesManager &bytes_;
    DownloadsViewModel &downloads_;
    AppImageCacheService &images_;
    MediaUrlResolver resolve_;
    PlaybackFactory playbackFactory_;
};

} // namespace vesk

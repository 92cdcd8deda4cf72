/*
 * Keeps the services that an engine's media views share and lets C++ code find them from that
 * engine. install() lends the session to the engine and must run before of() is asked for it.
 */
#include "media_session.h"

#include "core/providers/engine_services.h"
#include "media_image_provider.h"

#include <QQmlEngine>

namespace vesk {

MediaSession::MediaSession(ApiClient &client, ChatAttachmentBytesManager &bytes,
                           DownloadsViewModel &downloads, AppImageCacheService &images,
                           MediaUrlResolver resolve, QObject *parent)
    : QObject(parent), client_(client), bytes_(bytes), downloads_(downloads), images_(images),
      resolve_(std::move(resolve))
{}

QString MediaSession::resolve(const QString &address) const
{
    // Without a resolver the address is only trimmed.
    return resolve_ ? resolve_(address) : address.trimmed();
}

MediaSession &MediaSession::of(QQmlEngine *engine)
{
    return EngineServices::of(engine).get<MediaSession>();
}

void MediaSession::install(QQmlEngine *engine, MediaSession &session)
{
    EngineServices::of(engine).lend(session);
    // A second install on the same engine keeps the provider already there, with the byte cache it
    // was made with; the engine owns the provider.
    if (!engine->imageProvider(QLatin1String(MediaImageProvider::kName)))
        engine->addImageProvider(QLatin1String(MediaImageProvider::kName),
                                 new MediaImageProvider(session.bytes()));
}

} // namespace vesk

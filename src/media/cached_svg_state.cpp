/*
 * Takes an SVG address through loading to ready or failed and gives the view a source for its
 * bytes. Setting the address, setting the session and completing the component all end in load,
 * which does nothing until a session is there and the component is complete, so their order is
 * free. Each load takes a new turn number; it drops late answers of earlier loads and is part of
 * the picture source.
 */
#include "cached_svg_state.h"

#include "app_image_cache_service.h"
#include "media/data/chat_attachment_bytes_manager.h"
#include "media_image_provider.h"
#include "media_session.h"

namespace vesk {

CachedSvgState::CachedSvgState(QObject *parent) : QObject(parent) {}

void CachedSvgState::componentComplete()
{
    complete_ = true;
    if (!session_)
        if (QQmlEngine *engine = qmlEngine(this))
            session_ = &MediaSession::of(engine);
    load();
}

void CachedSvgState::setSession(MediaSession *session)
{
    session_ = session;
    complete_ = true;
    load();
}

void CachedSvgState::setAddress(const QString &address)
{
    if (address_ == address)
        return;
    address_ = address;
    emit addressChanged();
    load();
}

QString CachedSvgState::pictureSource() const
{
    if (!session_ || status_ != Ready)
        return {};
    // The second argument changes with each load, so a reload of the same address yields a new
    // source: generation 3 and turn 4 give "3.4", the next turn "3.5".
    return MediaImageProvider::sourceFor(
        resolved_, QStringLiteral("%1.%2").arg(session_->images().generation()).arg(turn_));
}

void CachedSvgState::setStatus(Status status)
{
    status_ = status;
    emit pictureChanged();
}

void CachedSvgState::load()
{
    if (!session_ || !complete_)
        return;
    const int turn = ++turn_;
    // Without this each load would add one more connection, and a single eviction would start
    // several loads.
    disconnect(evictionWatch_);
    AppImageCacheService &images = session_->images();
    evictionWatch_ = connect(&images, &AppImageCacheService::evicted, this,
                             [this](const QString &trimmed, const QString &full) {
                                 if (resolved_ == full || resolved_ == trimmed)
                                     load();
                             });
    resolved_ = session_->resolve(address_.trimmed());
    if (resolved_.isEmpty()) {
        setStatus(Failed);
        return;
    }
    std::optional<QByteArray> known = images.cachedSvgBytes(resolved_);
    if (!known || known->isEmpty())
        known = session_->bytes().cachedBytes(resolved_);
    if (known && !known->isEmpty()) {
        show(*known);
    } else {
        setStatus(Loading);
        const QString wanted = resolved_;
        // wanted is a copy because resolved_ may name another address when the answer comes; the
        // turn check then drops that answer.
        images.fetchSvg(wanted, this, [this, turn, wanted](const QByteArray &bytes) {
            if (turn != turn_)
                return;
            if (bytes.isEmpty()) {
                setStatus(Failed);
                return;
            }
            session_->images().rememberSvg(wanted, bytes);
            show(bytes);
        });
    }
}

void CachedSvgState::show(const QByteArray &bytes)
{
    // The view draws from the byte cache, which the eviction of the address clears too.
    ChatAttachmentBytesManager &cache = session_->bytes();
    // rememberBytes notifies the key's listeners, so bytes already held are not stored again.
    if (cache.cachedBytes(resolved_) != bytes)
        cache.rememberBytes(resolved_, bytes);
    setStatus(Ready);
}

} // namespace vesk

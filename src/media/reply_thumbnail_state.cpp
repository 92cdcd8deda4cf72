/*
 * Finds the bytes of an attachment's small picture and publishes them to QML as an image address.
 * attach() listens to the byte cache, watches evictions and starts load(), which tries memory,
 * then disk, then one fetch, and hands the first non-empty result to show(). detach() ends the
 * listening and raises a shared turn count, so that a load() still suspended gives up when it
 * resumes. Nothing starts before there is both a session and a completed view, and moving to
 * another id runs detach() before attach().
 */
#include "reply_thumbnail_state.h"

#include "app_image_cache_service.h"
#include "attachment_presentation.h"
#include "media/data/chat_attachment_bytes_manager.h"
#include "media_image_provider.h"
#include "media_session.h"

#include <QDebug>
#include <QPointer>

namespace vesk {

namespace {

// Trims the value and drops blanks and repeats, so the first place of a value decides its rank: "
// a ", "", "a", "b" gives "a", "b".
void appendKept(QStringList &list, const QString &value)
{
    const QString trimmed = value.trimmed();
    if (!trimmed.isEmpty() && !list.contains(trimmed))
        list.append(trimmed);
}

} // namespace

ReplyThumbnailState::ReplyThumbnailState(QObject *parent) : QObject(parent) {}

ReplyThumbnailState::~ReplyThumbnailState()
{
    ++*turn_;
    detach();
}

void ReplyThumbnailState::componentComplete()
{
    // Until this is set, setAttachment() only stores the model, and the search starts from here
    // with the final properties.
    complete_ = true;
    if (!session_)
        if (QQmlEngine *engine = qmlEngine(this))
            session_ = &MediaSession::of(engine);
    attach();
}

void ReplyThumbnailState::setSession(MediaSession *session)
{
    // The listener has to be removed from the old session's cache before session_ is replaced.
    detach();
    session_ = session;
    complete_ = true;
    attach();
}

void ReplyThumbnailState::setAttachment(const QJsonObject &json)
{
    if (json == json_)
        return;
    const QString before = model_.id.trimmed();
    json_ = json;
    // An attachment that cannot be parsed becomes an empty model. json_ keeps the input, so
    // setting the same value again returns early instead of parsing it anew.
    try {
        model_ = ChatAttachmentModel::fromJson(json);
    } catch (const std::exception &) {
        model_ = ChatAttachmentModel{};
    }
    emit attachmentChanged();
    // Only another attachment searches again; new addresses of the same one keep the picture.
    if (complete_ && before != model_.id.trimmed()) {
        // The old picture is cleared and announced before attach(), because attach() may find the
        // new one in memory and show it before it returns.
        detach();
        hasPicture_ = false;
        isLoading_ = false;
        emit pictureChanged();
        attach();
    }
}

QStringList ReplyThumbnailState::candidateKeys(const ChatAttachmentModel &attachment,
                                               const QString &thumbnailUrl)
{
    QStringList keys;
    // The order matters: load() walks this list and stops at the first key that has bytes.
    appendKept(keys, attachment.id);
    appendKept(keys, attachment.driveFileId.value_or(QString()));
    appendKept(keys, thumbnailUrl);
    appendKept(keys, attachment.previewUrl(nullptr));
    appendKept(keys, attachment.originalUrl(nullptr));
    appendKept(keys, attachment.thumbnailUrl);
    appendKept(keys, attachment.previewUrlText);
    appendKept(keys, attachment.downloadUrl);
    appendKept(keys, attachment.fileUrl);
    return keys;
}

QStringList ReplyThumbnailState::fetchCandidates(const ChatAttachmentModel &attachment,
                                                 const QString &thumbnailUrl)
{
    QStringList candidates;
    for (const QString &local : {attachment.fileUrl, attachment.downloadUrl,
                                 attachment.previewUrlText, attachment.thumbnailUrl}) {
        const QString trimmed = local.trimmed();
        // Web addresses come below, after the thumbnail's, so that a fetch takes the small
        // picture first; the byte cache reads only files this client made.
        if (!trimmed.startsWith(QLatin1String("http://")) &&
            !trimmed.startsWith(QLatin1String("https://")))
            appendKept(candidates, trimmed);
    }
    // With a local path in fileUrl and a web address in thumbnailUrl, the result starts with the
    // local path, followed by the resolved thumbnail. Addresses already added above are not added
    // twice.
    appendKept(candidates, thumbnailUrl);
    appendKept(candidates, attachment.previewUrl(nullptr));
    appendKept(candidates, attachment.originalUrl(nullptr));
    appendKept(candidates, attachment.thumbnailUrl);
    appendKept(candidates, attachment.previewUrlText);
    return candidates;
}

QString ReplyThumbnailState::thumbnailUrl() const
{
    QString address = model_.thumbnailUrl.trimmed();
    if (address.isEmpty())
        address = model_.previewUrlText.trimmed();
    return session_ ? session_->resolve(address) : address;
}

QString ReplyThumbnailState::pictureKey() const
{
    const QString id = model_.id.trimmed();
    // Without an id the object's own address goes into the key, so that two living views never
    // share one.
    return id.isEmpty() ? QStringLiteral("reply-thumbnail:%1").arg(quintptr(this)) : id;
}

QString ReplyThumbnailState::pictureSource() const
{
    if (!session_ || !hasPicture_)
        return {};
    // Cache generation 3 and picture generation 2 give "3.2". A change in either number gives
    // another version text, since QML does not load an unchanged image source again.
    return MediaImageProvider::sourceFor(
        pictureKey(),
        QStringLiteral("%1.%2").arg(session_->images().generation()).arg(pictureGeneration_));
}

QString ReplyThumbnailState::fallbackIcon() const
{
    const AttachmentPresentation kind = AttachmentPresentation::of(model_, true, {});
    if (kind.isVideo)
        return QStringLiteral("assets/icons/common/file_video_outline.svg");
    if (kind.isAudio)
        return QStringLiteral("assets/icons/common/file_audio_outline.svg");
    if (kind.isImage)
        return QStringLiteral("assets/icons/common/image_2_outline.svg");
    return QStringLiteral("assets/icons/common/file_outline.svg");
}

void ReplyThumbnailState::attach()
{
    if (!session_ || !complete_)
        return;
    // The id is kept apart from model_ because setAttachment() has already replaced the model when
    // detach() needs the old id to remove the listener.
    listenedId_ = model_.id.trimmed();
    if (!listenedId_.isEmpty()) {
        const QPointer<ReplyThumbnailState> self(this);
        // The listener may be called after the view is gone, hence the guarded pointer. It stores
        // nothing, as the bytes arrived under the id that pictureKey() also returns.
        listener_ = session_->bytes().addListener(listenedId_, [self](const QByteArray &bytes) {
            if (!self || bytes.isEmpty())
                return;
            self->hasPicture_ = true;
            self->isLoading_ = false;
            ++self->pictureGeneration_;
            emit self->pictureChanged();
        });
    }
    // pictureSource contains the image cache's generation, so the signal makes QML read the
    // address again after an eviction.
    evictionWatch_ = connect(&session_->images(), &AppImageCacheService::evicted, this,
                             [this] { emit pictureChanged(); });
    // The task is not awaited. It runs at once up to its first suspension, so a memory hit is
    // shown before attach() returns.
    load();
}

void ReplyThumbnailState::detach()
{
    // A load that took turn 4 sees 5 after this, or 6 once the next load has started, and stops
    // either way.
    ++*turn_;
    if (session_ && listener_ >= 0)
        session_->bytes().removeListener(listenedId_, listener_);
    // -1 means no listener, which makes a second detach() harmless.
    listener_ = -1;
    disconnect(evictionWatch_);
}

// Needs a live session_; load() checks for that after each wait before it calls this.
void ReplyThumbnailState::show(const QByteArray &bytes)
{
    // The picture's address names one key; bytes found under another key are kept there too.
    ChatAttachmentBytesManager &cache = session_->bytes();
    const QString key = pictureKey();
    if (cache.cachedBytes(key) != bytes)
        cache.rememberBytes(key, bytes);
    hasPicture_ = true;
    isLoading_ = false;
    ++pictureGeneration_;
    emit pictureChanged();
}

QCoro::Task<> ReplyThumbnailState::load()
{
    const QPointer<ReplyThumbnailState> self(this);
    const QPointer<MediaSession> session = session_;
    // The coroutine holds the counter itself, because the view and its turn_ may be destroyed
    // while it is suspended.
    const std::shared_ptr<int> turns = turn_;
    const int turn = ++*turns;
    // Gone, or moved on to another attachment (whose load then owns the ring), or its
    // window's session gone, while the disk answered.
    const auto gone = [this, &self, &session, &turns, turn] {
        if (!self || *turns != turn)
            return true;
        if (session)
            return false;
        isLoading_ = false;
        emit pictureChanged();
        return true;
    };
    // Copied, since new addresses for the same id replace model_ without ending this load.
    const ChatAttachmentModel attachment = model_;
    const QString thumbnail = thumbnailUrl();
    const QString id = attachment.id.trimmed();
    const QStringList keys = candidateKeys(attachment, thumbnail);
    // Memory first, at once; then the disk copies, read on the file pool.
    if (!id.isEmpty())
        if (auto full = session->bytes().heldFullImage(id)) {
            show(*full);
            co_return;
        }
    for (const QString &key : keys)
        if (auto held = session->bytes().cachedBytes(key); held && !held->isEmpty()) {
            show(*held);
            co_return;
        }
    // The ring shows from here when there is anything to fetch, the disk reads included.
    const QStringList candidates = fetchCandidates(attachment, thumbnail);
    if (!candidates.isEmpty()) {
        isLoading_ = true;
        emit pictureChanged();
    }
    if (!id.isEmpty()) {
        // A size of 0 or less counts as unknown, and no size is then expected of the cached bytes.
        const std::optional<qint64> expected =
            attachment.fileSize > 0 ? std::optional<qint64>(attachment.fileSize) : std::nullopt;
        QCoro::Task<std::optional<QByteArray>> loading =
            session->bytes().loadCachedBytes(id, expected);
        const std::optional<QByteArray> full = co_await std::move(loading);
        if (gone())
            co_return;
        if (full && !full->isEmpty()) {
            show(*full);
            co_return;
        }
    }
    // The disk copies are read one after another in key order, and each wait may outlast the view,
    // so the check is repeated every time.
    for (const QString &key : keys) {
        QCoro::Task<std::optional<QByteArray>> reading = session->bytes().readDownloadedFile(key);
        const std::optional<QByteArray> stored = co_await std::move(reading);
        if (gone())
            co_return;
        if (stored && !stored->isEmpty()) {
            show(*stored);
            co_return;
        }
    }
    // Without candidates this load never turned the ring on, so there is nothing to reset.
    if (candidates.isEmpty())
        co_return;
    std::optional<QByteArray> bytes;
    // A failed fetch is logged and leaves bytes empty, which leads to the same end as finding
    // nothing.
    try {
        QCoro::Task<std::optional<QByteArray>> fetching =
            session->bytes().fetchBytes(session->client(), id, candidates);
        std::optional<QByteArray> fetched = co_await std::move(fetching);
        bytes = fetched;
    } catch (const std::exception &error) {
        qDebug().noquote() << QStringLiteral("AppChatReplyThumbnail: failed to fetch bytes: %1")
                                  .arg(QString::fromUtf8(error.what()));
    }
    // A lost session is not tested here: it falls through to the end, which turns the ring off.
    if (!self || *turns != turn)
        co_return;
    if (bytes && !bytes->isEmpty() && session) {
        show(*bytes);
        co_return;
    }
    // hasPicture_ is left alone, so a picture the listener delivered in the meantime stays.
    isLoading_ = false;
    emit pictureChanged();
}

} // namespace vesk

#include "attachment_view_state.h"

#include "app_image_cache_service.h"
#include "core/storage/off_thread.h"
#include "image_preview_state.h"
#include "media/data/chat_attachment_bytes_manager.h"
#include "media/data/downloads_view_model.h"
#include "media_formats.h"
#include "media_image_provider.h"
#include "media_session.h"
#include "reply_thumbnail_state.h"

#include <QBuffer>
#include <QImageReader>
#include <QPointer>
#include <QTimer>

#include <utility>

namespace vesk {

namespace {

// The longest side a picture is decoded to when it is only checked.
constexpr int kCheckedEdge = 256;

// Whether the bytes are a picture that decodes: one frame, reduced (a JPEG decodes reduced at
// a fraction of the cost), then let go. On the file pool.
bool isReadablePicture(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return false;
    QImageReader reader(&buffer);
    if (!reader.canRead())
        return false;
    const QSize natural = reader.size();
    if (natural.isValid() && (natural.width() > kCheckedEdge || natural.height() > kCheckedEdge))
        reader.setScaledSize(natural.scaled(kCheckedEdge, kCheckedEdge, Qt::KeepAspectRatio)
                                 .expandedTo(QSize(1, 1)));
    return !reader.read().isNull();
}

} // namespace

AttachmentViewState::AttachmentViewState(QObject *parent) : QObject(parent) {}

AttachmentViewState::~AttachmentViewState()
{
    detach();
}

void AttachmentViewState::componentComplete()
{
    complete_ = true;
    if (!session_)
        if (QQmlEngine *engine = qmlEngine(this))
            session_ = &MediaSession::of(engine);
    attach();
}

void AttachmentViewState::setSession(MediaSession *session)
{
    detach();
    session_ = session;
    complete_ = true;
    attach();
}

void AttachmentViewState::setAttachment(const QJsonObject &json)
{
    if (json == json_)
        return;
    const ChatAttachmentModel before = model_;
    json_ = json;
    try {
        model_ = ChatAttachmentModel::fromJson(json);
    } catch (const std::exception &) {
        model_ = ChatAttachmentModel{};
    }
    presentation_ = AttachmentPresentation::of(model_, asFileRow_, [this](const QString &address) {
        return session_ ? session_->resolve(address) : address;
    });
    emit attachmentChanged();
    const bool same = before.id == model_.id && before.fileSize == model_.fileSize &&
                      before.fileUrl == model_.fileUrl &&
                      before.thumbnailUrl == model_.thumbnailUrl &&
                      before.downloadUrl == model_.downloadUrl;
    if (!same && complete_) {
        detach();
        attach();
    }
    emit downloadChanged();
}

void AttachmentViewState::setAsFileRow(bool value)
{
    if (asFileRow_ == value)
        return;
    asFileRow_ = value;
    presentation_.showsTile = !value && (presentation_.isImage || presentation_.isVideo);
    emit attachmentChanged();
}

void AttachmentViewState::attach()
{
    if (!session_ || !complete_)
        return;
    presentation_ = AttachmentPresentation::of(
        model_, asFileRow_, [this](const QString &address) { return session_->resolve(address); });
    emit attachmentChanged();
    // Without an id nothing can name this attachment's bytes to a listener; its picture and a
    // local copy are still looked for by its addresses.
    listenedId_ = model_.id.trimmed();
    if (!listenedId_.isEmpty()) {
        const QPointer<AttachmentViewState> self(this);
        listener_ = session_->bytes().addListener(listenedId_, [self](const QByteArray &bytes) {
            if (!self || bytes.isEmpty())
                return;
            self->hasPicture_ = true;
            ++self->pictureGeneration_;
            emit self->pictureChanged();
        });
    }
    downloadWatch_ = connect(&session_->downloads(), &DownloadsViewModel::itemChanged, this,
                             [this](const QString &id) {
                                 if (id == model_.id)
                                     emit downloadChanged();
                             });
    evictionWatch_ = connect(&session_->images(), &AppImageCacheService::evicted, this,
                             [this] { emit pictureChanged(); });
    hasPicture_ = session_->bytes().cachedBytes(pictureKey()).has_value();
    emit pictureChanged();
    emit downloadChanged();
    if (presentation_.showsTile && !hasPicture_)
        loadPicture();
    // After the current event, as the view's first frame comes first.
    QTimer::singleShot(0, this, [this] {
        if (session_ && !downloaded())
            session_->downloads().findExistingDownload(model_);
    });
}

void AttachmentViewState::detach()
{
    // A load still out for the attachment that goes no longer owns the ring; the next one
    // starts it again if it has something to load.
    ++pictureTurn_;
    if (std::exchange(isLoading_, false))
        emit pictureChanged();
    if (session_ && listener_ >= 0)
        session_->bytes().removeListener(listenedId_, listener_);
    listener_ = -1;
    disconnect(downloadWatch_);
    disconnect(evictionWatch_);
}

QCoro::Task<> AttachmentViewState::loadPicture()
{
    const QPointer<AttachmentViewState> self(this);
    const QPointer<MediaSession> session = session_;
    const int turn = pictureTurn_;
    // Gone, or moved on to another attachment or session (whose load then owns the ring), or
    // its window's session gone, while the disk answered.
    const auto gone = [this, &self, &session, turn] {
        if (!self || pictureTurn_ != turn)
            return true;
        if (session)
            return false;
        isLoading_ = false;
        emit pictureChanged();
        return true;
    };
    // A picture is taken from where it costs least: held in memory or on disk under its id or
    // any key it may be kept under, then the files this client made (an upload in flight shows
    // its own picture), then its thumbnail over the network. A video takes only its thumbnail.
    // The disk is read on the file pool; the view or its window may be gone when it answers.
    const ChatAttachmentModel attachment = model_;
    QStringList candidates;
    if (presentation_.isImage) {
        // Local files first; the byte cache reads only those this client made.
        for (const QString &address : ReplyThumbnailState::fetchCandidates(attachment, QString())) {
            if (!address.startsWith(QLatin1String("http://")) &&
                !address.startsWith(QLatin1String("https://")))
                candidates.append(address);
        }
    }
    for (const QString &address : {presentation_.thumbnailUrl, attachment.thumbnailUrl.trimmed()}) {
        if (!address.isEmpty() && !candidates.contains(address))
            candidates.append(address);
    }
    if (presentation_.isImage) {
        const std::optional<qint64> expected =
            attachment.fileSize > 0 ? std::optional<qint64>(attachment.fileSize) : std::nullopt;
        const QStringList keys =
            ReplyThumbnailState::candidateKeys(attachment, presentation_.thumbnailUrl);
        std::optional<QByteArray> held = session->bytes().heldFullImage(attachment.id);
        for (qsizetype i = 0; i < keys.size() && !(held && !held->isEmpty()); ++i)
            held = session->bytes().cachedBytes(keys.at(i));
        // The ring shows from here when there is anything to fetch, the disk reads included.
        if (!(held && !held->isEmpty()) && !candidates.isEmpty()) {
            isLoading_ = true;
            emit pictureChanged();
        }
        if (!(held && !held->isEmpty())) {
            QCoro::Task<std::optional<QByteArray>> loading =
                session->bytes().loadCachedBytes(attachment.id, expected);
            held = co_await std::move(loading);
            if (gone())
                co_return;
        }
        for (qsizetype i = 0; i < keys.size() && !(held && !held->isEmpty()); ++i) {
            QCoro::Task<std::optional<QByteArray>> reading =
                session->bytes().readDownloadedFile(keys.at(i));
            held = co_await std::move(reading);
            if (gone())
                co_return;
        }
        if (held && !held->isEmpty()) {
            ChatAttachmentBytesManager &cache = session->bytes();
            if (!cache.cachedBytes(pictureKey()))
                cache.rememberBytes(pictureKey(), *held);
            isLoading_ = false;
            hasPicture_ = true;
            ++pictureGeneration_;
            emit pictureChanged();
            co_return;
        }
    }
    if (candidates.isEmpty())
        co_return;
    if (!isLoading_) {
        isLoading_ = true;
        emit pictureChanged();
    }
    QCoro::Task<std::optional<QByteArray>> fetching =
        session->bytes().fetchBytes(session->client(), model_.id, candidates);
    std::optional<QByteArray> bytes = co_await std::move(fetching);
    // Bytes of an attachment this view no longer shows are not kept under its new one's key.
    if (!self || pictureTurn_ != turn)
        co_return;
    isLoading_ = false;
    // The session is the window's and may have gone before this view.
    if (bytes && !bytes->isEmpty() && session_) {
        // Kept under the attachment too, so that the picture's address names it.
        if (!session_->bytes().cachedBytes(pictureKey()))
            session_->bytes().rememberBytes(pictureKey(), *bytes);
        hasPicture_ = true;
        ++pictureGeneration_;
    }
    emit pictureChanged();
}

DownloadItem AttachmentViewState::download() const
{
    if (!session_ || model_.id.isEmpty())
        return DownloadItem{};
    return session_->downloads().item(model_.id);
}

bool AttachmentViewState::downloaded() const
{
    return download().status == DownloadStatus::completed;
}

AttachmentViewState::Control AttachmentViewState::control() const
{
    const DownloadItem item = download();
    switch (item.status) {
    case DownloadStatus::downloading:
        return item.progress >= 1 ? SavingFile : Progress;
    case DownloadStatus::failed:
        return Retry;
    case DownloadStatus::completed:
        return NoControl;
    case DownloadStatus::idle:
        break;
    }
    return StartDownload;
}

AttachmentViewState::Subtitle AttachmentViewState::subtitle() const
{
    const DownloadItem item = download();
    if (item.status == DownloadStatus::downloading)
        return item.progress >= 1 ? SavingSubtitle : ProgressSubtitle;
    if (item.status == DownloadStatus::failed)
        return FailedSubtitle;
    return SizeSubtitle;
}

QString AttachmentViewState::failureKey() const
{
    const DownloadItem item = download();
    return item.errorText() == QLatin1String(DownloadsViewModel::kTooLargeKey)
               ? item.errorText()
               : QStringLiteral("chat.download_failed");
}

QString AttachmentViewState::progressText() const
{
    return MediaFormats::formatDownloadProgress(download());
}

QString AttachmentViewState::sizeText() const
{
    return MediaFormats::formatFileSize(model_.fileSize);
}

QString AttachmentViewState::tooltipLabel() const
{
    return MediaFormats::formatIsolatedFileLabel(model_.fileName, sizeText());
}

QString AttachmentViewState::pictureKey() const
{
    const QString id = model_.id.trimmed();
    return id.isEmpty() ? QStringLiteral("attachment-view:%1").arg(quintptr(this)) : id;
}

QString AttachmentViewState::pictureSource() const
{
    if (!session_ || !hasPicture_)
        return {};
    return MediaImageProvider::sourceFor(
        pictureKey(),
        QStringLiteral("%1.%2").arg(session_->images().generation()).arg(pictureGeneration_));
}

void AttachmentViewState::openMedia()
{
    openDownloadedMedia();
}

void AttachmentViewState::tapControl()
{
    if (!session_)
        return;
    switch (control()) {
    case Progress:
        session_->downloads().cancel(model_.id);
        return;
    case Retry:
    case StartDownload:
        if (presentation_.isImage)
            openDownloadedMedia();
        else
            session_->downloads().startDownload(model_);
        return;
    case SavingFile:
    case NoControl:
        return;
    }
}

void AttachmentViewState::tapRow()
{
    if (!session_)
        return;
    const DownloadItem item = download();
    if (item.status == DownloadStatus::downloading)
        return;
    if (item.status != DownloadStatus::completed || item.filePathText().isEmpty()) {
        session_->downloads().startDownload(model_);
        return;
    }
    switch (presentation_.opensAs) {
    case AttachmentPresentation::ImagePreview:
        openDownloadedMedia();
        return;
    case AttachmentPresentation::VideoPreview:
    case AttachmentPresentation::AudioPreview:
        emit openMediaPreview(item.filePathText(), presentation_.displayName,
                              presentation_.opensAs == AttachmentPresentation::VideoPreview);
        return;
    case AttachmentPresentation::DefaultProgram:
        emit openedFile(session_->downloads().openFile(item.filePathText()));
        return;
    }
}

QCoro::Task<> AttachmentViewState::openDownloadedMedia()
{
    if (!session_ || model_.id.isEmpty())
        co_return;
    const QPointer<AttachmentViewState> self(this);
    MediaSession *session = session_;
    const ChatAttachmentModel attachment = model_;
    const DownloadItem first = download();
    if (first.status == DownloadStatus::downloading) {
        session->downloads().cancel(attachment.id);
        co_return;
    }
    if (first.status != DownloadStatus::completed) {
        co_await session->downloads().startDownload(attachment);
        if (!self)
            co_return;
    }
    const DownloadItem item = download();
    if (item.status != DownloadStatus::completed || isOpening_)
        co_return;
    const QString path = item.filePathText();
    if (path.isEmpty())
        co_return;
    isOpening_ = true;
    emit isOpeningChanged();
    if (presentation_.isVideo) {
        emit openMediaPreview(path, presentation_.displayName, true);
    } else {
        // Read and checked on the file pool, up to what the preview can show. The view, or
        // its window's session, may be gone when either answers.
        QCoro::Task<std::optional<QByteArray>> reading =
            ChatAttachmentBytesManager::readLocalFile(path, ImagePreviewState::kLargestShownBytes);
        const std::optional<QByteArray> bytes = co_await std::move(reading);
        if (!self)
            co_return;
        bool readable = false;
        if (bytes && session_) {
            auto check = [picture = *bytes] { return isReadablePicture(picture); };
            QCoro::Task<bool> checking = runOffThread(std::move(check));
            readable = co_await std::move(checking);
            if (!self)
                co_return;
        }
        if (readable && session_)
            emit openImagePreview(presentation_.displayName, sizeText(), *bytes);
    }
    isOpening_ = false;
    emit isOpeningChanged();
}

} // namespace vesk

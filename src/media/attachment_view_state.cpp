#include "attachment_view_state.h"

#include "app_image_cache_service.h"
#include "media/data/chat_attachment_bytes_manager.h"
#include "media/data/downloads_view_model.h"
#include "media_formats.h"
#include "media_image_provider.h"
#include "media_session.h"
#include "reply_thumbnail_state.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QPointer>
#include <QTimer>

namespace vesk {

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
    if (session_ && listener_ >= 0)
        session_->bytes().removeListener(listenedId_, listener_);
    listener_ = -1;
    disconnect(downloadWatch_);
    disconnect(evictionWatch_);
}

QCoro::Task<> AttachmentViewState::loadPicture()
{
    ChatAttachmentBytesManager &cache = session_->bytes();
    // A picture is taken from where it costs least: held in memory or on disk under its id or
    // any key it may be kept under, then the files this client made (an upload in flight shows
    // its own picture), then its thumbnail over the network. A video takes only its thumbnail.
    if (presentation_.isImage) {
        const std::optional<qint64> expected =
            model_.fileSize > 0 ? std::optional<qint64>(model_.fileSize) : std::nullopt;
        std::optional<QByteArray> held = cache.loadCachedBytes(model_.id, expected);
        const QStringList keys =
            ReplyThumbnailState::candidateKeys(model_, presentation_.thumbnailUrl);
        for (qsizetype i = 0; i < keys.size() && !(held && !held->isEmpty()); ++i)
            held = cache.cachedBytes(keys.at(i));
        for (qsizetype i = 0; i < keys.size() && !(held && !held->isEmpty()); ++i)
            held = cache.readDownloadedFile(keys.at(i));
        if (held && !held->isEmpty()) {
            if (!cache.cachedBytes(pictureKey()))
                cache.rememberBytes(pictureKey(), *held);
            hasPicture_ = true;
            ++pictureGeneration_;
            emit pictureChanged();
            co_return;
        }
    }
    QStringList candidates;
    if (presentation_.isImage) {
        // Local files first; the byte cache reads only those this client made.
        for (const QString &address : ReplyThumbnailState::fetchCandidates(model_, QString())) {
            if (!address.startsWith(QLatin1String("http://")) &&
                !address.startsWith(QLatin1String("https://")))
                candidates.append(address);
        }
    }
    for (const QString &address : {presentation_.thumbnailUrl, model_.thumbnailUrl.trimmed()}) {
        if (!address.isEmpty() && !candidates.contains(address))
            candidates.append(address);
    }
    if (candidates.isEmpty())
        co_return;
    const QPointer<AttachmentViewState> self(this);
    isLoading_ = true;
    emit pictureChanged();
    std::optional<QByteArray> bytes =
        co_await session_->bytes().fetchBytes(session_->client(), model_.id, candidates);
    if (!self)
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
        QFile file(path);
        QByteArray bytes;
        if (file.open(QIODevice::ReadOnly))
            bytes = file.readAll();
        // One frame decoded as a check, then let go.
        QBuffer buffer(&bytes);
        QImageReader reader(&buffer);
        if (!bytes.isEmpty() && reader.canRead() && !reader.read().isNull())
            emit openImagePreview(presentation_.displayName, sizeText(), bytes);
    }
    isOpening_ = false;
    emit isOpeningChanged();
}

} // namespace vesk

/*
 * Drives a picture preview: it shows the best bytes memory holds at once, then looks for the full
 * picture on disk and last on the network. Whatever is found passes through show, which parks the
 * bytes in the session's byte cache under a key of this preview, where the image provider looks
 * them up. Loading needs a session and begins once. Copying and saving work on the bytes at hand
 * and run their slow part off the thread. The preview may be destroyed during a wait, so the
 * coroutines check for that before touching members again.
 */
#include "image_preview_state.h"

#include "app_image_cache_service.h"
#include "core/app/app_paths.h"
#include "core/storage/off_thread.h"
#include "media/data/chat_attachment_bytes_manager.h"
#include "media/data/media_address_log.h"
#include "media_formats.h"
#include "media_image_provider.h"
#include "media_session.h"
#include "ui_kit/images/app_icons.h"

#include <QClipboard>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPointer>
#include <QSaveFile>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace vesk {

// The object's own address makes the key differ between previews that are open together, so one
// cannot replace or release another's picture.
ImagePreviewState::ImagePreviewState(QObject *parent)
    : QObject(parent), shownKey_(QStringLiteral("image-preview:%1").arg(quintptr(this)))
{}

ImagePreviewState::~ImagePreviewState()
{
    // The picture was parked under this preview's own key for the image provider; nobody
    // else asks for it once the preview closes.
    if (session_ && shown_)
        session_->bytes().release(shownKey_);
}

void ImagePreviewState::componentComplete()
{
    // A session given through setSession beforehand wins over the engine's. By now QML has
    // assigned the initial properties, so start sees the address and the bytes.
    if (!session_)
        if (QQmlEngine *engine = qmlEngine(this))
            session_ = &MediaSession::of(engine);
    start();
}

void ImagePreviewState::setSession(MediaSession *session)
{
    session_ = session;
}

void ImagePreviewState::setImageUrl(const QString &url)
{
    if (imageUrl_ == url)
        return;
    imageUrl_ = url;
    emit inputsChanged();
}

void ImagePreviewState::setImageBytes(const QByteArray &bytes)
{
    if (imageBytes_ == bytes)
        return;
    imageBytes_ = bytes;
    emit inputsChanged();
}

void ImagePreviewState::setTitle(const QString &title)
{
    if (title_ == title)
        return;
    title_ = title;
    emit inputsChanged();
}

// The addresses to try, in order; empty when there is nothing to fetch, which callers take as the
// sign not to load. A server path gives two entries, the path as written and its resolved form; an
// address that resolves to itself gives one.
QStringList ImagePreviewState::candidates() const
{
    const QString trimmed = imageUrl_.trimmed();
    if (trimmed.isEmpty() || isAssetAddress(trimmed))
        return {};
    // A server path ("/media/…") is fetched where the session resolves it; the address as
    // written stays first, for what the caches already hold under it.
    if (session_ && !ChatAttachmentBytesManager::isDataAddress(trimmed)) {
        const QString resolved = session_->resolve(trimmed).trimmed();
        if (!resolved.isEmpty() && resolved != trimmed)
            return {trimmed, resolved};
    }
    return {trimmed};
}

bool ImagePreviewState::isAssetAddress(const QString &address)
{
    return address.startsWith(QLatin1String("assets/"));
}

QString ImagePreviewState::assetSource(const QString &address)
{
    // Only a picture inside the bundled assets: no way up and out of the folder.
    const QString inside = address.mid(QLatin1String("assets/").size());
    // Whole path parts are compared, so "assets/../x.png" is refused while "assets/a..b.png"
    // passes.
    if (inside.isEmpty() || inside.contains(QLatin1Char('\\')) ||
        inside.split(QLatin1Char('/')).contains(QStringLiteral("..")))
        return {};
    const QUrl icon = AppIcons::urlFor(address);
    if (!icon.isEmpty())
        return icon.toString();
    return QUrl::fromLocalFile(QDir(AppPaths::assetsFolder()).filePath(inside)).toString();
}

QString ImagePreviewState::pictureSource() const
{
    if (!shown_)
        return fallbackSource_;
    // The generation is part of the source, so each new picture gives a new text and the view asks
    // the provider again, though the key stays the same.
    return MediaImageProvider::sourceFor(shownKey_, QString::number(shownGeneration_));
}

bool ImagePreviewState::showsError() const
{
    return !shown_ && fallbackSource_.isEmpty() && !isLoading_ && started_;
}

void ImagePreviewState::show(const QByteArray &bytes, bool full)
{
    // A picture over the limit leaves the one already shown in place. When it was the full one,
    // loading still has to end, or the view would wait forever.
    if (bytes.size() > kLargestShownBytes) {
        qDebug().noquote() << QStringLiteral("AppImagePreviewDialog: picture of %1 bytes is too "
                                             "large to show")
                                  .arg(bytes.size());
        if (full)
            isLoading_ = false;
        emit pictureChanged();
        return;
    }
    shown_ = bytes;
    // The bytes must be in the cache before pictureChanged goes out, since the view may ask the
    // provider for them as soon as it sees the new source.
    if (session_)
        session_->bytes().rememberBytes(shownKey_, bytes);
    ++shownGeneration_;
    if (full) {
        hasFullImage_ = true;
        isLoading_ = false;
    }
    emit pictureChanged();
}

void ImagePreviewState::start()
{
    // Without a session started_ stays false, so a later call can still begin the load.
    if (started_ || !session_)
        return;
    started_ = true;
    ChatAttachmentBytesManager &cache = session_->bytes();
    if (isAssetAddress(imageUrl_.trimmed()) && imageBytes_.isEmpty()) {
        // A bundled picture is drawn from the assets as it stands; there is nothing to fetch.
        fallbackSource_ = assetSource(imageUrl_.trimmed());
        emit pictureChanged();
        return;
    }
    const QStringList urls = candidates();
    // Memory only here: a disk copy is read on the file pool by the full-resolution load.
    for (const QString &candidate : urls) {
        // A full picture in memory, or one carried by the address itself, ends the work here; no
        // load is queued.
        if (auto full = cache.heldFullImage(candidate)) {
            show(*full, true);
            return;
        }
        if (ChatAttachmentBytesManager::isDataAddress(candidate)) {
            if (auto decoded = ChatAttachmentBytesManager::decodeDataAddress(candidate);
                decoded && !decoded->isEmpty()) {
                show(*decoded, true);
                return;
            }
        }
    }
    if (!imageBytes_.isEmpty()) {
        show(imageBytes_, false);
    } else {
        for (const QString &candidate : urls) {
            if (auto held = cache.cachedBytes(candidate); held && !held->isEmpty()) {
                show(*held, false);
                break;
            }
        }
    }
    if (urls.isEmpty()) {
        emit pictureChanged();
        return;
    }
    isLoading_ = true;
    emit pictureChanged();
    // The load begins from the event loop, after start has returned; with this as context, the
    // timer does nothing if the preview is gone by then.
    QTimer::singleShot(0, this, [this] { loadFullImage(); });
}

void ImagePreviewState::reportProgress(qint64 received, qint64 total)
{
    // The length is unknown, so no fraction can be given and an earlier one is withdrawn.
    if (total < 1) {
        if (progress_) {
            progress_.reset();
            emit progressChanged();
        }
        return;
    }
    const double fraction = std::clamp(double(received) / double(total), 0.0, 1.0);
    // Steps under one hundredth are swallowed to spare the view: after 0.50, 0.505 is dropped and
    // 0.52 is reported. The end passes whatever the step, and the check below keeps it from being
    // sent twice.
    if (std::abs(fraction - progress_.value_or(0)) >= 0.01 || fraction == 1.0) {
        if (progress_ == fraction)
            return;
        progress_ = fraction;
        emit progressChanged();
    }
}

// Tries each address on disk, then the full picture from the network, then any version of it. The
// first bytes that are not empty win.
QCoro::Task<> ImagePreviewState::loadFullImage()
{
    const QStringList urls = candidates();
    if (urls.isEmpty() || !session_) {
        isLoading_ = false;
        emit pictureChanged();
        co_return;
    }
    const Liveness::Guard alive = liveness_.guard();
    const QPointer<ImagePreviewState> self(this);
    // A full-resolution copy kept on disk under an address, read on the file pool.
    for (const QString &candidate : urls) {
        QCoro::Task<std::optional<QByteArray>> loading =
            session_->bytes().loadCachedBytes(candidate);
        const std::optional<QByteArray> full = co_await std::move(loading);
        if (!alive)
            co_return;
        if (full && !full->isEmpty()) {
            show(*full, true);
            co_return;
        }
        // The session is the window's and may have gone before this view.
        if (!session_) {
            isLoading_ = false;
            emit pictureChanged();
            co_return;
        }
    }
    std::optional<QByteArray> bytes;
    try {
        // The callback holds a guarded pointer because the fetch may still report after the
        // preview has closed.
        ChatAttachmentBytesManager::Progress onProgress = [self](qint64 received, qint64 total) {
            if (self)
                self->reportProgress(received, total);
        };
        QCoro::Task<std::optional<QByteArray>> fetchingFull =
            session_->bytes().fetchFullImage(session_->client(), urls, onProgress);
        std::optional<QByteArray> full = co_await std::move(fetchingFull);
        if (!alive)
            co_return;
        bytes = full;
        // The session is the window's and may have gone before this view.
        if ((!bytes || bytes->isEmpty()) && session_) {
            QCoro::Task<std::optional<QByteArray>> fetchingAny =
                session_->bytes().fetchBytes(session_->client(), {}, urls);
            std::optional<QByteArray> any = co_await std::move(fetchingAny);
            bytes = any;
        }
    } catch (const std::exception &error) {
        // An exception leaves bytes without a picture, so control falls through to the failure
        // path below. No member is touched here, since the preview may already be gone.
        qDebug().noquote() << QStringLiteral(
                                  "AppImagePreviewDialog: failed to load high-res image: %1")
                                  .arg(QString::fromUtf8(error.what()));
    }
    if (!alive)
        co_return;
    if (bytes && !bytes->isEmpty()) {
        // A fetch of unknown length has reported no fraction, so the end is set by hand.
        progress_ = 1;
        emit progressChanged();
        show(*bytes, true);
        co_return;
    }
    isLoading_ = false;
    emit pictureChanged();
}

void ImagePreviewState::zoomAt(double factor, const QPointF &point, const QSizeF &area,
                               const QSizeF &picture)
{
    // Written as a negation so that NaN is refused along with zero and negative factors.
    if (!(factor > 0) || !std::isfinite(factor))
        return;
    const double next = std::clamp(scale_ * factor, kMinScale, kMaxScale);
    // The step is taken after clamping, so at a scale limit it is 1 and the picture does not
    // drift. Points and offsets count from the centre of the area: with step 2, offset 0 and point
    // 100 the offset becomes -100.
    const double step = next / scale_;
    scale_ = next;
    // The point under the pointer stays where it is.
    offset_ = point - (point - offset_) * step;
    panBy({0, 0}, area, picture);
}

void ImagePreviewState::panBy(const QPointF &delta, const QSizeF &area, const QSizeF &picture)
{
    // Half of what overhangs the area is the room on each side: a picture 400 wide at scale 3 in
    // an area of 800 may move 200 either way. One that fits has no room and stays centred.
    const double spareX = std::max(0.0, (picture.width() * scale_ - area.width()) / 2);
    const double spareY = std::max(0.0, (picture.height() * scale_ - area.height()) / 2);
    offset_ = QPointF(std::clamp(offset_.x() + delta.x(), -spareX, spareX),
                      std::clamp(offset_.y() + delta.y(), -spareY, spareY));
    emit viewChanged();
}

void ImagePreviewState::resetView()
{
    scale_ = 1;
    offset_ = {};
    emit viewChanged();
}

// The bytes to copy or save, in order of preference: what is shown, what was handed in, what the
// caches hold. The result is never an empty array, only none.
std::optional<QByteArray> ImagePreviewState::currentImageBytes() const
{
    if (shown_ && !shown_->isEmpty())
        return shown_;
    if (!imageBytes_.isEmpty())
        return imageBytes_;
    if (!session_)
        return std::nullopt;
    // Memory only: a copy, a save or the menu never waits on the disk.
    ChatAttachmentBytesManager &cache = session_->bytes();
    for (const QString &candidate : candidates()) {
        for (auto found : {cache.heldFullImage(candidate), cache.cachedBytes(candidate)})
            if (found && !found->isEmpty())
                return found;
    }
    return std::nullopt;
}

bool ImagePreviewState::takeContextMenu()
{
    if (isLoading_)
        return false;
    const auto bytes = currentImageBytes();
    if (!bytes || bytes->isEmpty())
        return false;
    // Only a granted request restarts the clock, so refused repeats do not prolong the wait.
    if (lastMenu_ && lastMenu_->elapsed() < kMenuRepeatMs)
        return false;
    lastMenu_.emplace();
    lastMenu_->start();
    return true;
}

void ImagePreviewState::copyImage()
{
    // With no bytes the empty array fails to decode, so that case also ends in
    // copyFinished(false).
    decodeAndCopy(currentImageBytes().value_or(QByteArray()));
}

QCoro::Task<> ImagePreviewState::decodeAndCopy(QByteArray bytes)
{
    const QPointer<ImagePreviewState> self(this);
    // QImage, unlike QPixmap, may be used outside the GUI thread.
    QCoro::Task<QImage> decoding = runOffThread([bytes] { return QImage::fromData(bytes); });
    const QImage image = co_await std::move(decoding);
    // A preview closed meanwhile copies nothing: the user has moved on.
    if (!self)
        co_return;
    if (image.isNull()) {
        qDebug().noquote()
            << "AppImagePreviewDialog: error copying image to clipboard: not a picture";
        emit copyFinished(false);
        co_return;
    }
    QGuiApplication::clipboard()->setImage(image);
    emit copyFinished(true);
}

QString ImagePreviewState::defaultFileName() const
{
    return MediaFormats::defaultImageFileName(title_, currentImageBytes().value_or(QByteArray()),
                                              QDateTime::currentMSecsSinceEpoch());
}

void ImagePreviewState::saveTo(const QUrl &file)
{
    const auto bytes = currentImageBytes();
    // An address that is not a local file gives an empty path and is answered as a failed save.
    const QString path = file.isLocalFile() ? file.toLocalFile() : QString();
    if (!bytes || path.isEmpty()) {
        qDebug().noquote() << "AppImagePreviewDialog: error saving image: nothing to save";
        emit saveFinished(false);
        return;
    }
    writeFile(path, *bytes);
}

QCoro::Task<> ImagePreviewState::writeFile(QString path, QByteArray bytes)
{
    const QPointer<ImagePreviewState> self(this);
    // The file dialog has asked before replacing a file, so the chosen file is written whole.
    // A preview closed meanwhile still gets its file; only the answer goes nowhere.
    QCoro::Task<QString> writing = runOffThread([path, bytes] {
        // QSaveFile writes to a temporary file and puts it in place on commit, so a failed write
        // leaves the old file as it was.
        QSaveFile out(path);
        // An empty text means success to the code below, so a failure without a message needs one
        // of its own.
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
            return out.errorString().isEmpty() ? QStringLiteral("not written") : out.errorString();
        return QString();
    });
    const QString error = co_await std::move(writing);
    if (!error.isEmpty())
        qDebug().noquote() << "AppImagePreviewDialog: error saving image: " + error;
    if (self)
        emit saveFinished(error.isEmpty());
}

} // namespace vesk

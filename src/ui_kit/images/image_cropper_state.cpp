/*
 * Loads a picture from bytes or a local file, lets gestures and a slider transform it, and crops
 * it from the original. Decoding and cropping run off the thread through coroutines, which get
 * copies of their input and check that the object still exists before they touch it again. The
 * frame shows a reduced preview_, while pictureSize_ keeps the original's size for geometry and
 * output. The controller owns the matrix, and its changed signal drives both the zoom value and
 * transformChanged.
 */
#include "image_cropper_state.h"

#include "core/storage/off_thread.h"
#include "crop_transform_controller.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace vesk {

namespace {

// A step of the scale this small is noise of the gesture, not a zoom the slider should show.
constexpr double kZoomTolerance = 0.01;

// A scale by `factor` that keeps `centre` in place.
QMatrix4x4 scaleAbout(double factor, QPointF centre)
{
    // The shift cancels the centre's movement: factor 2 about 110 gives -110, so 110 maps to 220 -
    // 110 = 110. The matrix constructor takes its values row by row.
    const auto f = float(factor);
    const auto x = float(centre.x() * (1 - factor));
    const auto y = float(centre.y() * (1 - factor));
    return QMatrix4x4(f, 0, 0, x, 0, f, 0, y, 0, 0, 1, 0, 0, 0, 0, 1);
}

QMatrix4x4 shiftBy(QPointF delta)
{
    return QMatrix4x4(1, 0, 0, float(delta.x()), 0, 1, 0, float(delta.y()), 0, 0, 1, 0, 0, 0, 0, 1);
}

// A reader over the file, else over the bytes; the devices live as long as the reader.
struct PictureReader
{
    // A path wins over the bytes. If the file can't be opened the reader has no device, which
    // callers test before reading.
    PictureReader(const QString &path, const QByteArray &bytes)
    {
        if (!path.isEmpty()) {
            file.setFileName(path);
            if (file.open(QIODevice::ReadOnly))
                reader.setDevice(&file);
        } else {
            buffer.setData(bytes);
            buffer.open(QIODevice::ReadOnly);
            reader.setDevice(&buffer);
        }
    }
    // Declared before the reader, so that the devices are destroyed after it.
    QFile file;
    QBuffer buffer;
    QImageReader reader;
};

// Never enlarges: with a side of 1000, 4000 x 3000 becomes 1333 x 1000, while 900 x 600 comes back
// unchanged, which callers take as "no scaling needed".
QSize shorterSideAtMost(QSize size, int side)
{
    const int shorter = std::min(size.width(), size.height());
    if (shorter <= side)
        return size;
    const double factor = double(side) / shorter;
    return QSize(std::max(1, int(std::lround(size.width() * factor))),
                 std::max(1, int(std::lround(size.height() * factor))));
}

struct Decoded
{
    QImage preview;
    QSize size;
};

// The frame's copy of the picture, decoded at its reduced size where the format can (JPEG
// decodes straight to it), and the original's size.
Decoded decodePreview(const QString &path, const QByteArray &bytes, int side)
{
    PictureReader picture(path, bytes);
    QImageReader &reader = picture.reader;
    if (!reader.device())
        return {};
    const QSize size = reader.size();
    if (size.isValid() && !size.isEmpty()) {
        const QSize scaled = shorterSideAtMost(size, side);
        if (scaled != size)
            reader.setScaledSize(scaled);
        QImage image = reader.read();
        if (image.isNull())
            return {};
        return {std::move(image), size};
    }
    // The size was not known in advance, so the picture is decoded in full and reduced afterwards.
    QImage image = reader.read();
    if (image.isNull())
        return {};
    const QSize original = image.size();
    const QSize scaled = shorterSideAtMost(original, side);
    if (scaled != original)
        image = image.scaled(scaled, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return {std::move(image), original};
}

} // namespace

ImageCropperState::ImageCropperState(QObject *parent)
    : QObject(parent), controller_(new CropTransformController(this))
{
    // Connected before transformChanged because slots run in the order of connection: whoever
    // hears transformChanged already finds the zoom up to date.
    tracking_ = connect(controller_, &CropTransformController::changed, this,
                        &ImageCropperState::trackZoom);
    connect(controller_, &CropTransformController::changed, this,
            &ImageCropperState::transformChanged);
}

ImageCropperState::~ImageCropperState()
{
    // The controller is a child, deleted only after this body, so its link to trackZoom is cut
    // first.
    QObject::disconnect(tracking_);
}

void ImageCropperState::setImageData(const QByteArray &bytes)
{
    if (imageData_ == bytes && !bytes.isEmpty())
        return;
    // Bytes and file exclude each other: setting one clears the other directly, without a second
    // load. Empty bytes leave the file alone, so load falls back to it.
    imageData_ = bytes;
    if (!bytes.isEmpty())
        source_.clear();
    load();
}

void ImageCropperState::setSource(const QUrl &file)
{
    if (source_ == file && !file.isEmpty())
        return;
    // The mirror of setImageData. An address that is not a local file still clears the bytes, and
    // load then finds no picture.
    source_ = file;
    if (!file.isEmpty())
        imageData_.clear();
    load();
}

QString ImageCropperState::sourcePath() const
{
    return source_.isLocalFile() ? source_.toLocalFile() : QString();
}

void ImageCropperState::load()
{
    // Until the new picture is decoded there is none: an earlier one must not be saved.
    const quint64 generation = ++generation_;
    preview_ = QImage();
    pictureSize_ = QSize();
    emit imageChanged();
    if (imageData_.isEmpty() && sourcePath().isEmpty())
        return;
    decode(generation);
}

QCoro::Task<> ImageCropperState::decode(quint64 generation)
{
    // The object may be destroyed during the wait; self lives in the coroutine and can be tested
    // afterwards.
    const QPointer<ImageCropperState> self(this);
    // The format is recognised from the contents; anything else leaves no picture.
    // Named first: GCC 12 mishandles temporaries that live across a co_await.
    QCoro::Task<Decoded> decoding = runOffThread([path = sourcePath(), bytes = imageData_] {
        return decodePreview(path, bytes, kPreviewSide);
    });
    Decoded decoded = co_await std::move(decoding);
    // If a second load starts while the first is decoding, generation_ is 2 when result 1 arrives,
    // and that result is dropped.
    if (!self || generation != generation_)
        co_return;
    preview_ = std::move(decoded.preview);
    pictureSize_ = decoded.size;
    emit imageChanged();
}

QImage ImageCropperState::readOriginal(const QString &path, const QByteArray &bytes, QRect clip,
                                       QSize scaled)
{
    PictureReader picture(path, bytes);
    QImageReader &reader = picture.reader;
    if (!reader.device())
        return {};
    // The clip is in the original's pixels and is taken before scaling; an invalid clip reads the
    // whole picture.
    if (clip.isValid())
        reader.setClipRect(clip);
    if (scaled.isValid() && !scaled.isEmpty())
        reader.setScaledSize(scaled);
    return reader.read();
}

QRectF ImageCropperState::pictureRect() const
{
    if (preview_.isNull() || pictureSize_.isEmpty())
        return QRectF(0, 0, kFrameSize, kFrameSize);
    const QSizeF size = pictureSize_;
    // The larger ratio makes the picture cover the frame. With a frame of 220, a 1000 x 500
    // picture gets 0.44 and is shown as 440 x 220 from x = -110, y = 0.
    const double scale = std::max(kFrameSize / size.width(), kFrameSize / size.height());
    const QSizeF shown = size * scale;
    return QRectF((kFrameSize - shown.width()) / 2, (kFrameSize - shown.height()) / 2,
                  shown.width(), shown.height());
}

QMatrix4x4 ImageCropperState::transform() const
{
    return controller_ ? controller_->matrix() : QMatrix4x4();
}

void ImageCropperState::setTransform(const QMatrix4x4 &matrix)
{
    if (controller_)
        controller_->setMatrix(matrix);
}

void ImageCropperState::zoomAt(double factor, const QPointF &point)
{
    // Written as !(factor > 0) so that NaN is refused along with zero and negative factors.
    if (!controller_ || !(factor > 0) || !std::isfinite(factor))
        return;
    // Multiplied from the left, so the point is in frame coordinates, after the current transform.
    controller_->setMatrix(scaleAbout(factor, point) * controller_->matrix());
}

void ImageCropperState::panBy(const QPointF &delta)
{
    if (!controller_)
        return;
    // The shift also comes last, so a delta of 10 moves the picture by 10 at any zoom.
    controller_->setMatrix(shiftBy(delta) * controller_->matrix());
}

void ImageCropperState::setZoomFromSlider(double value)
{
    if (!controller_)
        return;
    // The slider replaces the whole matrix, so earlier panning is lost. zoom_ is set before the
    // matrix, so that trackZoom, called by the change, normally finds nothing new to report.
    const double s = std::clamp(value, kMinZoom, kMaxZoom);
    if (zoom_ != s) {
        zoom_ = s;
        emit zoomChanged();
    }
    // About the frame's centre: a shift of -(s - 1) * 110 on both axes.
    controller_->setMatrix(scaleAbout(s, {kFrameSize / 2, kFrameSize / 2}));
}

void ImageCropperState::trackZoom()
{
    const double current = CropTransformController::largestScale(controller_->matrix());
    // Compared with the last reported zoom, so small steps add up until they count: from 1.5, a
    // scale of 1.505 is ignored and 1.52 is reported. The negated test ignores NaN as well.
    if (!(std::abs(current - zoom_) > kZoomTolerance))
        return;
    zoom_ = std::clamp(current, kMinZoom, kMaxZoom);
    emit zoomChanged();
}

void ImageCropperState::setSaving(bool saving)
{
    if (isSaving_ == saving)
        return;
    isSaving_ = saving;
    emit isSavingChanged();
}

void ImageCropperState::startCrop()
{
    if (!hasSourceImage()) {
        emit cropFinished(QVariant());
        return;
    }
    // One output pixel per picture pixel at zoom 1: the frame's square painted from the
    // original, through the transform, as the frame shows it.
    const QRectF shown = pictureRect();
    const QTransform view = transform().toTransform();
    const QSize size = pictureSize_;
    // An empty rectangle inside the optional means the whole picture; an empty optional would
    // cancel the crop.
    const auto whole = [](QSize, const QMatrix4x4 &) { return std::optional<QRect>(QRect()); };
    // Runs off the thread, so it captures copies of the geometry and not the object.
    startCrop(whole, 0, [shown, view, size](const QImage &original) -> QVariant {
        if (original.isNull())
            return QVariant();
        // For the 1000 x 500 picture shown 440 wide this is about 2.27, and the side becomes 220 *
        // 2.27 = 500, the original's shorter side.
        const double pixelsPerPoint = size.width() / shown.width();
        const int side = std::max(1, int(std::lround(kFrameSize * pixelsPerPoint)));
        QImage result(side, side, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds undefined pixels, and the transform may leave parts of the square
        // uncovered.
        result.fill(Qt::transparent);
        QPainter painter(&result);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.scale(pixelsPerPoint, pixelsPerPoint);
        // Combined with the scale above: view acts first, in frame units, and the result is then
        // enlarged to output pixels.
        painter.setTransform(view, true);
        painter.drawImage(shown, original);
        painter.end();
        return result;
    });
}

void ImageCropperState::startCrop(RegionOf region, int largestSide, Finish finish)
{
    if (!hasSourceImage() || !region || !finish) {
        emit cropFinished(QVariant());
        return;
    }
    // Set before runCrop, which can end at once and clear it when the region declines.
    setSaving(true);
    runCrop(std::move(region), largestSide, std::move(finish));
}

QCoro::Task<> ImageCropperState::runCrop(RegionOf region, int largestSide, Finish finish)
{
    const QPointer<ImageCropperState> self(this);
    // Asked on the calling thread before any wait, so the crop uses the transform of this moment
    // even if gestures continue.
    const std::optional<QRect> clip = region(pictureSize_, transform());
    if (!clip) {
        setSaving(false);
        emit cropFinished(QVariant());
        co_return;
    }
    QSize scaled;
    // A largestSide of 0 sets no limit. A 3000 x 3000 clip with a limit of 512 is read at 512 x
    // 512, and the output is square whatever the clip's shape.
    if (largestSide > 0 && clip->isValid() &&
        (clip->width() > largestSide || clip->height() > largestSide))
        scaled = QSize(largestSide, largestSide);
    QCoro::Task<QVariant> cropping = runOffThread(
        [path = sourcePath(), bytes = imageData_, clip = *clip, scaled,
         finish = std::move(finish)] { return finish(readOriginal(path, bytes, clip, scaled)); });
    const QVariant answer = co_await std::move(cropping);
    if (!self)
        co_return;
    // Cleared first, so that a listener of cropFinished already sees saving as over.
    setSaving(false);
    emit cropFinished(answer);
}

void ImageCropperState::release()
{
    QObject::disconnect(tracking_);
    if (controller_) {
        // Cuts every link from the controller to this object before deleting it, ahead of the
        // usual deletion with its parent.
        controller_->disconnect(this);
        delete controller_;
    }
}

} // namespace vesk

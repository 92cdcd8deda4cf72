#include "image_cropper_state.h"

#include "crop_transform_controller.h"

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
    const auto f = float(factor);
    const auto x = float(centre.x() * (1 - factor));
    const auto y = float(centre.y() * (1 - factor));
    return QMatrix4x4(f, 0, 0, x, 0, f, 0, y, 0, 0, 1, 0, 0, 0, 0, 1);
}

QMatrix4x4 shiftBy(QPointF delta)
{
    return QMatrix4x4(1, 0, 0, float(delta.x()), 0, 1, 0, float(delta.y()), 0, 0, 1, 0, 0, 0, 0, 1);
}

} // namespace

ImageCropperState::ImageCropperState(QObject *parent)
    : QObject(parent), controller_(new CropTransformController(this))
{
    tracking_ = connect(controller_, &CropTransformController::changed, this,
                        &ImageCropperState::trackZoom);
    connect(controller_, &CropTransformController::changed, this,
            &ImageCropperState::transformChanged);
}

ImageCropperState::~ImageCropperState()
{
    QObject::disconnect(tracking_);
}

void ImageCropperState::setImageData(const QByteArray &bytes)
{
    if (imageData_ == bytes && !bytes.isEmpty())
        return;
    imageData_ = bytes;
    // The format is recognised from the bytes; anything else leaves no picture.
    sourceImage_ = QImage::fromData(bytes);
    emit imageChanged();
}

QRectF ImageCropperState::pictureRect() const
{
    if (sourceImage_.isNull())
        return QRectF(0, 0, kFrameSize, kFrameSize);
    const QSizeF size = sourceImage_.size();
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
    if (!controller_ || !(factor > 0) || !std::isfinite(factor))
        return;
    controller_->setMatrix(scaleAbout(factor, point) * controller_->matrix());
}

void ImageCropperState::panBy(const QPointF &delta)
{
    if (!controller_)
        return;
    controller_->setMatrix(shiftBy(delta) * controller_->matrix());
}

void ImageCropperState::setZoomFromSlider(double value)
{
    if (!controller_)
        return;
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
    if (!(std::abs(current - zoom_) > kZoomTolerance))
        return;
    zoom_ = std::clamp(current, kMinZoom, kMaxZoom);
    emit zoomChanged();
}

QVariant ImageCropperState::crop()
{
    if (sourceImage_.isNull())
        return QVariant();
    if (!isSaving_) {
        isSaving_ = true;
        emit isSavingChanged();
    }
    // One output pixel per picture pixel at zoom 1.
    const QRectF shown = pictureRect();
    const double pixelsPerPoint = sourceImage_.width() / shown.width();
    const int side = std::max(1, int(std::lround(kFrameSize * pixelsPerPoint)));
    QImage result(side, side, QImage::Format_ARGB32_Premultiplied);
    result.fill(Qt::transparent);
    QPainter painter(&result);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.scale(pixelsPerPoint, pixelsPerPoint);
    painter.setTransform(transform().toTransform(), true);
    painter.drawImage(shown, sourceImage_);
    painter.end();
    return result;
}

void ImageCropperState::release()
{
    QObject::disconnect(tracking_);
    if (controller_) {
        controller_->disconnect(this);
        delete controller_;
    }
}

} // namespace vesk

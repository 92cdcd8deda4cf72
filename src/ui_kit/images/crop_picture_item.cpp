/*
 * Paints the cropper's preview in frame coordinates scaled to the item, and repaints whenever the
 * state reports a new picture or another state is set.
 */
#include "crop_picture_item.h"

#include <QPainter>

namespace vesk {

CropPictureItem::CropPictureItem(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void CropPictureItem::setCropper(ImageCropperState *cropper)
{
    if (cropper_ == cropper)
        return;
    // The former state may live on, and its changes must not repaint this item.
    QObject::disconnect(imageConnection_);
    cropper_ = cropper;
    if (cropper)
        imageConnection_ =
            connect(cropper, &ImageCropperState::imageChanged, this, [this] { update(); });
    emit cropperChanged();
    update();
}

void CropPictureItem::paint(QPainter *painter)
{
    if (!cropper_ || !cropper_->hasSourceImage())
        return;
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    // The item is the frame: its own size scales the state's frame coordinates.
    const double scale = width() / ImageCropperState::kFrameSize;
    // Only the width sets the scale, so the item has to be square to match the frame.
    painter->scale(scale, scale);
    painter->drawImage(cropper_->pictureRect(), cropper_->sourceImage());
}

} // namespace vesk

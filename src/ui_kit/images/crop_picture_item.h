#pragma once

#include "ui_kit/images/image_cropper_state.h"

#include <QPointer>
#include <QQuickPaintedItem>

namespace vesk {

// The cropper's picture, drawn where its state lays it in the frame (the item is the frame;
// the view applies the state's transform to it).
class CropPictureItem : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(vesk::ImageCropperState *cropper READ cropper WRITE setCropper NOTIFY cropperChanged)

public:
    explicit CropPictureItem(QQuickItem *parent = nullptr);

    ImageCropperState *cropper() const { return cropper_; }
    void setCropper(ImageCropperState *cropper);

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void cropperChanged();

private:
    QPointer<ImageCropperState> cropper_;
    QMetaObject::Connection imageConnection_;
};

} // namespace vesk

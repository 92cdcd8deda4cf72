#pragma once

#include <QByteArray>
#include <QImage>
#include <QMatrix4x4>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QQmlEngine>
#include <QRectF>
#include <QVariant>

namespace vesk {

class CropTransformController;

// The image cropper's state: the picked picture decoded from its bytes, the 220 × 220 crop
// frame, the transform that gestures and the slider change, and the zoom the slider shows.
// A gesture that changes the scale by more than 0.01 brings the slider along (clamped to
// 1..4); a pan or a smaller step leaves it, and so draws nothing new.
class ImageCropperState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QByteArray imageData READ imageData WRITE setImageData NOTIFY imageChanged)
    Q_PROPERTY(bool hasSourceImage READ hasSourceImage NOTIFY imageChanged)
    // Where the picture lies in the frame before any transform: covering it, centred.
    Q_PROPERTY(QRectF pictureRect READ pictureRect NOTIFY imageChanged)
    Q_PROPERTY(double frameSize READ frameSize CONSTANT)
    Q_PROPERTY(double minZoom READ minZoom CONSTANT)
    Q_PROPERTY(double maxZoom READ maxZoom CONSTANT)
    Q_PROPERTY(double zoom READ zoom NOTIFY zoomChanged)
    Q_PROPERTY(QMatrix4x4 transform READ transform NOTIFY transformChanged)
    Q_PROPERTY(bool isSaving READ isSaving NOTIFY isSavingChanged)

public:
    explicit ImageCropperState(QObject *parent = nullptr);
    ~ImageCropperState() override;

    static constexpr double kFrameSize = 220;
    static constexpr double kMinZoom = 1.0;
    static constexpr double kMaxZoom = 4.0;

    QByteArray imageData() const { return imageData_; }
    void setImageData(const QByteArray &bytes);
    const QImage &sourceImage() const { return sourceImage_; }
    bool hasSourceImage() const { return !sourceImage_.isNull(); }
    QRectF pictureRect() const;
    double frameSize() const { return kFrameSize; }
    double minZoom() const { return kMinZoom; }
    double maxZoom() const { return kMaxZoom; }
    double zoom() const { return zoom_; }
    QMatrix4x4 transform() const;
    bool isSaving() const { return isSaving_; }

    // Gestures change the transform; the zoom follows it.
    Q_INVOKABLE void setTransform(const QMatrix4x4 &matrix);
    Q_INVOKABLE void zoomAt(double factor, const QPointF &point);
    Q_INVOKABLE void panBy(const QPointF &delta);
    // The slider stores its value first, then scales about the frame's centre, so that the
    // transform's change finds the zoom already there.
    Q_INVOKABLE void setZoomFromSlider(double value);
    // The frame's region of the picture at the picture's own resolution, or null without a
    // picture (the dialog then closes without a result).
    Q_INVOKABLE QVariant crop();

    // Detaches the zoom tracking and lets go of the transform; later gestures change nothing.
    Q_INVOKABLE void release();

Q_SIGNALS:
    void imageChanged();
    // The dialog redraws: the slider moves to the new zoom.
    void zoomChanged();
    void transformChanged();
    void isSavingChanged();

private:
    void trackZoom();

    QByteArray imageData_;
    QImage sourceImage_;
    QPointer<CropTransformController> controller_;
    QMetaObject::Connection tracking_;
    double zoom_ = kMinZoom;
    bool isSaving_ = false;
};

} // namespace vesk

#pragma once

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QImage>
#include <QMatrix4x4>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QQmlEngine>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QUrl>
#include <QVariant>

#include <functional>

namespace vesk {

class CropTransformController;

// The image cropper's state: the picked picture (a file, or bytes), the 220 × 220 crop frame,
// the transform that gestures and the slider change, and the zoom the slider shows. A gesture
// that changes the scale by more than 0.01 brings the slider along (clamped to 1..4); a pan or
// a smaller step leaves it, and so draws nothing new.
//
// A photograph may be 6000 × 4000 pixels: the frame never shows that many, so the picture is
// decoded off the GUI thread at a reduced size (its shorter side at most kPreviewSide) for the
// frame, and the crop is cut from the original, again off the GUI thread, when the user saves.
class ImageCropperState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QByteArray imageData READ imageData WRITE setImageData NOTIFY imageChanged)
    Q_PROPERTY(QUrl source READ source WRITE setSource NOTIFY imageChanged)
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
    // The shorter side of the copy the frame shows: the frame at the largest zoom on a
    // high-density screen.
    static constexpr int kPreviewSide = 1024;

    QByteArray imageData() const { return imageData_; }
    // Bytes already in memory (a pasted picture); decoded off the GUI thread.
    void setImageData(const QByteArray &bytes);
    QUrl source() const { return source_; }
    // A local picture file; read and decoded off the GUI thread, never whole when large.
    void setSource(const QUrl &file);
    // The reduced copy the frame shows.
    const QImage &sourceImage() const { return preview_; }
    // The original picture's size in pixels.
    QSize pictureSize() const { return pictureSize_; }
    bool hasSourceImage() const { return !preview_.isNull(); }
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

    // Cuts the frame's region from the original picture off the GUI thread, at the picture's
    // own resolution; cropFinished answers the image, or null without a picture.
    Q_INVOKABLE void startCrop();
    // The same with the caller's step: `region` (in the original's pixels, from its size and
    // the transform; none fails) is read from the original at most `largestSide` pixels on a
    // side (0: any), and `finish` turns it into the answer, both on the worker thread.
    using RegionOf = std::function<std::optional<QRect>(QSize picture, const QMatrix4x4 &)>;
    using Finish = std::function<QVariant(const QImage &region)>;
    void startCrop(RegionOf region, int largestSide, Finish finish);

    // Reads the original picture (the file, else the bytes) clipped to `clip` and scaled to
    // `scaled` (an invalid size: unscaled); safe on any thread.
    static QImage readOriginal(const QString &path, const QByteArray &bytes, QRect clip,
                               QSize scaled);

    // Detaches the zoom tracking and lets go of the transform; later gestures change nothing.
    Q_INVOKABLE void release();

Q_SIGNALS:
    void imageChanged();
    // The dialog redraws: the slider moves to the new zoom.
    void zoomChanged();
    void transformChanged();
    void isSavingChanged();
    // The answer of a crop: an image (startCrop()) or what the caller's step made; null or
    // empty when it failed.
    void cropFinished(const QVariant &answer);

private:
    void trackZoom();
    void load();
    QCoro::Task<> decode(quint64 generation);
    QCoro::Task<> runCrop(RegionOf region, int largestSide, Finish finish);
    QString sourcePath() const;
    void setSaving(bool saving);

    QByteArray imageData_;
    QUrl source_;
    QImage preview_;
    QSize pictureSize_;
    quint64 generation_ = 0;
    QPointer<CropTransformController> controller_;
    QMetaObject::Connection tracking_;
    double zoom_ = kMinZoom;
    bool isSaving_ = false;
};

} // namespace vesk

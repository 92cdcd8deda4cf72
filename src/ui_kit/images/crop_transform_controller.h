#pragma once

#include <QMatrix4x4>
#include <QObject>

namespace vesk {

// The transform of the cropper's picture, changed by gestures and by the zoom slider; whoever
// needs to follow it listens to `changed`.
class CropTransformController : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    QMatrix4x4 matrix() const { return matrix_; }
    void setMatrix(const QMatrix4x4 &matrix);

    // The largest scale along any axis: the longest of the upper 3 × 3 part's column vectors.
    static double largestScale(const QMatrix4x4 &matrix);

Q_SIGNALS:
    void changed();

private:
    QMatrix4x4 matrix_;
};

} // namespace vesk

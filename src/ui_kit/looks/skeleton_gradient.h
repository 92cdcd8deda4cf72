#pragma once

#include <QColor>
#include <QLineF>
#include <QQmlEngine>
#include <QQuickPaintedItem>
#include <QSizeF>

namespace vesk {

// A skeleton placeholder's shimmer as a picture: the colours base, highlight, base at 0.2,
// 0.5 and 0.8 of a line tilted by ±0.2 of the box's half height, clamped at its ends, in a box
// with rounded corners. While `still`, the band stands in the middle of the box, the same in
// both directions: the look of a placeholder whose sweep reduced motion stopped.
class SkeletonGradient : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor baseColor READ baseColor WRITE setBaseColor NOTIFY lookChanged)
    Q_PROPERTY(QColor highlightColor READ highlightColor WRITE setHighlightColor NOTIFY lookChanged)
    Q_PROPERTY(double radius READ radius WRITE setRadius NOTIFY lookChanged)
    Q_PROPERTY(bool rightToLeft READ rightToLeft WRITE setRightToLeft NOTIFY lookChanged)
    // The sweep's value (0 .. 1), unless `still`.
    Q_PROPERTY(double phase READ phase WRITE setPhase NOTIFY lookChanged)
    Q_PROPERTY(bool still READ still WRITE setStill NOTIFY lookChanged)

public:
    explicit SkeletonGradient(QQuickItem *parent = nullptr);

    QColor baseColor() const { return baseColor_; }
    void setBaseColor(const QColor &color);
    QColor highlightColor() const { return highlightColor_; }
    void setHighlightColor(const QColor &color);
    double radius() const { return radius_; }
    void setRadius(double radius);
    bool rightToLeft() const { return rightToLeft_; }
    void setRightToLeft(bool rightToLeft);
    double phase() const { return phase_; }
    void setPhase(double phase);
    bool still() const { return still_; }
    void setStill(bool still);

    // The sweep's value at which the band's centre stands in the middle of the box.
    static double stillPhase(bool rightToLeft);
    // The gradient's line in the box's pixels at a sweep value: from alignment (a - 0.7, -0.2)
    // to (a + 0.7, 0.2), alignment running -1 .. 1 across the box, with a = 3t - 1 left to
    // right and 2 - 3t right to left.
    static QLineF gradientLine(QSizeF box, double phase, bool rightToLeft);

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void lookChanged();

private:
    void changed();

    QColor baseColor_;
    QColor highlightColor_;
    double radius_ = 0;
    bool rightToLeft_ = false;
    double phase_ = 0;
    bool still_ = true;
};

} // namespace vesk

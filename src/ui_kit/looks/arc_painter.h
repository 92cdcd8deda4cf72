#pragma once

#include <QColor>
#include <QQmlEngine>
#include <QQuickPaintedItem>
#include <QRectF>
#include <QSizeF>

namespace vesk {

// A stroked arc of the circle inside the item's box: the kit's spinners and progress rings.
// It is painted once into a picture and drawn from it: turning the item (a rotation animator)
// paints nothing again, and nothing of it is kept in a path renderer's node between frames,
// which a spinner that comes and goes mid-frame (a dialog's loading button) needs on the
// software renderer. Angles are in degrees, clockwise from three o'clock, as the screen's y
// axis points down.
class ArcPainter : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY lookChanged)
    Q_PROPERTY(double strokeWidth READ strokeWidth WRITE setStrokeWidth NOTIFY lookChanged)
    Q_PROPERTY(double startAngle READ startAngle WRITE setStartAngle NOTIFY lookChanged)
    Q_PROPERTY(double sweepAngle READ sweepAngle WRITE setSweepAngle NOTIFY lookChanged)
    Q_PROPERTY(bool roundCap READ roundCap WRITE setRoundCap NOTIFY lookChanged)

public:
    explicit ArcPainter(QQuickItem *parent = nullptr);

    QColor color() const { return color_; }
    void setColor(const QColor &color);
    double strokeWidth() const { return strokeWidth_; }
    void setStrokeWidth(double width);
    double startAngle() const { return startAngle_; }
    void setStartAngle(double degrees);
    double sweepAngle() const { return sweepAngle_; }
    void setSweepAngle(double degrees);
    bool roundCap() const { return roundCap_; }
    void setRoundCap(bool round);

    // The square the stroke's centre line runs round: centred in the box, inset by half the
    // stroke so that the stroke stays inside it.
    static QRectF strokeSquare(QSizeF box, double strokeWidth);

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void lookChanged();

private:
    void changed();

    QColor color_ = Qt::black;
    double strokeWidth_ = 2;
    double startAngle_ = 0;
    double sweepAngle_ = 360;
    bool roundCap_ = false;
};

} // namespace vesk

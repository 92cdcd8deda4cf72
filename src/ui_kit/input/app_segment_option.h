#pragma once

#include <QObject>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QString>
#include <QVariant>

namespace vesk {

// One segment of the kit's segmented control: the value it stands for and what it shows.
// Optional fields are undefined when not given (count, badgeText, badgeVariant and the three
// colours).
class AppSegmentOption : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant value MEMBER value_ NOTIFY optionChanged)
    Q_PROPERTY(QString label MEMBER label_ NOTIFY optionChanged)
    Q_PROPERTY(QString tooltip MEMBER tooltip_ NOTIFY optionChanged)
    // Drawn with the properties `contentColor` (color) and `selected` (bool) set.
    Q_PROPERTY(QQmlComponent *icon MEMBER icon_ NOTIFY optionChanged)
    Q_PROPERTY(QVariant count MEMBER count_ NOTIFY optionChanged)
    Q_PROPERTY(QVariant badgeText MEMBER badgeText_ NOTIFY optionChanged)
    // A ColorRole.
    Q_PROPERTY(QVariant badgeVariant MEMBER badgeVariant_ NOTIFY optionChanged)
    // Content colour when selected, pill fill, content colour when not selected; they take
    // precedence over the control's. They follow the theme (a fade changes them every frame),
    // so they have a signal of their own: a new colour recolours, it changes nothing else.
    Q_PROPERTY(QVariant selectedColor MEMBER selectedColor_ NOTIFY coloursChanged)
    Q_PROPERTY(QVariant indicatorColor MEMBER indicatorColor_ NOTIFY coloursChanged)
    Q_PROPERTY(QVariant color MEMBER color_ NOTIFY coloursChanged)
    Q_PROPERTY(bool prominent MEMBER prominent_ NOTIFY optionChanged)

public:
    using QObject::QObject;

    QVariant value() const { return value_; }
    QString label() const { return label_; }
    QString tooltip() const { return tooltip_; }
    QQmlComponent *icon() const { return icon_; }
    QVariant count() const { return count_; }
    QVariant badgeText() const { return badgeText_; }
    QVariant badgeVariant() const { return badgeVariant_; }
    QVariant selectedColor() const { return selectedColor_; }
    QVariant indicatorColor() const { return indicatorColor_; }
    QVariant color() const { return color_; }
    bool prominent() const { return prominent_; }

Q_SIGNALS:
    void optionChanged();
    void coloursChanged();

private:
    QVariant value_;
    QString label_;
    QString tooltip_;
    QQmlComponent *icon_ = nullptr;
    QVariant count_;
    QVariant badgeText_;
    QVariant badgeVariant_;
    QVariant selectedColor_;
    QVariant indicatorColor_;
    QVariant color_;
    bool prominent_ = false;
};

} // namespace vesk

#pragma once

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>

class QQuickItem;

namespace vesk {

// Whether an item can be seen at all: it and every item above it visible with an opacity above
// zero, in a window that is shown and not minimised. The kit's looping animations (spinner,
// skeleton sweep, indeterminate bar) run only while their item is shown, so that one inside a
// faded-out page or a window hidden into the tray keeps no processor busy.
//
//     readonly property bool shown: OnScreen.shown
//     NumberAnimation on x { running: root.shown; loops: Animation.Infinite }
class OnScreen : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("OnScreen is an attached property")
    QML_ATTACHED(vesk::OnScreen)
    Q_PROPERTY(bool shown READ shown NOTIFY shownChanged)

public:
    explicit OnScreen(QObject *parent);
    static OnScreen *qmlAttachedProperties(QObject *object);

    bool shown() const { return shown_; }

Q_SIGNALS:
    void shownChanged();

private:
    void rewire();
    void recompute();

    QPointer<QQuickItem> item_;
    // Connections to the items above and to the window; renewed whenever the chain changes.
    QList<QMetaObject::Connection> chain_;
    bool shown_ = false;
};

} // namespace vesk

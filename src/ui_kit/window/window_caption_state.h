#pragma once

#include "ui_kit/window/window_controls.h"

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QQmlParserStatus>

namespace vesk {

// What the caption buttons know of their window: whether it is maximised, as the window
// service last answered. The service is asked when the buttons are shown, after each
// maximise or restore they ask for, and when their window changes state; an answer that
// arrives after the buttons are gone, or after a newer question, is dropped.
class WindowCaptionState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(
        vesk::WindowControls *controls READ controls WRITE setControls NOTIFY controlsChanged)
    Q_PROPERTY(bool maximized READ maximized NOTIFY maximizedChanged)

public:
    using QObject::QObject;

    WindowControls *controls() const { return controls_; }
    void setControls(WindowControls *controls);
    bool maximized() const { return maximized_; }

    // Maximises a window that is not maximised, restores one that is, then asks again.
    Q_INVOKABLE void toggleMaximized();
    Q_INVOKABLE void close();
    // Asks the service again (the window changed state by other means).
    Q_INVOKABLE void refresh();

    void classBegin() override {}
    void componentComplete() override;

Q_SIGNALS:
    void controlsChanged();
    void maximizedChanged();

private:
    void setMaximized(bool maximized);

    QPointer<WindowControls> controls_;
    bool maximized_ = false;
    bool started_ = false;
    quint64 question_ = 0;
};

} // namespace vesk

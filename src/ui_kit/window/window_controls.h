#pragma once

#include <QObject>
#include <QQmlEngine>

namespace vesk {

class WindowService;

// One window's service as the kit's window views reach it: made by the window's start around
// the window service it owns and handed to the views, never looked up by them.
class WindowControls : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the window's start")

public:
    WindowControls(WindowService &service, QObject *parent = nullptr);

    WindowService &service() const { return service_; }

    Q_INVOKABLE void maximize();
    Q_INVOKABLE void restore();
    Q_INVOKABLE void close();

private:
    WindowService &service_;
};

} // namespace vesk

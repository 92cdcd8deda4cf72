#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace vesk {

// What the desktop's own entry points (the tray, the native menu, the app menu, the hotkey)
// ask the window's root view to open; the root view opens the dialogs, the C++ side decides
// when.
class DesktopRequests : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("One per window, made by its start")

public:
    explicit DesktopRequests(QObject *parent = nullptr) : QObject(parent) {}

    void requestShortcuts() { Q_EMIT shortcutsRequested(); }
    void requestAbout() { Q_EMIT aboutRequested(); }

Q_SIGNALS:
    void shortcutsRequested();
    void aboutRequested();
};

} // namespace vesk

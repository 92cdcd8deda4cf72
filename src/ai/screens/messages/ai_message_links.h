#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QUrl>

#include <functional>

namespace vesk {

// Links in answers and the file chips of prompts. An answer is text from a model, so only web
// and mail addresses leave the client: http and https with a host, and mailto. A local path, a
// "file:" address or any other scheme is never handed to the desktop.
class AiMessageLinks : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // The address to open, or an empty QUrl when it is refused.
    static QUrl openableAddress(const QString &address);

    // Marks the click guard, then opens the address when it may be opened.
    Q_INVOKABLE void open(const QString &address) const;

    // QDesktopServices::openUrl unless a test puts its own in (an empty one puts it back).
    using Opener = std::function<void(const QUrl &)>;
    static void setOpenerForTesting(Opener opener);
};

} // namespace vesk

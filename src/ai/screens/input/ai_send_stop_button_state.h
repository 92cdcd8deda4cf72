#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>

namespace vesk {

// The rules of the prompt input's round send/stop button: sending needs something to send and
// a connection; stopping works offline too.
class AiSendStopButtonState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool canSend READ canSend WRITE setCanSend NOTIFY changed)
    Q_PROPERTY(bool isGenerating READ isGenerating WRITE setIsGenerating NOTIFY changed)
    Q_PROPERTY(bool offline READ offline WRITE setOffline NOTIFY changed)
    // Drawn as enabled: something to send and online.
    Q_PROPERTY(bool sendEnabled READ sendEnabled NOTIFY changed)
    // A tap reaches the owner: enabled, or stopping a generation.
    Q_PROPERTY(bool tappable READ tappable NOTIFY changed)
    Q_PROPERTY(QString tooltipKey READ tooltipKey NOTIFY changed)
    // The tooltip shows the send shortcut (Enter).
    Q_PROPERTY(bool showsShortcut READ showsShortcut NOTIFY changed)

public:
    using QObject::QObject;

    bool canSend() const { return canSend_; }
    void setCanSend(bool value);
    bool isGenerating() const { return isGenerating_; }
    void setIsGenerating(bool value);
    bool offline() const { return offline_; }
    void setOffline(bool value);

    bool sendEnabled() const { return canSend_ && !offline_; }
    bool tappable() const { return sendEnabled() || isGenerating_; }
    QString tooltipKey() const;
    bool showsShortcut() const { return sendEnabled() && !isGenerating_; }

Q_SIGNALS:
    void changed();

private:
    bool canSend_ = false;
    bool isGenerating_ = false;
    bool offline_ = false;
};

} // namespace vesk

#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

namespace vesk::test {

// The desktop's notification service as a test plays it: registered as
// org.freedesktop.Notifications on a connection of its own to the test's private session bus,
// it records every Notify call and clicks a notification's default action on request.
class FakeNotificationDaemon : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    struct Call
    {
        QString appName;
        uint replacesId;
        QString icon;
        QString summary;
        QString body;
        QStringList actions;
    };

    FakeNotificationDaemon()
        : bus_(QDBusConnection::connectToBus(QDBusConnection::SessionBus,
                                             QStringLiteral("fake-notification-daemon")))
    {}
    ~FakeNotificationDaemon() override
    {
        bus_.unregisterService(QStringLiteral("org.freedesktop.Notifications"));
        QDBusConnection::disconnectFromBus(QStringLiteral("fake-notification-daemon"));
    }

    bool start()
    {
        return bus_.isConnected() &&
               bus_.registerObject(QStringLiteral("/org/freedesktop/Notifications"), this,
                                   QDBusConnection::ExportAllSlots) &&
               bus_.registerService(QStringLiteral("org.freedesktop.Notifications"));
    }

    // The user clicks the notification with this id.
    void click(uint id, const QString &action = QStringLiteral("default"))
    {
        QDBusMessage signal = QDBusMessage::createSignal(
            QStringLiteral("/org/freedesktop/Notifications"),
            QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("ActionInvoked"));
        signal << id << action;
        bus_.send(signal);
    }

    // The service takes the notification with this id away (expired, dismissed).
    void dismiss(uint id)
    {
        QDBusMessage signal = QDBusMessage::createSignal(
            QStringLiteral("/org/freedesktop/Notifications"),
            QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("NotificationClosed"));
        signal << id << uint(2);
        bus_.send(signal);
    }

    // What the service does the moment it has answered a Notify, before anything else: the
    // user quick enough to click it, or the service dismissing it at once.
    enum class RightAfterShowing
    {
        nothing,
        click,
        dismiss
    };
    RightAfterShowing rightAfterShowing = RightAfterShowing::nothing;

    QList<Call> calls;
    QList<uint> closed;

public Q_SLOTS:
    uint Notify(const QString &appName, uint replacesId, const QString &icon,
                const QString &summary, const QString &body, const QStringList &actions,
                const QVariantMap &, int)
    {
        calls.append({appName, replacesId, icon, summary, body, actions});
        const uint id = replacesId ? replacesId : uint(calls.size());
        if (rightAfterShowing == RightAfterShowing::nothing)
            return id;
        // The answer and the signal leave together, in that order.
        setDelayedReply(true);
        connection().send(message().createReply(id));
        if (rightAfterShowing == RightAfterShowing::click)
            click(id);
        else
            dismiss(id);
        return 0;
    }
    QStringList GetCapabilities() { return {QStringLiteral("body"), QStringLiteral("actions")}; }
    QString GetServerInformation(QString &vendor, QString &version, QString &specVersion)
    {
        vendor = QStringLiteral("test");
        version = QStringLiteral("1");
        specVersion = QStringLiteral("1.2");
        return QStringLiteral("fake-daemon");
    }
    void CloseNotification(uint id) { closed.append(id); }

private:
    QDBusConnection bus_;
};

} // namespace vesk::test

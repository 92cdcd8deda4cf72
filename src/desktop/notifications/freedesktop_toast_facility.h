#pragma once

#include "toast_facility.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QHash>
#include <QList>
#include <QObject>

namespace vesk {

// Notifications through the desktop's notification service (org.freedesktop.Notifications on
// the session bus): the title as the summary, the body escaped (the service may read markup,
// and server text must never become markup), and a default action whose invocation hands the
// notification's payload back.
class FreedesktopToastFacility : public QObject, public ToastFacility
{
    Q_OBJECT

public:
    static constexpr auto kService = "org.freedesktop.Notifications";
    static constexpr auto kPath = "/org/freedesktop/Notifications";
    static constexpr auto kInterface = "org.freedesktop.Notifications";

    explicit FreedesktopToastFacility(QDBusConnection bus = QDBusConnection::sessionBus(),
                                      QObject *parent = nullptr);

    QCoro::Task<bool> initialize(const ToastSetup &setup, ResponseHandler onResponse) override;
    std::optional<QString> launchPayload() override { return std::nullopt; }
    QCoro::Task<> show(const Toast &toast) override;
    QCoro::Task<> close(int numericId) override;

    // The body as the service shows it: plain text, markup characters escaped.
    static QString escapedBody(const QString &body);

public Q_SLOTS:
    // D-Bus signal handlers take the whole message (QDBusConnection::connect).
    void onActionInvoked(const QDBusMessage &message);
    void onNotificationClosed(const QDBusMessage &message);

private:
    // The service's answer to the call, within 5 s.
    QCoro::Task<QDBusMessage> finished(const QDBusMessage &call);
    // What the service said of an id no shown notification holds yet, kept while a show waits
    // for its id: the service sends its answer and a signal right behind it in that order, but
    // the show takes the answer's id a turn of the loop after the signal has been delivered.
    void rememberEarly(uint id, bool clicked);

    QDBusConnection bus_;
    QString appName_;
    ResponseHandler onResponse_;
    bool connected_ = false;
    // The service's notification id to the payload it carries.
    QHash<uint, QString> payloads_;
    // The notification identifier's number to the service's id, so a repeat replaces it.
    QHash<int, uint> serviceIds_;
    int showsAwaitingId_ = 0;
    struct Early
    {
        uint id;
        bool clicked; // else taken away
    };
    QList<Early> early_;
};

} // namespace vesk

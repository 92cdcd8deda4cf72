/*
 * Speaks to the notification service over D-Bus and links its signals back to the payloads of
 * shown toasts. initialize checks that the service answers and subscribes to its signals; show
 * sends a toast and files the id it gets back in two maps, one leading to the payload and one from
 * the caller's number. Clicks look the payload up, and closes clear both maps. Signals that arrive
 * before show knows its id wait in early_, which show sorts out once its answer is in.
 */
#include "freedesktop_toast_facility.h"

#include <QCoro/QCoroSignal>
#include <QDBusConnectionInterface>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QVariantMap>

#include <stdexcept>

namespace vesk {

FreedesktopToastFacility::FreedesktopToastFacility(QDBusConnection bus, QObject *parent)
    : QObject(parent), bus_(std::move(bus))
{}

// A timeout or refusal does not throw: it comes back as a message of another type than
// ReplyMessage, which callers have to check for.
QCoro::Task<QDBusMessage> FreedesktopToastFacility::finished(const QDBusMessage &call)
{
    QDBusPendingCallWatcher watcher(bus_.asyncCall(call, 5000));
    // Waits only while the answer is outstanding; the watcher lives in the coroutine's frame and
    // so lasts through the wait.
    if (!watcher.isFinished())
        co_await qCoro(&watcher, &QDBusPendingCallWatcher::finished);
    co_return watcher.reply();
}

// For example, "a < b & c" becomes "a &lt; b &amp; c".
QString FreedesktopToastFacility::escapedBody(const QString &body)
{
    return body.toHtmlEscaped();
}

QCoro::Task<bool> FreedesktopToastFacility::initialize(const ToastSetup &setup,
                                                       ResponseHandler onResponse)
{
    if (!bus_.isConnected())
        co_return false;
    // Stored before the first wait, so setup is not read after it and the handler is in place
    // before any signal is connected.
    appName_ = setup.appName;
    onResponse_ = std::move(onResponse);
    // The service is there when it answers; a desktop without one shows nothing.
    QDBusMessage call = QDBusMessage::createMethodCall(
        QLatin1String(kService), QLatin1String(kPath), QLatin1String(kInterface),
        QStringLiteral("GetServerInformation"));
    const QDBusMessage answer = co_await finished(call);
    if (answer.type() != QDBusMessage::ReplyMessage)
        co_return false;
    // A repeated initialize must not subscribe again, or each click would be reported twice.
    if (!connected_) {
        connected_ = bus_.connect(QLatin1String(kService), QLatin1String(kPath),
                                  QLatin1String(kInterface), QStringLiteral("ActionInvoked"), this,
                                  SLOT(onActionInvoked(QDBusMessage)));
        bus_.connect(QLatin1String(kService), QLatin1String(kPath), QLatin1String(kInterface),
                     QStringLiteral("NotificationClosed"), this,
                     SLOT(onNotificationClosed(QDBusMessage)));
    }
    co_return connected_;
}

// toast is read again after the wait, so the caller must keep it alive until the task ends. Throws
// std::runtime_error when the service gives no usable answer.
QCoro::Task<> FreedesktopToastFacility::show(const Toast &toast)
{
    QDBusMessage call =
        QDBusMessage::createMethodCall(QLatin1String(kService), QLatin1String(kPath),
                                       QLatin1String(kInterface), QStringLiteral("Notify"));
    // 0 asks for a new notification; a known id makes the service replace that one in place.
    const uint replaces = serviceIds_.value(toast.numericId, 0);
    call << appName_ << replaces << toast.iconPath << toast.title << escapedBody(toast.body)
         << QStringList{QStringLiteral("default"), QString()} << QVariantMap() << int(-1);
    // Counted only around the wait: rememberEarly keeps signals while this is above zero.
    ++showsAwaitingId_;
    const QDBusMessage answer = co_await finished(call);
    --showsAwaitingId_;
    const bool shown = answer.type() == QDBusMessage::ReplyMessage && !answer.arguments().isEmpty();
    const uint id = shown ? answer.arguments().constFirst().toUInt() : 0;
    // What the service said early of this show's id is taken now; what it said of the ids of
    // other shows still waiting stays for them.
    bool clicked = false;
    bool takenAway = false;
    // With shows for ids 7 and 9 waiting and signals for both kept, the show that gets 7 removes
    // only the entry for 7. The other then gets 9, finds the count at 0 and empties the list. This
    // runs before the throw below, so a refused last show clears the list too.
    early_.removeIf([&](const Early &said) {
        if (showsAwaitingId_ > 0 && (!shown || said.id != id))
            return false;
        if (shown && said.id == id)
            (said.clicked ? clicked : takenAway) = true;
        return true;
    });
    if (!shown)
        throw std::runtime_error(
            ("the notification service refused the notification: " + answer.errorName())
                .toStdString());
    // A toast already closed is not filed, since its closing signal has passed and nothing would
    // remove the entries. An early click is still reported.
    if (!takenAway) {
        payloads_.insert(id, toast.payload);
        serviceIds_.insert(toast.numericId, id);
    }
    if (clicked && onResponse_)
        onResponse_(toast.payload);
}

void FreedesktopToastFacility::rememberEarly(uint id, bool clicked)
{
    if (showsAwaitingId_ == 0)
        return;
    // A service that sends floods of signals for ids it never gave keeps only the latest.
    constexpr qsizetype kMostKept = 64;
    // At 64 entries the oldest makes room for the new one.
    if (early_.size() >= kMostKept)
        early_.removeFirst();
    early_.append({id, clicked});
}

QCoro::Task<> FreedesktopToastFacility::close(int numericId)
{
    const auto found = serviceIds_.constFind(numericId);
    if (found == serviceIds_.cend())
        co_return;
    // Copied out first, because erasing invalidates the iterator. Both entries go before the wait,
    // so a click arriving meanwhile no longer finds a payload.
    const uint id = *found;
    serviceIds_.erase(found);
    payloads_.remove(id);
    QDBusMessage call = QDBusMessage::createMethodCall(
        QLatin1String(kService), QLatin1String(kPath), QLatin1String(kInterface),
        QStringLiteral("CloseNotification"));
    call << id;
    co_await finished(call);
}

void FreedesktopToastFacility::onActionInvoked(const QDBusMessage &message)
{
    const QList<QVariant> arguments = message.arguments();
    if (arguments.size() < 2 || arguments.at(1).toString() != QLatin1String("default"))
        return;
    // The payload stays filed after a click; it goes when the notification is closed or taken
    // away.
    const auto found = payloads_.constFind(arguments.at(0).toUInt());
    if (found == payloads_.constEnd()) {
        rememberEarly(arguments.at(0).toUInt(), true);
        return;
    }
    if (onResponse_)
        onResponse_(*found);
}

void FreedesktopToastFacility::onNotificationClosed(const QDBusMessage &message)
{
    const QList<QVariant> arguments = message.arguments();
    if (arguments.isEmpty())
        return;
    const uint id = arguments.at(0).toUInt();
    if (!payloads_.remove(id))
        rememberEarly(id, false);
    // The map is keyed by the caller's number, so the id has to be searched for by value. A
    // leftover entry would make a later show ask to replace a closed notification.
    serviceIds_.removeIf([id](const auto &entry) { return entry.value() == id; });
}

} // namespace vesk

/*
 * Turns socket notices about letters into delayed refresh callbacks. The constructor puts the
 * letters' rules into SocketLink settings and wires the link's signals; connect() then opens it.
 * Incoming text goes through onMessage, and a matching notice or a reconnect leads to
 * scheduleRefresh, which calls onRefresh when its timer fires, while a refusal goes straight to
 * onAuthError. The link holds the connection state, so the state queries ask it, and dispose()
 * keeps the object so that they can still be called afterwards.
 */
#include "letters_socket_service.h"

#include "chat/data/chat_socket_link.h"
#include "core/network/api_path.h"
#include "core/network/socket_link.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace vesk {

LettersSocketService::LettersSocketService(ChatSocketSettings settings,
                                           std::optional<QString> letterId,
                                           std::function<void()> onRefresh,
                                           std::function<void(int)> onAuthError, QObject *parent)
    : QObject(parent), clock_(settings.clock ? settings.clock : AppClock::system()),
      letterId_(std::move(letterId)), onRefresh_(std::move(onRefresh)),
      onAuthError_(std::move(onAuthError))
{
    // Written back so that the link's settings and the refresh timer share one clock, also when
    // the caller gave none.
    settings.clock = clock_;
    // The server reads the token from the header only: it stays out of the address.
    SocketLinkSettings link = chatSocketLinkSettings(settings, socketPath(letterId_), false);
    link.logPrefix = letterId_ ? QStringLiteral("LettersSocket(thread): ")
                               : QStringLiteral("LettersSocket(inbox): ");
    // One failure gives reconnectDelay(0), which is 1 s; six give 2^5 = 32, held to 30 s.
    link.reconnectDelay = [](int failures) -> std::chrono::milliseconds {
        return reconnectDelay(failures - 1);
    };
    link.pingInterval = kPingInterval;
    link.refusalCodes = {kSessionExpired, kAccessDenied};
    // Connecting without the token would only be refused as an expired session; the keychain
    // may answer on a later try.
    link.retriesUnreadableToken = true;
    // A refusal code is named ahead of any error kind, and only the code or the kind enters the
    // line.
    link.dropLine = [](int code, const QString &errorKind) {
        if (code == kSessionExpired || code == kAccessDenied)
            return QStringLiteral("Refused with %1").arg(code);
        if (!errorKind.isEmpty())
            return QStringLiteral("Socket error: ") + errorKind;
        return QStringLiteral("Closed with %1").arg(code);
    };
    link_ = std::make_unique<SocketLink>(std::move(link));
    // Wired before connect() can open the link, so that no early signal is missed.
    QObject::connect(link_.get(), &SocketLink::textReceived, this,
                     &LettersSocketService::onMessage);
    // Changes made while it was away are fetched once it is back.
    QObject::connect(link_.get(), &SocketLink::reconnected, this,
                     &LettersSocketService::scheduleRefresh);
    QObject::connect(link_.get(), &SocketLink::refused, this, [this](int code) {
        if (onAuthError_)
            onAuthError_(code);
    });
}

LettersSocketService::~LettersSocketService()
{
    // Stops the timer and the link while the callbacks they lead to still exist.
    dispose();
}

QString LettersSocketService::socketPath(const std::optional<QString> &letterId)
{
    if (!letterId)
        return QStringLiteral("/ws/letters/inbox/");
    return QStringLiteral("/ws/letters/thread/") + ApiPath::segment(*letterId) + QLatin1Char('/');
}

QString LettersSocketService::refusalMessageKey(int closeCode)
{
    return closeCode == kSessionExpired ? QStringLiteral("mail.session_expired")
                                        : QStringLiteral("mail.access_denied");
}

std::chrono::seconds LettersSocketService::reconnectDelay(int attempts)
{
    // Held before the shift, because shifting by a negative or too large count is undefined: -1 is
    // taken as 0 and gives 1 s, while 3 gives 8 s.
    const int exponent = std::clamp(attempts, 0, 5);
    return std::chrono::seconds(std::clamp(1 << exponent, 1, 30));
}

bool LettersSocketService::isConnected() const
{
    return link_->isConnected();
}

bool LettersSocketService::isDisposed() const
{
    return link_->isDisposed();
}

bool LettersSocketService::isConnecting() const
{
    return link_->isConnecting();
}

int LettersSocketService::attempts() const
{
    return link_->failures();
}

QCoro::Task<> LettersSocketService::connect()
{
    return link_->open();
}

void LettersSocketService::onMessage(const QString &text)
{
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    // Text that fails to parse gives a null document, so it is dropped here as well.
    if (!document.isObject())
        return;
    const QString expected =
        letterId_ ? QStringLiteral("thread.update") : QStringLiteral("inbox.update");
    if (document.object().value(QLatin1String("type")).toString() == expected)
        scheduleRefresh();
}

void LettersSocketService::scheduleRefresh()
{
    if (isDisposed())
        return;
    // Dropping the pending timer restarts the wait: notices at 0, 200 and 400 ms give one refresh
    // at 700 ms.
    refreshTimer_.reset();
    refreshTimer_ = clock_->startOneShot(kRefreshDelay, [this] {
        // Asked again at firing time, since the state may have changed during the delay; an empty
        // callback is skipped.
        if (!isDisposed() && onRefresh_)
            onRefresh_();
    });
}

void LettersSocketService::dispose()
{
    // After an explicit call this runs a second time from the destructor, where the reset finds no
    // timer and does nothing.
    refreshTimer_.reset();
    // The link emits nothing afterwards: no notice or refusal reaches the owner again.
    link_->dispose();
}

} // namespace vesk

#include "letters_socket_service.h"

#include "chat/data/chat_socket_address.h"
#include "core/logging/app_logger.h"
#include "core/network/api_path.h"
#include "core/network/authorized_socket.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaEnum>
#include <QPointer>
#include <QWebSocket>

#include <algorithm>

namespace vesk {

namespace {

QString failureKind(QAbstractSocket::SocketError error)
{
    const char *name = QMetaEnum::fromType<QAbstractSocket::SocketError>().valueToKey(error);
    return name ? QString::fromLatin1(name) : QStringLiteral("socket error %1").arg(int(error));
}

} // namespace

LettersSocketService::LettersSocketService(ChatSocketSettings settings,
                                           std::optional<QString> letterId,
                                           std::function<void()> onRefresh,
                                           std::function<void(int)> onAuthError, QObject *parent)
    : QObject(parent), settings_(std::move(settings)), letterId_(std::move(letterId)),
      onRefresh_(std::move(onRefresh)), onAuthError_(std::move(onAuthError))
{
    if (!settings_.clock)
        settings_.clock = ChatClock::system();
}

LettersSocketService::~LettersSocketService()
{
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
    const int exponent = std::clamp(attempts, 0, 5);
    return std::chrono::seconds(std::clamp(1 << exponent, 1, 30));
}

bool LettersSocketService::isConnected() const
{
    return channel_ && channel_->state() == AuthorizedSocketChannel::State::Ready &&
           channel_->socket()->state() == QAbstractSocket::ConnectedState;
}

void LettersSocketService::log(const QString &line) const
{
    if (settings_.logger)
        settings_.logger->debug((letterId_ ? QStringLiteral("LettersSocket(thread): ")
                                           : QStringLiteral("LettersSocket(inbox): ")) +
                                line);
}

QCoro::Task<> LettersSocketService::connect()
{
    if (disposed_ || connecting_ || channel_)
        co_return;
    connecting_ = true;
    QPointer<LettersSocketService> self(this);

    std::optional<QString> token;
    bool tokenUnreadable = false;
    if (settings_.accessToken) {
        try {
            auto stored = co_await settings_.accessToken();
            token = stored;
        } catch (...) {
            tokenUnreadable = true;
        }
    }
    if (!self)
        co_return;
    if (disposed_) {
        connecting_ = false;
        co_return;
    }
    if (tokenUnreadable) {
        // The keychain may answer on a later try; connecting without the token would only be
        // refused as an expired session.
        connecting_ = false;
        scheduleReconnect();
        co_return;
    }

    const QString backend = settings_.backendAddress ? settings_.backendAddress() : QString();
    const std::optional<QUrl> address =
        ChatSocketAddress::build(backend, socketPath(letterId_), std::nullopt);
    if (!address) {
        // Retrying cannot make the address acceptable, so nothing is scheduled.
        connecting_ = false;
        log(QStringLiteral("Connection refused: a plain ws address is allowed only to this "
                           "machine"));
        co_return;
    }

    std::unique_ptr<AuthorizedSocketChannel> channel = connectAuthorizedSocket(*address, token);
    QPointer<AuthorizedSocketChannel> watched(channel.get());
    bool failed = false;
    try {
        co_await watched->ready();
    } catch (const std::exception &) {
        failed = true;
    }
    // This resumes inside the channel's own signal: a channel given up goes on a later turn.
    const auto discard = [&channel] {
        AuthorizedSocketChannel *given = channel.release();
        if (given)
            given->deleteLater();
    };
    if (!self) {
        discard();
        co_return;
    }
    connecting_ = false;
    if (disposed_) {
        if (watched && !failed)
            watched->socket()->close();
        discard();
        co_return;
    }
    if (failed) {
        log(QStringLiteral("Connection error: ") + failureKind(watched->socket()->error()));
        discard();
        scheduleReconnect();
        co_return;
    }

    channel_ = std::move(channel);
    QWebSocket *socket = channel_->socket();
    pingTimer_ = settings_.clock->startPeriodic(kPingInterval, [this] {
        if (isConnected())
            channel_->socket()->ping();
    });
    const int previous = attempts_;
    attempts_ = 0;
    if (previous > 0)
        scheduleRefresh();
    QObject::connect(socket, &QWebSocket::textMessageReceived, this,
                     [this](const QString &text) { onMessage(text); });
    QObject::connect(socket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this,
                     [this, socket](QAbstractSocket::SocketError error) {
                         log(QStringLiteral("Socket error: ") + failureKind(error));
                         socket->close();
                     });
    QObject::connect(socket, &QWebSocket::disconnected, this,
                     [this, socket] { onClosed(int(socket->closeCode())); });
    log(QStringLiteral("Connected"));
    // A server that closes right after the upgrade can do so before the signals above were
    // connected.
    if (socket->state() != QAbstractSocket::ConnectedState)
        onClosed(int(socket->closeCode()));
}

void LettersSocketService::onMessage(const QString &text)
{
    if (disposed_)
        return;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    if (!document.isObject())
        return;
    const QString expected =
        letterId_ ? QStringLiteral("thread.update") : QStringLiteral("inbox.update");
    if (document.object().value(QLatin1String("type")).toString() == expected)
        scheduleRefresh();
}

void LettersSocketService::onClosed(int closeCode)
{
    if (!channel_)
        return;
    forgetSocket();
    if (disposed_)
        return;
    if (closeCode == kSessionExpired || closeCode == kAccessDenied) {
        log(QStringLiteral("Refused with %1").arg(closeCode));
        if (onAuthError_)
            onAuthError_(closeCode);
        return;
    }
    log(QStringLiteral("Closed with %1").arg(closeCode));
    scheduleReconnect();
}

void LettersSocketService::forgetSocket()
{
    pingTimer_.reset();
    if (!channel_)
        return;
    QObject::disconnect(channel_->socket(), nullptr, this, nullptr);
    // It may be in the middle of one of its own signals, so it goes on a later turn; as a
    // child of the service it goes with the service at the latest.
    AuthorizedSocketChannel *channel = channel_.release();
    channel->setParent(this);
    channel->deleteLater();
}

void LettersSocketService::scheduleReconnect()
{
    if (disposed_)
        return;
    reconnectTimer_.reset();
    const std::chrono::seconds delay = reconnectDelay(attempts_);
    ++attempts_;
    reconnectTimer_ = settings_.clock->startOneShot(delay, [this] {
        if (!disposed_)
            connect();
    });
}

void LettersSocketService::scheduleRefresh()
{
    if (disposed_)
        return;
    refreshTimer_.reset();
    refreshTimer_ = settings_.clock->startOneShot(kRefreshDelay, [this] {
        if (!disposed_ && onRefresh_)
            onRefresh_();
    });
}

void LettersSocketService::dispose()
{
    if (disposed_)
        return;
    disposed_ = true;
    reconnectTimer_.reset();
    refreshTimer_.reset();
    if (channel_) {
        QWebSocket *socket = channel_->socket();
        QObject::disconnect(socket, nullptr, this, nullptr);
        socket->close();
        forgetSocket();
    }
}

} // namespace vesk

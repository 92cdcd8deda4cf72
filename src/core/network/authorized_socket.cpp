#include "core/network/authorized_socket.h"

#include "core/logging/log_redaction.h"

#include <QCoro/QCoroSignal>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>
#include <QWebSocket>

#include <stdexcept>

namespace vesk {

AuthorizedSocketChannel::AuthorizedSocketChannel(const QUrl &address,
                                                 const std::optional<QString> &accessToken,
                                                 std::chrono::milliseconds connectTimeout,
                                                 QObject *parent)
    : QObject(parent), socket_(new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this)),
      timer_(new QTimer(this))
{
    QNetworkRequest request(address);
    if (accessToken && !accessToken->isEmpty())
        request.setRawHeader("Authorization", "Bearer " + accessToken->toUtf8());

    connect(socket_, &QWebSocket::connected, this, [this] {
        timer_->stop();
        if (state_ != State::Connecting)
            return;
        state_ = State::Ready;
        Q_EMIT settled();
    });
    connect(socket_, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this,
            [this](QAbstractSocket::SocketError) {
                fail(LogRedaction::maskText(socket_->errorString()));
            });
    connect(socket_, &QWebSocket::disconnected, this,
            [this] { fail(QStringLiteral("the connection closed before it was ready")); });
    timer_->setSingleShot(true);
    connect(timer_, &QTimer::timeout, this, [this] {
        fail(QStringLiteral("the connection was not established in time"));
        socket_->abort();
    });
    timer_->start(connectTimeout);
    socket_->open(request);
}

AuthorizedSocketChannel::~AuthorizedSocketChannel() = default;

void AuthorizedSocketChannel::fail(const QString &text)
{
    timer_->stop();
    if (state_ != State::Connecting)
        return;
    state_ = State::Failed;
    failure_ = text;
    Q_EMIT settled();
}

void AuthorizedSocketChannel::abandon(const QString &text)
{
    if (state_ != State::Connecting)
        return;
    fail(text);
    socket_->abort();
}

QCoro::Task<> AuthorizedSocketChannel::ready()
{
    QPointer<AuthorizedSocketChannel> self(this);
    if (state_ == State::Connecting)
        co_await qCoro(this, &AuthorizedSocketChannel::settled);
    if (!self)
        throw std::runtime_error("socket channel was destroyed");
    if (state_ != State::Ready)
        throw std::runtime_error(failure_.toStdString());
}

std::unique_ptr<AuthorizedSocketChannel>
connectAuthorizedSocket(const QUrl &address, const std::optional<QString> &accessToken,
                        std::chrono::milliseconds connectTimeout)
{
    return std::make_unique<AuthorizedSocketChannel>(address, accessToken, connectTimeout);
}

} // namespace vesk

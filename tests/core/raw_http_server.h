#pragma once

#include <QFile>
#include <QProcess>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>

namespace vesk::test {

// A certificate for 127.0.0.1 made with openssl; nobody trusts it unless a test says so.
struct TestCertificate
{
    QTemporaryDir dir;
    QSslCertificate certificate;
    QSslKey key;
    bool ready = false;

    TestCertificate()
    {
        QProcess openssl;
        openssl.start(QStringLiteral("openssl"),
                      {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                       QStringLiteral("rsa:2048"), QStringLiteral("-nodes"),
                       QStringLiteral("-days"), QStringLiteral("1"), QStringLiteral("-subj"),
                       QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-addext"),
                       QStringLiteral("subjectAltName=IP:127.0.0.1"), QStringLiteral("-keyout"),
                       dir.filePath(QStringLiteral("key.pem")), QStringLiteral("-out"),
                       dir.filePath(QStringLiteral("cert.pem"))});
        if (!openssl.waitForFinished(20000) || openssl.exitCode() != 0)
            return;
        QFile certFile(dir.filePath(QStringLiteral("cert.pem")));
        QFile keyFile(dir.filePath(QStringLiteral("key.pem")));
        if (!certFile.open(QIODevice::ReadOnly) || !keyFile.open(QIODevice::ReadOnly))
            return;
        certificate = QSslCertificate(certFile.readAll());
        key = QSslKey(keyFile.readAll(), QSsl::Rsa);
        ready = !certificate.isNull() && !key.isNull();
    }

    QSslConfiguration serverConfiguration() const
    {
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.setLocalCertificate(certificate);
        configuration.setPrivateKey(key);
        return configuration;
    }
};

// Makes the client trust a test certificate while alive.
struct TrustedCertificate
{
    QSslConfiguration previous = QSslConfiguration::defaultConfiguration();
    explicit TrustedCertificate(const QSslCertificate &certificate)
    {
        QSslConfiguration trusting = previous;
        trusting.addCaCertificate(certificate);
        QSslConfiguration::setDefaultConfiguration(trusting);
    }
    ~TrustedCertificate() { QSslConfiguration::setDefaultConfiguration(previous); }
};

// A loopback server that answers every request with bytes a test scripts, for the faults the
// stand-in backend cannot make: replies cut off mid-body, bodies that trickle, bodies without
// end. Over TLS when given a certificate.
class RawHttpServer
{
public:
    // Called once a request's head has arrived, with the socket to answer on.
    using Handler = std::function<void(QTcpSocket *)>;

    explicit RawHttpServer(Handler handler, const TestCertificate *tls = nullptr)
        : handler_(std::move(handler)), tls_(tls != nullptr)
    {
        if (tls) {
            auto *secure = new QSslServer;
            secure->setSslConfiguration(tls->serverConfiguration());
            // A TLS connection is handed over after its handshake, not when it arrives.
            QObject::connect(secure, &QSslServer::pendingConnectionAvailable, secure,
                             [this] { accept(); });
            server_.reset(secure);
        } else {
            server_ = std::make_unique<QTcpServer>();
            QObject::connect(server_.get(), &QTcpServer::newConnection, server_.get(),
                             [this] { accept(); });
        }
        server_->listen(QHostAddress::LocalHost, 0);
    }

    quint16 port() const { return server_->serverPort(); }
    QString baseAddress() const
    {
        return QStringLiteral("%1://127.0.0.1:%2")
            .arg(tls_ ? QStringLiteral("https") : QStringLiteral("http"))
            .arg(port());
    }
    QString address(const QString &path) const
    {
        return baseAddress() + QStringLiteral("/api/v1/") + path;
    }
    int requestsSeen() const { return requests_; }

    // Writes the bytes, then closes the connection once they are out.
    static Handler replyThenClose(QByteArray bytes)
    {
        return [bytes](QTcpSocket *socket) {
            socket->write(bytes);
            socket->disconnectFromHost();
        };
    }

    // The bytes of the request's body received so far, kept on the socket.
    static constexpr const char *kBodyBytes = "rawHttpBodyBytes";

    // Writes the bytes once `bodyBytes` of the request's body have arrived, then closes.
    static Handler replyAfterBody(qint64 bodyBytes, QByteArray bytes)
    {
        return [bodyBytes, bytes](QTcpSocket *socket) {
            auto answer = [socket, bodyBytes, bytes] {
                if (socket->property(kBodyBytes).toLongLong() < bodyBytes ||
                    socket->property("rawHttpAnswered").toBool())
                    return;
                socket->setProperty("rawHttpAnswered", true);
                socket->write(bytes);
                socket->disconnectFromHost();
            };
            // After the server's own reader, which has counted the piece by then.
            QObject::connect(socket, &QTcpSocket::readyRead, socket, answer);
            answer();
        };
    }

    // Writes the head, then one byte of body at every interval: count bytes, or until the peer
    // goes away when count is negative.
    static Handler trickle(QByteArray head, std::chrono::milliseconds every, int count = -1)
    {
        return [head, every, count](QTcpSocket *socket) {
            socket->write(head);
            auto *timer = new QTimer(socket);
            auto written = std::make_shared<int>(0);
            QObject::connect(timer, &QTimer::timeout, socket, [socket, timer, written, count] {
                socket->write("x");
                if (++*written == count)
                    timer->stop();
            });
            timer->start(every);
        };
    }

    // Writes the head, then up to total bytes of body as fast as the peer takes them, then
    // closes; *sent counts the body bytes handed to the socket.
    static Handler flood(QByteArray head, qint64 total, std::shared_ptr<qint64> sent)
    {
        return [head, total, sent](QTcpSocket *socket) {
            socket->write(head);
            const QByteArray piece(64 * 1024, 'a');
            auto more = [socket, total, sent, piece] {
                while (socket->state() == QAbstractSocket::ConnectedState &&
                       socket->bytesToWrite() < 512 * 1024 && *sent < total) {
                    const qint64 size = std::min<qint64>(piece.size(), total - *sent);
                    socket->write(piece.constData(), size);
                    *sent += size;
                }
                if (*sent >= total && socket->state() == QAbstractSocket::ConnectedState)
                    socket->disconnectFromHost();
            };
            QObject::connect(socket, &QTcpSocket::bytesWritten, socket, more);
            more();
        };
    }

private:
    void accept()
    {
        while (QTcpSocket *socket = server_->nextPendingConnection()) {
            auto head = std::make_shared<QByteArray>();
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            auto consume = [this, socket, head] {
                const bool answered = head->contains("\r\n\r\n");
                *head += socket->readAll();
                const qsizetype end = head->indexOf("\r\n\r\n");
                // What came after the head, for handlers that answer once a body is in.
                if (end >= 0)
                    socket->setProperty(kBodyBytes, qint64(head->size() - end - 4));
                if (answered || end < 0)
                    return;
                ++requests_;
                handler_(socket);
            };
            QObject::connect(socket, &QTcpSocket::readyRead, socket, consume);
            // A TLS socket is handed over after its handshake, when the request may be in.
            if (socket->bytesAvailable() > 0)
                consume();
        }
    }

    Handler handler_;
    bool tls_;
    std::unique_ptr<QTcpServer> server_;
    int requests_ = 0;
};

} // namespace vesk::test

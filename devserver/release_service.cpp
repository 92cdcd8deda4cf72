/*
 * A local HTTP server that plays the release service for an update client: it answers one check
 * path with JSON describing a release, and one installer path with generated bytes. Call
 * listenLocal first, because the addresses in the answers are built from the port it stores. The
 * setters change members that later requests read, so behaviour can be switched between requests
 * without a restart. Check replies go through a Qt responder, perhaps after a delay, while the
 * installer is written straight to the socket. Request counts, the last query and an authorization
 * flag are kept for the caller to look at afterwards.
 */
#include "devserver/release_service.h"

#include <QCryptographicHash>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

#include <memory>

namespace vesk::dev {

namespace {

constexpr qsizetype kInstallerSize = 256 * 1024;
// A paced installer is cut into 262144 / 16384 = 16 pieces, so a delay of 50 ms spreads the body
// over about 800 ms.
constexpr qsizetype kPieceSize = 16 * 1024;

QJsonArray changelogs()
{
    auto item = [](const char *title, const char *description) {
        return QJsonObject{{QStringLiteral("title"), QString::fromUtf8(title)},
                           {QStringLiteral("description"), QString::fromUtf8(description)}};
    };
    auto group = [](const char *type, QJsonArray items) {
        return QJsonObject{{QStringLiteral("change_type"), QString::fromLatin1(type)},
                           {QStringLiteral("items"), items}};
    };
    return {group("feature", {item("Mail drafts sync between devices",
                                   "A draft started on one computer opens on every other "
                                   "one where you are signed in."),
                              item("Task boards remember their filters", "")}),
            group("improvement", {item("Faster start with a large workspace", "")}),
            group("security", {item("Installers are verified before they run",
                                    "The update checks the installer's checksum and "
                                    "signature first.")})};
}

} // namespace

DevReleaseService::DevReleaseService(QObject *parent) : QAbstractHttpServer(parent) {}

quint16 DevReleaseService::listenLocal(quint16 port)
{
    port_ = listen(QHostAddress::LocalHost, port);
    return port_;
}

QString DevReleaseService::baseAddress() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(port_);
}

std::optional<DevReleaseService::Mode> DevReleaseService::parseMode(const QString &text)
{
    if (text == QLatin1String("allowed"))
        return Mode::allowed;
    if (text == QLatin1String("update"))
        return Mode::updateAvailable;
    if (text == QLatin1String("forced"))
        return Mode::forcedUpdate;
    if (text == QLatin1String("maintenance"))
        return Mode::maintenance;
    // The match is exact and case-sensitive, and returning none instead of a default lets the
    // caller tell a misspelt mode from a chosen one.
    return std::nullopt;
}

void DevReleaseService::setInstallerPacing(int pieceDelayMs, bool announceLength)
{
    // Set these between downloads: a paced transfer has its interval fixed at the start, but reads
    // announceLength_ again after the last piece.
    pieceDelayMs_ = pieceDelayMs;
    announceLength_ = announceLength;
}

void DevReleaseService::scriptCheck(int status, QByteArray body, QByteArray contentType)
{
    // There is one slot, not a queue: a second call before the next check replaces the first
    // reply.
    scripted_ = Scripted{status, std::move(body), std::move(contentType)};
}

QByteArray DevReleaseService::installer() const
{
    // A stand-in installer: an executable's first two bytes and a pattern after them.
    QByteArray bytes("MZ");
    bytes.reserve(kInstallerSize);
    // A byte depends only on its position, so repeated calls give the same content and the
    // checksum in checkAnswer fits what sendInstaller sends. The count starts at 2, after the two
    // letters: (2 * 31 + 7) % 251 = 69.
    for (qsizetype i = bytes.size(); i < kInstallerSize; ++i)
        bytes.append(char((i * 31 + 7) % 251));
    return bytes;
}

QString DevReleaseService::installerAddress() const
{
    return baseAddress() + QLatin1String(kInstallerPath);
}

QJsonObject DevReleaseService::checkAnswer() const
{
    // The digest is computed from installer() itself, so a change to the pattern or the size needs
    // no edit here. The other branch keeps the 64-digit length of a hex SHA-256.
    const QString checksum =
        checksumMatches_
            ? QString::fromLatin1(
                  QCryptographicHash::hash(installer(), QCryptographicHash::Sha256).toHex())
            : QString(64, QLatin1Char('0'));
    // The version and the file name also appear in kInstallerPath and in the release below; change
    // them together.
    const QJsonObject artifact{{QStringLiteral("platform"), QStringLiteral("windows")},
                               {QStringLiteral("architecture"), QStringLiteral("x64")},
                               {QStringLiteral("minimum_os_version"), QStringLiteral("10.0")},
                               {QStringLiteral("file"), QStringLiteral("Vesk-Setup-0.1.3-x64.exe")},
                               {QStringLiteral("download_url"), installerAddress()},
                               {QStringLiteral("file_size"), double(kInstallerSize)},
                               {QStringLiteral("checksum_sha256"), checksum}};
    QJsonObject release{{QStringLiteral("version"), QStringLiteral("0.1.3")},
                        {QStringLiteral("build_number"), 61},
                        {QStringLiteral("release_date"), QStringLiteral("2025-01-15")},
                        {QStringLiteral("download_url"), QStringLiteral("")},
                        {QStringLiteral("show_popup"), true},
                        {QStringLiteral("is_force_update"), mode_ == Mode::forcedUpdate},
                        {QStringLiteral("is_update_available"), true},
                        {QStringLiteral("changelogs"), changelogs()},
                        {QStringLiteral("artifacts"), QJsonArray{artifact}}};
    // The object is replaced, not patched, so this mode's release has just these two keys and no
    // artifacts or changelogs.
    if (mode_ == Mode::allowed)
        release = {{QStringLiteral("version"), QStringLiteral("0.1.2")},
                   {QStringLiteral("is_update_available"), false}};
    const bool maintenance = mode_ == Mode::maintenance;
    return {{QStringLiteral("latest_release"), release},
            {QStringLiteral("version_policy"),
             QJsonObject{{QStringLiteral("minimum_supported_version"), QStringLiteral("0.1.0")},
                         {QStringLiteral("is_supported"), true}}},
            {QStringLiteral("maintenance"),
             QJsonObject{{QStringLiteral("is_active"), maintenance},
                         {QStringLiteral("message"),
                          maintenance ? QString::fromUtf8(kMaintenanceMessage) : QString()}}},
            {QStringLiteral("is_fallback"), false}};
}

bool DevReleaseService::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket)
{
    const QString path = request.url().path();
    // Returning false passes the request on to missingHandler, so a POST to a known path gets a
    // 404 too.
    if (request.method() != QHttpServerRequest::Method::Get)
        return false;
    if (path == QLatin1String(kInstallerPath)) {
        ++installerRequests_;
        // Only the presence of the header is recorded; the download is served either way.
        installerAuthorized_ = !request.value("Authorization").isEmpty();
        sendInstaller(socket);
        return true;
    }
    if (path != QLatin1String(kCheckPath))
        return false;
    ++checks_;
    lastQuery_ = QUrlQuery(request.url());
    // The responder can be moved but not copied; sharing it lets the lambda below be copied into a
    // timer.
    auto responder = std::make_shared<QHttpServerResponder>(makeResponder(request, socket));
    // The answer is built on arrival, before any delay, so a mode change made during the wait does
    // not alter it.
    Scripted reply{200, QJsonDocument(checkAnswer()).toJson(QJsonDocument::Compact),
                   "application/json"};
    if (scripted_)
        reply = *std::exchange(scripted_, std::nullopt);
    // The pointer turns null when the socket is destroyed, so nothing is written for a client that
    // left during the delay.
    QPointer<QTcpSocket> guard(socket);
    auto send = [responder, guard, reply] {
        if (guard)
            responder->write(reply.body, reply.contentType,
                             QHttpServerResponder::StatusCode(reply.status));
    };
    if (checkDelayMs_ > 0)
        QTimer::singleShot(checkDelayMs_, this, send);
    else
        send();
    return true;
}

void DevReleaseService::sendInstaller(QTcpSocket *socket)
{
    const QByteArray body = installer();
    QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\n";
    // Without a length the client learns that the body has ended only when the connection closes,
    // so both paths below disconnect after the last byte. disconnectFromHost still writes out what
    // is buffered first.
    if (announceLength_)
        head += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    else
        head += "Connection: close\r\n";
    head += "\r\n";
    socket->write(head);
    if (pieceDelayMs_ <= 0) {
        socket->write(body);
        if (!announceLength_)
            socket->disconnectFromHost();
        return;
    }
    // Slowly, a piece at a time, so that a test can watch the progress and cancel midway.
    QPointer<QTcpSocket> guard(socket);
    // Captures are const inside the lambda, so the running offset lives on the heap and carries
    // over from tick to tick.
    auto offset = std::make_shared<qsizetype>(0);
    auto *timer = new QTimer(this);
    timer->setInterval(pieceDelayMs_);
    connect(timer, &QTimer::timeout, this, [this, timer, guard, offset, body] {
        if (!guard || guard->state() != QAbstractSocket::ConnectedState) {
            timer->deleteLater();
            return;
        }
        guard->write(body.mid(*offset, kPieceSize));
        *offset += kPieceSize;
        if (*offset >= body.size()) {
            timer->deleteLater();
            if (!announceLength_)
                guard->disconnectFromHost();
        }
    });
    timer->start();
}

void DevReleaseService::missingHandler(const QHttpServerRequest &request, QTcpSocket *socket)
{
    makeResponder(request, socket)
        .write(R"({"detail":"Not found."})", "application/json",
               QHttpServerResponder::StatusCode::NotFound);
}

} // namespace vesk::dev

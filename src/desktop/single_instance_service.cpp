#include "desktop/single_instance_service.h"

#include "core/app_environment.h"
#include "core/app_logger.h"
#include "core/app_paths.h"

#include <QCoro/QCoroAbstractSocket>
#include <QCoro/QCoroTimer>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QStringDecoder>
#include <QTcpSocket>
#include <QTimer>

#include <stdexcept>

namespace vesk {

namespace {

// Splits complete lines off the front of a buffer; a line ends at LF, CRLF or CR.
// Returns false when no complete line is there yet.
bool takeLine(QByteArray &buffer, QByteArray &line)
{
    const qsizetype lf = buffer.indexOf('\n');
    const qsizetype cr = buffer.indexOf('\r');
    const qsizetype end = lf < 0 ? cr : cr < 0 ? lf : std::min(lf, cr);
    if (end < 0)
        return false;
    line = buffer.left(end);
    qsizetype skip = end + 1;
    if (buffer.at(end) == '\r' && skip < buffer.size() && buffer.at(skip) == '\n')
        ++skip;
    buffer.remove(0, skip);
    return true;
}

// Strict UTF-8: invalid input is an error, never a replacement character.
std::optional<QString> decodeUtf8(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

} // namespace

SingleInstanceService::SingleInstanceService(quint16 port, QObject *parent)
    : QObject(parent), port_(port)
{
    connect(&server_, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = server_.nextPendingConnection())
            serve(socket);
    });
    connect(&server_, &QTcpServer::acceptError, this, [this] {
        AppLogger::instance()->warning(QStringLiteral("SingleInstanceService server error: ") +
                                       server_.errorString());
    });
}

SingleInstanceService::CommandHandler &SingleInstanceService::commandHandler()
{
    static CommandHandler handler;
    return handler;
}

bool SingleInstanceService::listen()
{
    if (!server_.listen(QHostAddress::LocalHost, port_))
        return false;
    port_ = server_.serverPort();
    writeSecret();
    return true;
}

QCoro::Task<bool> SingleInstanceService::ensureSingleInstance(std::function<void()> onFocus)
{
    onFocus_ = std::move(onFocus);
    if (isTestMode())
        co_return true;
    if (listen())
        co_return true;

    // The port is taken, normally by the running main instance: ask it to come forward.
    QTcpSocket probe;
    probe.connectToHost(QHostAddress::LocalHost, port_);
    const bool connected = co_await qCoro(probe).waitForConnected(kFocusTimeout);
    if (!connected) {
        co_await QCoro::sleepFor(kBindRetryDelay);
        listen();
        // With or without a server, this process goes on as a main instance.
        co_return true;
    }
    probe.write("FOCUS\n");
    probe.flush();
    QByteArray buffer;
    QByteArray line;
    QTimer deadline;
    deadline.setSingleShot(true);
    deadline.start(kFocusTimeout);
    while (!takeLine(buffer, line) && deadline.isActive()) {
        const auto left = std::chrono::milliseconds(deadline.remainingTime());
        const bool readable = co_await qCoro(probe).waitForReadyRead(left);
        if (!readable)
            break;
        buffer += probe.readAll();
    }
    probe.abort();
    if (line.trimmed() == "OK")
        co_return false;
    // Whatever holds the port did not answer as the main instance does: run on our own.
    AppLogger::instance()->warning(
        QStringLiteral("SingleInstanceService: port %1 is held by a program that does not "
                       "answer FOCUS; running without the single-instance server")
            .arg(port_));
    co_return true;
}

void SingleInstanceService::serve(QTcpSocket *socket)
{
    socket->setParent(this);
    auto buffer = std::make_shared<QByteArray>();
    auto answered = std::make_shared<bool>(false);
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QTcpSocket::errorOccurred, socket, [socket] { socket->abort(); });
    connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer, answered] {
        *buffer += socket->readAll();
        QByteArray bytes;
        while (!*answered && takeLine(*buffer, bytes)) {
            const auto line = decodeUtf8(bytes);
            if (!line) {
                socket->abort();
                return;
            }
            if (line->trimmed().isEmpty())
                continue;
            *answered = true;
            answer(socket, *line);
        }
    });
}

QCoro::Task<> SingleInstanceService::answer(QPointer<QTcpSocket> socket, QString line)
{
    const std::optional<QString> reply = co_await handleLine(std::move(line));
    if (!socket || !reply)
        co_return;
    socket->write(reply->toUtf8() + '\n');
    socket->flush();
    socket->disconnectFromHost();
}

QCoro::Task<std::optional<QString>> SingleInstanceService::handleLine(QString line)
{
    const QString trimmed = line.trimmed();
    if (trimmed.isEmpty())
        co_return std::nullopt;
    if (trimmed == QLatin1String("FOCUS")) {
        if (onFocus_)
            onFocus_();
        co_return QStringLiteral("OK");
    }
    if (!trimmed.startsWith(QLatin1Char('{')))
        co_return QStringLiteral("OK");

    QString error;
    QJsonObject command;
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(trimmed.toUtf8(), &parseError);
    if (parseError.error != QJsonParseError::NoError)
        error = parseError.errorString();
    else if (!document.isObject())
        error = QStringLiteral("not a JSON object");
    else
        command = document.object();
    const QJsonValue action = command.value(QLatin1String("action"));
    if (error.isEmpty() && !action.isUndefined() && !action.isNull() && !action.isString())
        error = QStringLiteral("\"action\" must be a string");
    if (!error.isEmpty())
        co_return QStringLiteral("ERROR: ") + error;

    if (action.toString() == QLatin1String("FOCUS")) {
        if (onFocus_)
            onFocus_();
        co_return QStringLiteral("OK");
    }
    if (secret_.isEmpty() || command.value(QLatin1String("token")).toString() != secret_)
        co_return QStringLiteral("ERROR: unauthorised");
    if (!commandHandler())
        co_return QStringLiteral("OK");
    try {
        const std::optional<QString> reply = co_await commandHandler()(command);
        co_return reply.value_or(QStringLiteral("OK"));
    } catch (const std::exception &e) {
        co_return QStringLiteral("ERROR: ") + QString::fromUtf8(e.what());
    } catch (...) {
        co_return QStringLiteral("ERROR: command failed");
    }
}

QCoro::Task<std::optional<QString>>
SingleInstanceService::sendJsonCommand(QJsonObject command, std::chrono::milliseconds timeout,
                                       quint16 port)
{
    if (!command.contains(QLatin1String("token"))) {
        const QString secret = readSecret();
        if (!secret.isEmpty())
            command.insert(QLatin1String("token"), secret);
    }
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    const bool connected = co_await qCoro(socket).waitForConnected(timeout);
    if (!connected) {
        AppLogger::instance()->warning(
            QStringLiteral("SingleInstanceService.sendJsonCommand failed: ") +
            socket.errorString());
        co_return std::nullopt;
    }
    if (socket.write(QJsonDocument(command).toJson(QJsonDocument::Compact) + '\n') < 0) {
        AppLogger::instance()->warning(
            QStringLiteral("SingleInstanceService.sendJsonCommand failed: ") +
            socket.errorString());
        co_return std::nullopt;
    }
    socket.flush();

    std::optional<QString> result;
    QByteArray buffer;
    QByteArray line;
    QTimer deadline;
    deadline.setSingleShot(true);
    deadline.start(timeout);
    while (deadline.isActive()) {
        if (takeLine(buffer, line)) {
            if (auto text = decodeUtf8(line))
                result = text->trimmed();
            break;
        }
        if (socket.state() != QAbstractSocket::ConnectedState && socket.bytesAvailable() == 0)
            break;
        const auto left = std::chrono::milliseconds(std::max(1, deadline.remainingTime()));
        const bool readable = co_await qCoro(socket).waitForReadyRead(left);
        if (!readable && socket.bytesAvailable() == 0)
            break;
        buffer += socket.readAll();
    }
    socket.abort();
    co_return result;
}

QString SingleInstanceService::secretFilePath()
{
    return QDir(AppPaths::programFolder()).filePath(QStringLiteral("instance_token"));
}

QString SingleInstanceService::readSecret()
{
    QFile file(secretFilePath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLatin1(file.readAll()).trimmed();
}

void SingleInstanceService::writeSecret()
{
    QByteArray random(32, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(random.data()),
                                          random.size() / int(sizeof(quint32)));
    secret_ = QString::fromLatin1(random.toHex());
    if (!AppPaths::ensurePrivateFolder(AppPaths::programFolder()))
        return;
    QSaveFile file(secretFilePath());
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(secret_.toLatin1());
    if (!file.commit())
        AppLogger::instance()->warning(
            QStringLiteral("SingleInstanceService: could not write the instance secret"));
}

} // namespace vesk

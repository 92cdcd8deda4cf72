#include "desktop/single_instance_service.h"

#include "core/app/app_environment.h"
#include "core/app/app_paths.h"
#include "core/logging/app_logger.h"
#include "core/network/socket_connect.h"
#include "core/storage/json_file.h"
#include "desktop/instance_proof.h"

#include <QCoro/QCoroAbstractSocket>
#include <QCoro/QCoroTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QPointer>
#include <QRandomGenerator>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <stdexcept>

namespace vesk {

namespace {

// What one request line over a fresh connection brought back.
struct LineExchange
{
    bool sent = false; // connected, and the request was handed to the socket
    // Filled only when sent is false.
    QString error;
    std::optional<QString> reply; // the first reply line, trimmed
};

// Connects, writes the request and reads the first reply line; connecting and waiting for
// the reply get the time-out each.
QCoro::Task<LineExchange> exchangeLine(quint16 port, QByteArray request,
                                       std::chrono::milliseconds timeout)
{
    // The request is taken by value and the socket is a local, so both live in the coroutine's
    // frame and outlast its suspensions.
    LineExchange result;
    QTcpSocket socket;
    const SocketConnectResult connection =
        co_await connectSocket(socket, QHostAddress(QHostAddress::LocalHost), port, timeout);
    if (!connection.connected) {
        result.error = connection.error;
        co_return result;
    }
    // A write only queues the bytes, so sent does not mean that the peer has read them; only a
    // reply shows that.
    if (socket.write(request) < 0) {
        result.error = socket.errorString();
        socket.abort();
        co_return result;
    }
    socket.flush();
    result.sent = true;

    // Whatever holds the port may answer with an endless line: read no more than a line.
    socket.setReadBufferSize(LineReader::kMaxLineBytes);
    LineReader reader;
    // Nothing is connected to this timer. It serves as a clock: it turns inactive once it has
    // fired, and it tells how much of the time-out is left for the next wait.
    QTimer deadline;
    deadline.setSingleShot(true);
    deadline.start(timeout);
    for (;;) {
        QByteArray line;
        // Asking the reader before looking at the deadline or the connection means that a line
        // already received still counts, even if time has just run out.
        const LineReader::Status status = reader.next(line);
        if (status == LineReader::Status::Line) {
            // A line that is not valid UTF-8 ends the exchange with sent true and no reply.
            if (const auto text = LineReader::decodeUtf8(line))
                result.reply = text->trimmed();
            break;
        }
        if (status == LineReader::Status::TooLong || !deadline.isActive())
            break;
        // Buffered bytes are taken before the state is tested, because a peer may answer and close
        // at once, leaving its reply in the buffer of a socket that is no longer connected.
        if (socket.bytesAvailable() > 0) {
            reader.append(socket.read(LineReader::kMaxLineBytes));
            continue;
        }
        if (socket.state() != QAbstractSocket::ConnectedState)
            break;
        // At least 1 ms, since the remaining time can be 0 when the timer is due but has not fired
        // yet, and Qt's waits take -1 as no limit.
        const auto left = std::chrono::milliseconds(std::max(1, deadline.remainingTime()));
        const bool readable = co_await qCoro(socket).waitForReadyRead(left);
        if (!readable && socket.bytesAvailable() == 0)
            break;
    }
    socket.abort();
    co_return result;
}

} // namespace

SingleInstanceService::SingleInstanceService(std::shared_ptr<AppLogger> logger, quint16 port,
                                             QObject *parent)
    : QObject(parent), logger_(std::move(logger)), port_(port),
      server_([this](QString line) { return handleLine(std::move(line)); })
{
    // Passing this as the context object ends the connection together with the service.
    connect(&server_, &LoopbackLineServer::serverError, this, [this](const QString &error) {
        logger_->warning(QStringLiteral("SingleInstanceService server error: ") + error);
    });
}

SingleInstanceService::CommandHandler &SingleInstanceService::commandHandler()
{
    // One handler for all instances of the service in the process. It is empty until someone
    // assigns through the reference, and until then handleLine() answers authorised commands with
    // a plain "OK".
    static CommandHandler handler;
    return handler;
}

bool SingleInstanceService::listen()
{
    if (!server_.listen(port_))
        return false;
    // The secret is made only after the port is bound. Made earlier, a start that loses the port
    // would overwrite the file of the running instance, and later starts could no longer prove
    // themselves to it. A failed write of the file does not fail the listen.
    port_ = server_.port();
    makeSecret();
    return true;
}

QCoro::Task<bool> SingleInstanceService::ensureSingleInstance(std::function<void()> onFocus)
{
    // Stored before the port is opened, so that a FOCUS arriving right after the bind already
    // finds its callback.
    onFocus_ = std::move(onFocus);
    if (isTestMode())
        co_return true;
    if (listen())
        co_return true;

    // The port is taken, normally by a running main instance: ask it to come forward. The
    // service is the main window's; a window closed meanwhile ends the start anyway.
    QPointer<SingleInstanceService> self(this);
    HandOver outcome = co_await handOverFocus();
    // The service may be destroyed during any of these waits, so self is tested after each
    // co_await before a member is touched.
    if (!self)
        co_return true;
    if (outcome == HandOver::NoSecret) {
        // The main instance writes its secret just after it binds, so a start racing it can
        // find the port taken before the secret exists.
        co_await QCoro::sleepFor(kBindRetryDelay);
        if (!self)
            co_return true;
        if (listen())
            co_return true;
        outcome = co_await handOverFocus();
        if (!self)
            co_return true;
    }
    // In every case but an acknowledged FOCUS this process goes on as a main instance.
    const QString port = QString::number(port_);
    switch (outcome) {
    case HandOver::Acknowledged:
        co_return false;
    // The holder of the port may just have been closing down, so after a short wait the bind is
    // tried once more before going on without a server.
    case HandOver::Unreachable:
        co_await QCoro::sleepFor(kBindRetryDelay);
        if (!self)
            co_return true;
        if (listen())
            co_return true;
        logger_->warning(
            QStringLiteral("SingleInstanceService: port %1 is taken and no instance answers "
                           "on it; running without the single-instance server")
                .arg(port));
        co_return true;
    case HandOver::Refused:
    case HandOver::NoSecret:
        logger_->warning(
            QStringLiteral("SingleInstanceService: port %1 is held by an instance of another "
                           "user; running without the single-instance server")
                .arg(port));
        co_return true;
    case HandOver::Unanswered:
        break;
    }
    logger_->warning(
        QStringLiteral("SingleInstanceService: port %1 is held by a program that does not "
                       "answer FOCUS; running without the single-instance server")
            .arg(port));
    co_return true;
}

QCoro::Task<SingleInstanceService::HandOver> SingleInstanceService::handOverFocus()
{
    // Only this user's instance knows the secret; without one, none of ours can be running.
    const QString secret = readSecret();
    if (secret.isEmpty())
        co_return HandOver::NoSecret;
    const QJsonObject focus =
        InstanceProof::seal({{QStringLiteral("action"), QStringLiteral("FOCUS")}}, secret);
    const LineExchange exchange = co_await exchangeLine(
        port_, QJsonDocument(focus).toJson(QJsonDocument::Compact) + '\n', kFocusTimeout);
    if (!exchange.sent)
        co_return HandOver::Unreachable;
    // Only an instance that knows the secret can answer for it: a bare "OK" is not ours.
    if (exchange.reply && InstanceProof::isFocusReply(*exchange.reply, focus, secret))
        co_return HandOver::Acknowledged;
    if (exchange.reply == QLatin1String("ERROR: unauthorised"))
        co_return HandOver::Refused;
    co_return HandOver::Unanswered;
}

bool SingleInstanceService::authorised(const QJsonObject &command)
{
    return verifier_.accepts(command, secret_);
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

    // A FOCUS that brings a token is judged by it: that is how another user's start learns
    // that this instance is not its own. Without a token it only raises the window.
    const bool hasToken = command.contains(QLatin1String("token"));
    const bool trusted = hasToken && authorised(command);
    if (action.toString() == QLatin1String("FOCUS") && (!hasToken || trusted)) {
        if (onFocus_)
            onFocus_();
        co_return trusted ? InstanceProof::focusReply(command, secret_) : QStringLiteral("OK");
    }
    if (!trusted)
        co_return QStringLiteral("ERROR: unauthorised");
    // A worker asks before it hands over what the user typed: only this user's main instance
    // can answer with the proof.
    if (action.toString() == QLatin1String("PING"))
        co_return InstanceProof::pingReply(command, secret_);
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

namespace {

// The command as one line, sealed with this user's secret unless it names a token of its own.
QByteArray commandLine(QJsonObject command)
{
    if (!command.contains(QLatin1String("token")))
        command = InstanceProof::seal(std::move(command), SingleInstanceService::readSecret());
    return QJsonDocument(command).toJson(QJsonDocument::Compact) + '\n';
}

} // namespace

QCoro::Task<SingleInstanceService::CommandOutcome>
SingleInstanceService::tryJsonCommand(QJsonObject command, std::chrono::milliseconds timeout,
                                      quint16 port)
{
    const LineExchange exchange =
        co_await exchangeLine(port, commandLine(std::move(command)), timeout);
    // The failure must not be empty here, because sendJsonCommand() tells a failed send from a
    // sent command only by that. A command that was sent but not answered has neither reply nor
    // failure.
    if (!exchange.sent)
        co_return CommandOutcome{std::nullopt, exchange.error.isEmpty() ? QStringLiteral("not sent")
                                                                        : exchange.error};
    co_return CommandOutcome{exchange.reply, {}};
}

QCoro::Task<std::optional<QString>>
SingleInstanceService::sendJsonCommand(QJsonObject command, std::chrono::milliseconds timeout,
                                       AppLogger &logger, quint16 port)
{
    const CommandOutcome outcome = co_await tryJsonCommand(std::move(command), timeout, port);
    if (!outcome.failure.isEmpty())
        logger.warning(QStringLiteral("SingleInstanceService.sendJsonCommand failed: ") +
                       outcome.failure);
    co_return outcome.reply;
}

bool SingleInstanceService::deliverJsonCommand(QJsonObject command,
                                               std::chrono::milliseconds timeout, AppLogger &logger,
                                               quint16 port)
{
    const int waitMs = int(timeout.count());
    QTcpSocket socket;
    socket.connectToHost(QHostAddress(QHostAddress::LocalHost), port);
    if (!socket.waitForConnected(waitMs)) {
        logger.warning(QStringLiteral("SingleInstanceService.deliverJsonCommand failed: ") +
                       socket.errorString());
        socket.abort();
        return false;
    }
    socket.write(commandLine(std::move(command)));
    // Written and answered within one time-out: the answer says the peer read the whole line
    // before this side closes.
    QElapsedTimer elapsed;
    elapsed.start();
    // The clock starts after the connect, so a time-out of 800 ms can block for about 1600 in
    // total. The lower bound of 1 keeps a wait from getting a negative time, which Qt takes as no
    // limit.
    while (socket.bytesToWrite() > 0 && elapsed.elapsed() < waitMs)
        socket.waitForBytesWritten(int(std::max<qint64>(1, waitMs - elapsed.elapsed())));
    // The answer may already have arrived while the bytes were being written, in which case no
    // further wait is needed.
    bool answered = socket.canReadLine();
    while (!answered && socket.state() == QAbstractSocket::ConnectedState &&
           elapsed.elapsed() < waitMs) {
        socket.waitForReadyRead(int(std::max<qint64>(1, waitMs - elapsed.elapsed())));
        answered = socket.canReadLine();
    }
    // Any complete line counts as an answer, an "ERROR: ..." one included; its text is not looked
    // at.
    if (!answered)
        logger.warning(QStringLiteral("SingleInstanceService.deliverJsonCommand: no answer on "
                                      "port %1")
                           .arg(port));
    socket.disconnectFromHost();
    return answered;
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
    // A missing file and an empty one both give an empty string, which callers take as no secret.
    return QString::fromLatin1(file.readAll()).trimmed();
}

void SingleInstanceService::makeSecret()
{
    QByteArray random(32, Qt::Uninitialized);
    // 32 bytes are filled as 8 numbers of 4 bytes each and give 64 hex digits, plain characters
    // that come through the file and the trimming in readSecret() unchanged.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(random.data()),
                                          random.size() / int(sizeof(quint32)));
    secret_ = QString::fromLatin1(random.toHex());
    writeSecret();
}

bool SingleInstanceService::writeSecret()
{
    // The file is written only once the folder has been made private. If either step fails, the
    // instance keeps serving with the secret in memory.
    if (AppPaths::ensurePrivateFolder(AppPaths::programFolder(), *logger_) &&
        JsonFile::writeBytes(secretFilePath(), secret_.toLatin1(), *logger_))
        return true;
    logger_->warning(QStringLiteral("SingleInstanceService: could not write the instance secret"));
    return false;
}

bool SingleInstanceService::shareSecret()
{
    if (secret_.isEmpty())
        return false;
    // The file can have been removed or replaced since the start. It is rewritten only when it
    // differs, then read back, so true means that the file really holds the secret.
    if (readSecret() == secret_)
        return true;
    return writeSecret() && readSecret() == secret_;
}

} // namespace vesk

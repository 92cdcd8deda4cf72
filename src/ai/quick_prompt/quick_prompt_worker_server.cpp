#include "ai/quick_prompt/quick_prompt_worker_server.h"

#include "ai/quick_prompt/quick_prompt_protocol.h"
#include "core/logging/app_logger.h"

#include <QTcpServer>
#include <QTimer>

namespace vesk {

namespace {
// Long enough for the reply to leave before the action runs.
constexpr int kAfterReplyMs = 20;
} // namespace

QuickPromptWorkerServer::QuickPromptWorkerServer(Hooks hooks, std::shared_ptr<AppLogger> logger,
                                                 QObject *parent)
    : QObject(parent), hooks_(std::move(hooks)), logger_(std::move(logger)),
      server_([this](QString line) { return handleLine(std::move(line)); })
{
    connect(&server_, &LoopbackLineServer::serverError, this,
            [this](const QString &error) { error_ = error; });
}

bool QuickPromptWorkerServer::listen(quint16 port)
{
    error_.clear();
    const bool listening = server_.listen(port);
    if (!listening)
        error_ = server_.errorString();
    return listening;
}

QCoro::Task<std::optional<QString>> QuickPromptWorkerServer::handleLine(QString line)
{
    namespace P = QuickPromptProtocol;
    const P::ParsedCommand parsed = P::parseCommandLine(line);
    if (!parsed.ok()) {
        logger_->warning(QStringLiteral("QuickPromptStandalone IPC socket message error: ") +
                         parsed.error);
        co_return std::nullopt;
    }
    const QString secret = hooks_.secret ? hooks_.secret() : QString();
    if (!verifier_.accepts(parsed.command, secret))
        co_return P::statusReply(QStringLiteral("UNAUTHORISED"));

    const QString &action = parsed.action;
    if (action == QLatin1String("PING"))
        co_return P::pongReply(parsed.command, secret);
    if (action == QLatin1String("SHOW")) {
        QTimer::singleShot(0, this, [this, command = parsed.command] {
            if (hooks_.show)
                hooks_.show(command);
        });
        co_return P::statusReply(QStringLiteral("OK"));
    }
    if (action == QLatin1String("HIDE")) {
        if (hooks_.hide)
            hooks_.hide();
        co_return P::statusReply(QStringLiteral("OK"));
    }
    if (action == QLatin1String("SYNC_DATA")) {
        if (hooks_.sync)
            hooks_.sync(parsed.command);
        co_return P::statusReply(QStringLiteral("OK"));
    }
    if (action == QLatin1String("TERMINATE")) {
        QTimer::singleShot(kAfterReplyMs, this, [this] {
            if (hooks_.terminate)
                hooks_.terminate();
        });
        co_return P::statusReply(QStringLiteral("EXITING"));
    }
    co_return P::statusReply(QStringLiteral("UNKNOWN"));
}

} // namespace vesk

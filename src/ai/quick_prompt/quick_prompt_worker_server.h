#pragma once

#include "desktop/instance_proof.h"
#include "desktop/loopback_line_server.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QObject>

#include <functional>
#include <memory>
#include <optional>

namespace vesk {

class AppLogger;

// The worker's server on 127.0.0.1:58732: PING, SHOW, HIDE, SYNC_DATA and TERMINATE from the
// main instance, each answered with {"status":...} (PING's with the proof that this worker
// knows the secret, see QuickPromptProtocol::pongReply). A command without the user's secret is
// answered {"status":"UNAUTHORISED"} and does nothing; a line that is no command is logged
// and the connection closed without a reply.
class QuickPromptWorkerServer : public QObject
{
    Q_OBJECT

public:
    struct Hooks
    {
        // The metadata members of SHOW; runs after the reply.
        std::function<void(const QJsonObject &)> show{};
        std::function<void()> hide{};
        std::function<void(const QJsonObject &)> sync{};
        // Runs after the reply: the process ends.
        std::function<void()> terminate{};
        // The user's secret as it stands now (the main instance writes a new one each start).
        std::function<QString()> secret{};
    };

    QuickPromptWorkerServer(Hooks hooks, std::shared_ptr<AppLogger> logger,
                            QObject *parent = nullptr);

    bool listen(quint16 port);
    quint16 port() const { return server_.port(); }
    QString errorString() const { return error_; }

    QCoro::Task<std::optional<QString>> handleLine(QString line);

private:
    Hooks hooks_;
    std::shared_ptr<AppLogger> logger_;
    LoopbackLineServer server_;
    QString error_;
    InstanceProof::Verifier verifier_;
};

} // namespace vesk

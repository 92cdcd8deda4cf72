#include "ai/quick_prompt/quick_ai_prompt_coordinator.h"

#include "ai/quick_prompt/quick_prompt_hand_over.h"
#include "core/app/signal_relay.h"
#include "core/logging/app_logger.h"
#include "desktop/instance_proof.h"
#include "desktop/single_instance_service.h"

#include <QCoreApplication>
#include <QCoro/QCoroSignal>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QTimer>

#include <exception>
#include <utility>

namespace vesk {

namespace P = QuickPromptProtocol;

namespace {
// {"action":<action>}
QJsonObject actionCommand(const char *action)
{
    return QJsonObject{{QStringLiteral("action"), QString::fromLatin1(action)}};
}

// A command to the worker's port. No worker there (none started yet, or it ended) is a normal
// answer that the caller acts on, so a command that could not be delivered is no warning.
QCoro::Task<std::optional<QString>> sendToWorker(QJsonObject command,
                                                 std::chrono::milliseconds timeout, quint16 port,
                                                 std::shared_ptr<AppLogger> logger)
{
    const QString action = command.value(QLatin1String("action")).toString();
    const SingleInstanceService::CommandOutcome outcome =
        co_await SingleInstanceService::tryJsonCommand(std::move(command), timeout, port);
    if (!outcome.failure.isEmpty())
        logger->info(QStringLiteral("QuickAiPromptCoordinator: %1 did not reach a worker: %2")
                         .arg(action, outcome.failure));
    co_return outcome.reply;
}
} // namespace

QuickPromptProtocol::Metadata chooseMetadata(const QuickPromptMetadataSources &sources)
{
    P::Metadata metadata;
    for (const QList<AiModel> *candidate :
         {&sources.listModels, &sources.chatModels, &sources.cachedModels}) {
        if (!candidate->isEmpty()) {
            metadata.models = *candidate;
            break;
        }
    }
    if (metadata.models.isEmpty())
        metadata.models = builtInAiModels();
    const auto withId = [&](const QString &id) -> std::optional<AiModel> {
        if (id.isEmpty())
            return std::nullopt;
        for (const AiModel &model : std::as_const(metadata.models))
            if (model.id == id)
                return model;
        return std::nullopt;
    };
    metadata.selectedModel =
        withId(sources.chatSelectedModelId)
            .value_or(withId(sources.listSelectedModelId).value_or(metadata.models.constFirst()));
    metadata.projects = sources.shellProjects;
    if (metadata.projects.isEmpty())
        for (const QList<QJsonObject> &cached : sources.cachedProjectsByWorkspace)
            metadata.projects.append(cached);
    metadata.languageCode =
        sources.languageCode.isEmpty() ? QStringLiteral("fa") : sources.languageCode;
    metadata.themeMode = sources.themeMode;
    return metadata;
}

QuickAiPromptCoordinator::QuickAiPromptCoordinator(Hooks hooks, Settings settings,
                                                   std::shared_ptr<AppLogger> logger,
                                                   QObject *parent)
    : QObject(parent), hooks_(std::move(hooks)), settings_(std::move(settings)),
      logger_(std::move(logger))
{
    // The program itself: the runner beside the code image's folder (a host that loads the
    // code image otherwise, such as a test, still starts the real program).
    if (settings_.program.isEmpty())
        settings_.program =
            QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral(VESK_RUNNER_NAME));
    if (settings_.workingFolder.isEmpty())
        settings_.workingFolder = QFileInfo(settings_.program).absolutePath();
    if (settings_.handOverFolder.isEmpty())
        settings_.handOverFolder = QuickPromptHandOver::folder();
    if (!settings_.send) {
        settings_.send = [log = logger_, port = settings_.workerPort](
                             QJsonObject command, std::chrono::milliseconds timeout) {
            return sendToWorker(std::move(command), timeout, port, log);
        };
    }
    if (!settings_.secret)
        settings_.secret = [] { return SingleInstanceService::readSecret(); };
    if (!settings_.deliver) {
        settings_.deliver = [log = logger_, port = settings_.workerPort](
                                QJsonObject command, std::chrono::milliseconds timeout) {
            SingleInstanceService::deliverJsonCommand(std::move(command), timeout, *log, port);
        };
    }
}

QuickAiPromptCoordinator::~QuickAiPromptCoordinator()
{
    dispose();
}

void QuickAiPromptCoordinator::setState(QuickAiPromptState state)
{
    if (state == state_)
        return;
    state_ = state;
    emit stateChanged();
}

void QuickAiPromptCoordinator::registerIpcHandler()
{
    if (ipcHandlerRegistered_ || settings_.testMode)
        return;
    ipcHandlerRegistered_ = true;
    QPointer<QuickAiPromptCoordinator> self(this);
    SingleInstanceService::commandHandler() =
        [self](QJsonObject command) -> QCoro::Task<std::optional<QString>> {
        if (!self)
            co_return std::nullopt;
        const std::optional<QString> reply = co_await self->handleIpcMessage(std::move(command));
        co_return reply;
    };
}

QStringList QuickAiPromptCoordinator::workerArguments(bool hidden) const
{
    const P::Metadata metadata = buildMetadata();
    QStringList arguments{QStringLiteral("--mode=quick_prompt")};
    if (hidden)
        arguments << QStringLiteral("--hidden");
    arguments << QStringLiteral("--theme=") + metadata.themeMode
              << QStringLiteral("--lang=") + metadata.languageCode;
    return arguments;
}

void QuickAiPromptCoordinator::forgetWorker(QProcess *process)
{
    if (worker_ != process)
        return;
    worker_.clear();
    setState({false, state_.isSubmitting});
}

QProcess *QuickAiPromptCoordinator::startWorker(bool hidden, const QString &stderrPrefix,
                                                const QString &exitPrefix,
                                                const QString &failurePrefix)
{
    auto *process = new QProcess(this);
    process->setProgram(settings_.program);
    process->setArguments(workerArguments(hidden));
    process->setWorkingDirectory(settings_.workingFolder);
    connect(process, &QProcess::readyReadStandardOutput, process,
            [process] { process->readAllStandardOutput(); });
    connect(process, &QProcess::readyReadStandardError, this, [this, process, stderrPrefix] {
        const QString chunk = QString::fromUtf8(process->readAllStandardError()).trimmed();
        if (!chunk.isEmpty())
            logger_->warning(stderrPrefix + chunk);
    });
    connect(process, &QProcess::finished, this, [this, process, exitPrefix](int code) {
        logger_->info(exitPrefix + QString::number(code));
        forgetWorker(process);
        process->deleteLater();
        if (process == endingWorker_ && std::exchange(prewarmWhenEnded_, false))
            prewarmSubWindow();
    });
    // A program that cannot be started ends without `finished`: Windows says so within
    // start(), Linux once the child fails to run it.
    connect(process, &QProcess::errorOccurred, this,
            [this, process, failurePrefix](QProcess::ProcessError error) {
                if (error != QProcess::FailedToStart)
                    return;
                logger_->warning(failurePrefix + process->errorString());
                forgetWorker(process);
                process->deleteLater();
            });
    worker_ = process;
    process->start();
    return worker_ == process ? process : nullptr;
}

bool QuickAiPromptCoordinator::commandsCanReachWorker()
{
    if (settings_.testMode)
        return true;
    if (secretMissing_)
        return false;
    if (!hooks_.secretShared || hooks_.secretShared())
        return true;
    // A worker would refuse every command, and the main instance every one of the worker's:
    // started anyway, each press would find it deaf and start another.
    secretMissing_ = true;
    // No secret is held either when it could not be written or when another user's instance
    // holds the single-instance port, and with it the worker's.
    logger_->error(QStringLiteral("QuickAiPromptCoordinator: this instance has no per-user "
                                  "secret in ") +
                   SingleInstanceService::secretFilePath() +
                   QStringLiteral(" (it could not be written, or another user's instance holds "
                                  "the single-instance port); the quick prompt stays off until "
                                  "the next start."));
    return false;
}

QCoro::Task<> QuickAiPromptCoordinator::prewarmSubWindow()
{
    if (worker_ && worker_ == endingWorker_ && !disposed_) {
        prewarmWhenEnded_ = true;
        co_return;
    }
    // The toolkit's test mode starts no processes.
    if (worker_ || prewarming_ || disposed_ || settings_.testMode || !commandsCanReachWorker())
        co_return;
    prewarming_ = true;
    QPointer<QuickAiPromptCoordinator> self(this);
    const WorkerAnswer answer = co_await pingWorker(P::kPingTimeout);
    if (!self)
        co_return;
    prewarming_ = false;
    if (answer == WorkerAnswer::Ours) {
        logger_->info(QStringLiteral(
            "QuickAiPromptCoordinator: worker process already active on port 58732."));
        co_return;
    }
    if (answer == WorkerAnswer::Stranger) {
        // Something answers on the port but not as our worker does: a worker of ours could not
        // take the port, so none is started.
        logger_->warning(QStringLiteral("QuickAiPromptCoordinator: port 58732 is held by a "
                                        "program that is not this user's worker; no worker "
                                        "started."));
        co_return;
    }
    if (worker_ || disposed_)
        co_return;
    QProcess *process =
        startWorker(true, QStringLiteral("QuickAiPrompt prewarm worker process stderr: "),
                    QStringLiteral("QuickAiPromptCoordinator: worker process exited with code "),
                    QStringLiteral("QuickAiPromptCoordinator.prewarmSubWindow error: "));
    // Told once it runs, so that a start that fails says only that.
    if (process)
        connect(process, &QProcess::started, this, [this, process] {
            logger_->info(
                QStringLiteral("QuickAiPromptCoordinator: pre-warmed standalone Quick Prompt "
                               "worker (pid: %1).")
                    .arg(process->processId()));
        });
}

QCoro::Task<> QuickAiPromptCoordinator::endUnresponsiveWorker()
{
    const QPointer<QProcess> process = worker_.data();
    if (!process || process->state() == QProcess::NotRunning)
        co_return;
    logger_->warning(
        QStringLiteral("QuickAiPromptCoordinator: ending worker (pid: %1) that did not answer.")
            .arg(process->processId()));
    worker_.clear();
    // It does not answer: it is not asked to end, it is ended. Its end (which frees the port
    // the next worker takes) is awaited with the event loop running, never on the GUI thread.
    process->kill();
    if (process->state() == QProcess::NotRunning)
        co_return;
    // The process deletes itself once it has finished, which would take a wait on its own
    // signals with it: a timer of this frame is woken by its end, or rings at the bound.
    QTimer ended;
    ended.setSingleShot(true);
    const auto wake = [&ended] { ended.start(0); };
    QObject::connect(process, &QProcess::finished, &ended, wake);
    QObject::connect(process, &QObject::destroyed, &ended, wake);
    const SignalRelay rang(&ended, &QTimer::timeout);
    ended.start(settings_.stopWait);
    co_await qCoro(&rang, &SignalRelay::fired);
}

QCoro::Task<QuickAiPromptCoordinator::WorkerAnswer>
QuickAiPromptCoordinator::pingWorker(std::chrono::milliseconds timeout)
{
    // Sealed here, so that the answer's proof can be checked against this nonce.
    const QString secret = settings_.secret();
    const QJsonObject ping = InstanceProof::seal(actionCommand("PING"), secret);
    const std::optional<QString> pong = co_await settings_.send(ping, timeout);
    if (!pong)
        co_return WorkerAnswer::Silent;
    co_return P::isPongReply(pong, ping, secret) ? WorkerAnswer::Ours : WorkerAnswer::Stranger;
}

QCoro::Task<> QuickAiPromptCoordinator::showQuickPrompt()
{
    if (showInProgress_ || disposed_)
        co_return;
    if (hooks_.releaseBlocked && hooks_.releaseBlocked()) {
        logger_->info(QStringLiteral("Quick AI prompt shortcut ignored: application is in "
                                     "maintenance or force update mode."));
        co_return;
    }
    if (hooks_.signedIn && !hooks_.signedIn()) {
        logger_->info(QStringLiteral("Quick AI prompt shortcut ignored: user is not "
                                     "authenticated."));
        co_return;
    }
    if (!commandsCanReachWorker())
        co_return;
    if (state_.isVisible) {
        co_await hideQuickPrompt();
        co_return;
    }
    showInProgress_ = true;
    QPointer<QuickAiPromptCoordinator> self(this);
    try {
        if (!settings_.testMode) {
            // The metadata (the user's projects and models) goes only to a worker that has
            // just proved the secret: a program holding the port is told nothing, and no worker
            // of ours could take the port from it.
            const WorkerAnswer answer = co_await pingWorker(P::kShowTimeout);
            if (!self)
                co_return;
            std::optional<QString> reply;
            if (answer == WorkerAnswer::Ours) {
                QJsonObject command = buildMetadata().toJson();
                command.insert(QStringLiteral("action"), QStringLiteral("SHOW"));
                if (worker_ && hooks_.allowForeground)
                    hooks_.allowForeground(worker_->processId());
                reply = co_await settings_.send(command, P::kShowTimeout);
                if (!self)
                    co_return;
            }
            if (answer == WorkerAnswer::Stranger) {
                logger_->warning(QStringLiteral("QuickAiPromptCoordinator: port 58732 is held "
                                                "by a program that is not this user's worker; "
                                                "the quick prompt is not shown."));
            } else if (P::replyStatus(reply) == QLatin1String("OK")) {
                setState({true, state_.isSubmitting});
            } else {
                // A worker of ours that does not answer is ended first, so that presses never
                // leave hidden workers behind.
                co_await endUnresponsiveWorker();
                if (!self || disposed_)
                    co_return;
                logger_->info(QStringLiteral("QuickAiPromptCoordinator: launching standalone "
                                             "process fallback: ") +
                              settings_.program + QStringLiteral(" in ") + settings_.workingFolder);
                QProcess *process = startWorker(
                    false, QStringLiteral("QuickAiPrompt standalone fallback process stderr: "),
                    QStringLiteral(
                        "QuickAiPromptCoordinator: standalone process exited with code "),
                    QStringLiteral("QuickAiPromptCoordinator.showQuickPrompt error: "));
                if (process) {
                    if (hooks_.allowForeground)
                        hooks_.allowForeground(process->processId());
                    setState({true, state_.isSubmitting});
                }
            }
        }
    } catch (const std::exception &error) {
        if (self)
            logger_->warning(QStringLiteral("QuickAiPromptCoordinator.showQuickPrompt error: ") +
                             QString::fromUtf8(error.what()));
    }
    if (self)
        showInProgress_ = false;
}

QCoro::Task<> QuickAiPromptCoordinator::hideQuickPrompt()
{
    if (!state_.isVisible)
        co_return;
    setState({false, state_.isSubmitting});
    if (settings_.testMode)
        co_return;
    co_await settings_.send(actionCommand("HIDE"), P::kHideTimeout);
}

QCoro::Task<std::optional<QString>> QuickAiPromptCoordinator::handleIpcMessage(QJsonObject command)
{
    const QJsonValue action = command.value(QLatin1String("action"));
    const QString name = action.isString() ? action.toString() : QString();
    if (name == QLatin1String("REGISTER_QUICK_PROMPT")) {
        logger_->info(
            QStringLiteral("QuickAiPromptCoordinator: standalone process connected via IPC."));
    } else if (name == QLatin1String("ON_HIDE")) {
        setState({false, state_.isSubmitting});
    } else if (name == QLatin1String("SUBMIT_PROMPT")) {
        P::Submission submission = P::Submission::fromCommand(command);
        // The answer is the worker's, whether or not this window is still there. Anything but
        // "OK" leaves the prompt with the worker, which keeps it and says so.
        const QString reply = co_await handlePromptSubmitted(std::move(submission));
        co_return reply;
    } else if (name == QLatin1String("GET_METADATA")) {
        co_return QString::fromUtf8(
            QJsonDocument(buildMetadata().toJson()).toJson(QJsonDocument::Compact));
    }
    co_return QStringLiteral("OK");
}

QCoro::Task<QString> QuickAiPromptCoordinator::handlePromptSubmitted(P::Submission submission)
{
    const QString taken = QStringLiteral("OK");
    if (submission.isEmpty())
        co_return taken;
    // Refused before its files are taken from the hand-over folder: the worker drops its
    // hand-over copies and keeps the prompt as typed. Signed out, there is no account to
    // start the conversation in; taken, the prompt would be lost.
    if (hooks_.signedIn && !hooks_.signedIn()) {
        logger_->info(QStringLiteral(
            "QuickAiPromptCoordinator: a quick prompt was refused while signed out; it stays in "
            "the quick prompt"));
        co_return QStringLiteral("SIGNED_OUT");
    }
    if (hooks_.offline && hooks_.offline()) {
        logger_->info(QStringLiteral(
            "QuickAiPromptCoordinator: a quick prompt was refused while offline; it stays in "
            "the quick prompt"));
        co_return QStringLiteral("OFFLINE");
    }
    setState({false, true});
    QPointer<QuickAiPromptCoordinator> self(this);
    auto receiving = QuickPromptHandOver::receive(submission.attachments, settings_.handOverFolder);
    submission.attachments = co_await std::move(receiving);
    // A window gone meanwhile takes nothing: the worker keeps the prompt.
    if (!self)
        co_return QStringLiteral("GONE");
    try {
        if (hooks_.submit)
            co_await hooks_.submit(std::move(submission));
    } catch (const std::exception &error) {
        if (self)
            logger_->warning(
                QStringLiteral("QuickAiPromptCoordinator._handlePromptSubmitted error: ") +
                QString::fromUtf8(error.what()));
    }
    if (self)
        setState({state_.isVisible, false});
    co_return taken;
}

P::Metadata QuickAiPromptCoordinator::buildMetadata() const
{
    if (hooks_.metadata)
        return hooks_.metadata();
    return chooseMetadata({});
}

QCoro::Task<> QuickAiPromptCoordinator::endSession()
{
    if (disposed_ || settings_.testMode)
        co_return;
    setState({false, state_.isSubmitting});
    // A worker this coordinator did not start (an earlier main instance's) holds the port as
    // well: the command goes to whoever answers with the secret, not to the process.
    QPointer<QuickAiPromptCoordinator> self(this);
    const std::optional<QString> reply =
        co_await settings_.send(actionCommand("TERMINATE"), P::kTerminateTimeout);
    if (!self)
        co_return;
    if (P::replyStatus(reply) == QLatin1String("EXITING")) {
        logger_->info(
            QStringLiteral("QuickAiPromptCoordinator: the worker was ended at sign-out."));
        endingWorker_ = worker_;
        prewarmWhenEnded_ = false;
    }
    // A worker of ours that did not take it could still show the old input: it is ended.
    else if (worker_)
        co_await endUnresponsiveWorker();
}

void QuickAiPromptCoordinator::dispose()
{
    if (disposed_)
        return;
    disposed_ = true;
    if (hooks_.removeChannelHandler)
        hooks_.removeChannelHandler();
    ipcHandlerRegistered_ = false;
    // This runs as the process ends, after which no event loop would carry an asynchronous
    // send: the command leaves before dispose returns.
    if (!settings_.testMode)
        settings_.deliver(actionCommand("TERMINATE"), P::kTerminateTimeout);
    // Told to end, the worker ends within moments: its end is waited for here, briefly, rather
    // than left to the process's teardown, which would kill it and wait far longer.
    const int wait = int(P::kTerminateTimeout.count());
    if (worker_ && worker_->state() != QProcess::NotRunning) {
        worker_->terminate();
        if (!worker_->waitForFinished(wait) && worker_) {
            worker_->kill();
            worker_->waitForFinished(wait);
        }
    }
    worker_.clear();
}

} // namespace vesk

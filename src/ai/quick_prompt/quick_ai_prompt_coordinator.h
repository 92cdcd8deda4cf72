#pragma once

#include "ai/quick_prompt/quick_prompt_protocol.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace vesk {

class AppLogger;

struct QuickAiPromptState
{
    // The prompt window is believed to be shown.
    bool isVisible = false;
    // A submitted prompt is being carried into the main window.
    bool isSubmitting = false;

    friend bool operator==(const QuickAiPromptState &, const QuickAiPromptState &) = default;
};

// Where the metadata's lists come from, first non-empty wins (see chooseMetadata).
struct QuickPromptMetadataSources
{
    QList<AiModel> listModels{};
    QList<AiModel> chatModels{};
    QList<AiModel> cachedModels{};
    QString chatSelectedModelId{};
    QString listSelectedModelId{};
    QList<QJsonObject> shellProjects{};
    // The cached projects of each workspace, in workspace order.
    QList<QList<QJsonObject>> cachedProjectsByWorkspace{};
    QString languageCode{};
    QString themeMode{QStringLiteral("system")};
};

// Models: the conversation list's, else the open conversation's, else the cached ones, else
// the built-in list; the selected model is the open conversation's, else the list's, else the
// first. Projects: the shell's, else the cached projects of every workspace joined.
QuickPromptProtocol::Metadata chooseMetadata(const QuickPromptMetadataSources &sources);

// The main instance's owner of the quick prompt: it keeps a worker process running in the
// background, shows or hides its window on the hotkey and the tray command, answers the
// worker's requests for metadata and turns a submitted prompt into a new conversation in the
// main window.
class QuickAiPromptCoordinator : public QObject
{
    Q_OBJECT

public:
    using Send =
        std::function<QCoro::Task<std::optional<QString>>(QJsonObject, std::chrono::milliseconds)>;
    // A command sent while the process ends: it has left when this returns.
    using Deliver = std::function<void(QJsonObject, std::chrono::milliseconds)>;

    struct Hooks
    {
        // Signed in here, or the session flag says another process is.
        std::function<bool()> signedIn{};
        // Maintenance, a required update or a blocked gate.
        std::function<bool()> releaseBlocked{};
        std::function<QuickPromptProtocol::Metadata()> metadata{};
        // Shows the main window and starts the conversation; the worker's "OK" waits for it.
        std::function<QCoro::Task<>(QuickPromptProtocol::Submission)> submit{};
        // The main window cannot send a prompt now (offline): a submission is refused rather
        // than taken and lost, so the worker keeps it. Unset: never.
        std::function<bool()> offline{};
        // Lets the worker's window take the foreground (where the platform asks for it).
        std::function<void(qint64)> allowForeground{};
        // The per-user secret is where the worker reads it; without it neither side would
        // take the other's commands. Unset: it is.
        std::function<bool()> secretShared{};
        // Removes this window's handler of the quick prompt's window channel.
        std::function<void()> removeChannelHandler{};
    };

    struct Settings
    {
        // The program started as the worker, and its working folder.
        QString program{};
        QString workingFolder{};
        // The worker's port, and the commands to it; the defaults send them to 58732 with the
        // secret.
        quint16 workerPort = QuickPromptProtocol::kWorkerPort;
        Send send{};
        Deliver deliver{};
        // The per-user secret the commands are sealed with and the worker's answers prove;
        // the default reads it from its file.
        std::function<QString()> secret{};
        // Where the worker hands over attachment contents.
        QString handOverFolder{};
        // The toolkit's test mode: no handler slot, no worker started, no worker commands.
        bool testMode = false;
        // How long an unresponsive worker is given to end before the next one starts.
        std::chrono::milliseconds stopWait{1500};
    };

    QuickAiPromptCoordinator(Hooks hooks, Settings settings, std::shared_ptr<AppLogger> logger,
                             QObject *parent = nullptr);
    ~QuickAiPromptCoordinator() override;

    const QuickAiPromptState &state() const { return state_; }
    QProcess *workerProcess() const { return worker_.data(); }

    // Puts handleIpcMessage into the single-instance server's handler slot (not in test mode).
    void registerIpcHandler();
    // Makes sure a hidden worker runs; calls that overlap a running one return at once.
    QCoro::Task<> prewarmSubWindow();
    // Shows the prompt, or hides it when it is believed shown.
    QCoro::Task<> showQuickPrompt();
    QCoro::Task<> hideQuickPrompt();
    // The reply to a quick-prompt command that reached the main instance with the secret.
    // Throws std::invalid_argument for a member of the wrong kind.
    QCoro::Task<std::optional<QString>> handleIpcMessage(QJsonObject command);
    QuickPromptProtocol::Metadata buildMetadata() const;
    // The user signs out: the worker, which holds what was typed, the files added and the
    // projects of this user, is told to end (TERMINATE), so that the next user's hotkey finds
    // none of it; the next sign-in starts a fresh one.
    QCoro::Task<> endSession();
    // TERMINATE to the worker, written before this returns (it runs as the process ends, when
    // no event loop would carry it), and the worker this coordinator started ended.
    void dispose();

    // The worker's command line, hidden or shown.
    QStringList workerArguments(bool hidden) const;

Q_SIGNALS:
    void stateChanged();

private:
    // The reply to the worker: "OK" when the submission was taken, else why it was refused
    // ("OFFLINE", "SIGNED_OUT"), and it stays the worker's.
    QCoro::Task<QString> handlePromptSubmitted(QuickPromptProtocol::Submission submission);
    // The new worker, or none when it could not be started; a start that fails later is
    // logged with `failurePrefix` and forgotten as the worker's end is.
    QProcess *startWorker(bool hidden, const QString &stderrPrefix, const QString &exitPrefix,
                          const QString &failurePrefix);
    void forgetWorker(QProcess *process);
    // False, logged once, when the worker could not be talked to for want of the secret.
    bool commandsCanReachWorker();
    QCoro::Task<> endUnresponsiveWorker();
    // Who answers a sealed PING on the worker's port.
    enum class WorkerAnswer
    {
        Ours,     // a worker that proved the secret
        Stranger, // something that answered without proving it
        Silent,   // nothing answered in time
    };
    QCoro::Task<WorkerAnswer> pingWorker(std::chrono::milliseconds timeout);
    void setState(QuickAiPromptState state);

    Hooks hooks_;
    Settings settings_;
    std::shared_ptr<AppLogger> logger_;
    QuickAiPromptState state_;
    QPointer<QProcess> worker_;
    // The worker a sign-out told to end, while it still runs; a pre-warm asked for meanwhile
    // (the next user signed in) starts the new worker once it has gone.
    QPointer<QProcess> endingWorker_;
    bool prewarmWhenEnded_ = false;
    bool ipcHandlerRegistered_ = false;
    bool showInProgress_ = false;
    bool prewarming_ = false;
    bool disposed_ = false;
    bool secretMissing_ = false;
};

} // namespace vesk

#pragma once

#include "ai/data/ai_attachment_platform.h"
#include "ai/data/ai_file_dialog_request.h"
#include "ai/data/ai_prompt_attachment.h"
#include "ai/data/ai_records.h"
#include "ai/quick_prompt/quick_prompt_protocol.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QJsonObject>
#include <QObject>
#include <QQmlEngine>
#include <QRect>
#include <QTimer>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace vesk {

class AppLogger;
class QuickPromptWorkerServer;

// The window the quick prompt shows itself in.
class QuickPromptWindowHost
{
public:
    virtual ~QuickPromptWindowHost() = default;
    // The primary display's work area; none when it cannot be read.
    virtual std::optional<QRect> primaryWorkArea() = 0;
    // Places the window, keeps it on top, shows it and gives it the keyboard.
    virtual void showAt(const QRect &bounds) = 0;
    // The same at the middle of the screen, when the work area is not known.
    virtual void showCentred(const QSize &size) = 0;
    virtual void hide() = 0;
    virtual void focus() = 0;
    // Lets this process take the foreground before it shows or focuses the window, where the
    // platform keeps a background process from doing so (Windows).
    virtual void takeForeground() {}
};

// The quick prompt's worker: the small always-on-top window in which the user types a prompt
// from anywhere on the desktop, and the process's side of the line protocol. It listens on
// 127.0.0.1:58732 for the main instance's commands, asks the main instance for projects and
// models once at start, sends the submitted prompt there and ends itself when the main
// instance is gone. Nothing typed is lost: a submit the main instance does not take with
// "OK" leaves the text and attachments in place, shows the window again and says so, and the
// worker outlives a vanished main instance while it holds such input. The extra-window form
// (QuickPromptSubWindow) is this window over the window channel instead of the ports.
class QuickPromptStandalone : public QObject, private AiAttachmentContext
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the worker's start")
    Q_PROPERTY(QVariantList projects READ projectValues NOTIFY dataChanged)
    Q_PROPERTY(QVariantList models READ modelValues NOTIFY dataChanged)
    Q_PROPERTY(QVariantMap selectedModel READ selectedModelValue NOTIFY dataChanged)
    Q_PROPERTY(QVariantMap taggedProject READ taggedProjectValue NOTIFY inputChanged)
    Q_PROPERTY(QString promptText READ promptText NOTIFY inputChanged)
    Q_PROPERTY(QVariantList attachments READ attachmentValues NOTIFY inputChanged)
    // Incremented to make the prompt input anew (caret, focus, height).
    Q_PROPERTY(int inputKey READ inputKey NOTIFY inputKeyChanged)
    Q_PROPERTY(bool shown READ windowShown NOTIFY shownChanged)
    Q_PROPERTY(bool submitting READ isSubmitting NOTIFY inputChanged)
    // A translation key shown above the input ("quick_prompt.submit_failed"), or empty.
    Q_PROPERTY(QString noticeKey READ noticeKey NOTIFY inputChanged)

public:
    static constexpr int kWidth = 680;
    static constexpr int kHeight = 440;
    static constexpr int kBottomMargin = 24;
    static constexpr std::chrono::milliseconds kWatchdogPeriod{10000};
    static constexpr std::chrono::milliseconds kWatchdogConnectTimeout{2000};
    static constexpr std::chrono::milliseconds kBlurGrace{2000};

    using Send =
        std::function<QCoro::Task<std::optional<QString>>(QJsonObject, std::chrono::milliseconds)>;

    struct Hooks
    {
        // Commands to the main instance's port (with the secret).
        Send sendToMain{};
        // Whether the main instance's port accepts a connection.
        std::function<QCoro::Task<bool>(std::chrono::milliseconds)> probeMain{};
        // The user's secret as it stands now.
        std::function<QString()> secret{};
        std::function<void(int)> exit{};
        // "fa", "ar" or "en"; "light", "dark" or "system".
        std::function<void(const QString &)> switchLanguage{};
        std::function<void(const QString &)> applyTheme{};
        std::function<QString()> currentLanguage{};
        std::function<QDateTime()> now{};
        std::function<void(const QString &)> showErrorNotice{};
    };

    struct Options
    {
        bool hidden = false;
        quint16 workerPort = QuickPromptProtocol::kWorkerPort;
        QString handOverFolder{};
        std::chrono::milliseconds watchdogPeriod = kWatchdogPeriod;
        // How long the window stays up after it shows although it loses the focus.
        std::chrono::milliseconds blurGrace = kBlurGrace;
    };

    QuickPromptStandalone(QuickPromptWindowHost &window, Hooks hooks, Options options,
                          std::shared_ptr<AppLogger> logger, QObject *parent = nullptr);
    ~QuickPromptStandalone() override;

    // The cached models and projects of the last active workspace, before the main instance
    // tells better.
    void loadInitialState(const QList<AiModel> &cachedModels,
                          const QList<QJsonObject> &cachedProjects);
    // Asks for metadata, binds the port (false: the port could not be had, the process is
    // to end with a non-zero code), starts the watchdog and, unless hidden, shows the window.
    QCoro::Task<bool> start();
    void applyMetadata(const QJsonObject &metadata);
    void positionAndShow();
    void hideWindow(bool clear, bool notifyPrimary = true);
    bool shouldHideOnBlur(const QDateTime &now) const;
    // Sends the prompt; true when the main instance took it.
    virtual QCoro::Task<bool> handleSubmit();
    QCoro::Task<> watchdogTick();

    QVariantList projectValues() const;
    QVariantList modelValues() const;
    QVariantMap selectedModelValue() const;
    QVariantMap taggedProjectValue() const;
    QString promptText() const { return promptText_; }
    QVariantList attachmentValues() const;
    const QList<AiPromptAttachment> &attachments() const { return attachments_; }
    const AiModel &selectedModel() const { return selectedModel_; }
    const QList<QJsonObject> &projects() const { return projects_; }
    const QList<AiModel> &models() const { return models_; }
    int inputKey() const { return inputKey_; }
    bool windowShown() const { return shownAt_.has_value(); }
    bool isSubmitting() const { return submitting_; }
    QString noticeKey() const { return noticeKey_; }
    QuickPromptWorkerServer *server() const { return server_.get(); }
    AiFileDialogRequest *fileDialog() { return &dialog_; }

    Q_INVOKABLE void setPromptText(const QString &text);
    Q_INVOKABLE void selectModelById(const QString &id);
    Q_INVOKABLE void tagProject(const QVariantMap &project);
    Q_INVOKABLE void clearTaggedProject();
    Q_INVOKABLE void addAttachment(const QVariant &attachment);
    Q_INVOKABLE void removeAttachment(const QString &id);
    Q_INVOKABLE void pickFiles(bool imagesOnly);
    Q_INVOKABLE void dropFiles(const QList<QUrl> &addresses);
    Q_INVOKABLE void answerFileDialog(const QList<QUrl> &addresses);
    Q_INVOKABLE void submit();
    // Escape the input did not use: hide, clearing the input.
    Q_INVOKABLE void escape();
    // A tap beside the input: hide, keeping the input.
    Q_INVOKABLE void tapOutside();
    Q_INVOKABLE virtual void windowActiveChanged(bool active);

Q_SIGNALS:
    void dataChanged();
    void inputChanged();
    void inputKeyChanged();
    void shownChanged();
    void fileDialogRequested(const QStringList &extensions);
    // The prompt input is to take the keyboard focus (it is kept, not made anew).
    void focusInputRequested();

protected:
    // The window hid itself: the main side is told.
    virtual void notifyHidden();
    void clearInput();
    void setShownAt(std::optional<QDateTime> at);
    QDateTime now() const;

    QuickPromptWindowHost &window_;
    std::shared_ptr<AppLogger> logger_;
    AiModel selectedModel_;
    std::optional<QJsonObject> taggedProject_;
    QString promptText_;
    QList<AiPromptAttachment> attachments_;
    std::optional<QDateTime> shownAt_;

private:
    // The view lives as long as the process.
    bool isShown() const override { return true; }
    void showErrorNotice(const QString &key) override;
    QCoro::Task<> requestMetadata();
    QCoro::Task<> pick(bool imagesOnly);
    QCoro::Task<> drop(QList<QUrl> addresses);
    // Whether the main instance's port answers a sealed PING with the proof of the secret.
    QCoro::Task<bool> mainProvesSecret();
    // After a taken submit: what was sent goes, what was typed or added since stays.
    void clearSent(const QString &text, const std::optional<QJsonObject> &project,
                   const QList<AiPromptAttachment> &attachments);

    Hooks hooks_;
    Options options_;
    std::unique_ptr<QuickPromptWorkerServer> server_;
    QTimer watchdog_;
    AiFileDialogRequest dialog_;

    QList<QJsonObject> projects_;
    QList<AiModel> models_;
    int inputKey_ = 0;
    bool pickingFiles_ = false;
    bool submitting_ = false;
    bool watchdogBusy_ = false;
    QString noticeKey_;
};

} // namespace vesk

#pragma once

#include "core/app/liveness.h"
#include "desktop/release/installer_launcher.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QQmlEngine>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

namespace vesk {

class ApiClient;
class CancelToken;

// The in-app update: the installer of the new release downloaded, verified and started.
namespace AutoUpdateStatus {
Q_NAMESPACE
QML_NAMED_ELEMENT(AutoUpdateStatus)
enum Status
{
    Idle,
    Downloading,
    Downloaded,
    Installing,
    Failed
};
Q_ENUM_NS(Status)
} // namespace AutoUpdateStatus

struct AutoUpdateState
{
    AutoUpdateStatus::Status status = AutoUpdateStatus::Idle;
    double progress = 0;
    qint64 receivedBytes = 0;
    // Announced by the server; 0 when none was.
    qint64 totalBytes = 0;
    std::optional<QString> filePath;
    // A translation key ("app_update.error.…"): the panel shows it in the window's language.
    std::optional<QString> error;
};

// Downloads the installer through the shared client (without credentials; the release gate
// lets installer downloads through while it blocks everything else), checks it against the
// release's SHA-256 checksum, and on Windows checks its signature, starts it silently and
// ends the program so that it can replace it. One download at a time: a new one cancels the
// previous one, which then ends without touching the state.
class AppAutoUpdateService : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The window's start hands the update service to its views.")
    Q_PROPERTY(int status READ statusValue NOTIFY stateChanged)
    Q_PROPERTY(double progress READ progress NOTIFY stateChanged)
    Q_PROPERTY(QString error READ errorText NOTIFY stateChanged)
    Q_PROPERTY(bool busy READ isBusy NOTIFY stateChanged)
    Q_PROPERTY(bool canInstall READ canInstall CONSTANT)

public:
    static const QStringList kInstallerArguments;
    static constexpr std::chrono::milliseconds kExitDelay{600};

    struct Platform
    {
        std::shared_ptr<InstallerLauncher> launcher;
        // The folder installers are saved in; none when there is none to use.
        std::function<std::optional<QString>()> downloadFolder;
        // Ends the program once the installer runs.
        std::function<void()> endProgram;
    };

    AppAutoUpdateService(ApiClient &client, Platform platform, QObject *parent = nullptr);
    ~AppAutoUpdateService() override;

    const AutoUpdateState &state() const { return state_; }
    int statusValue() const { return state_.status; }
    double progress() const { return state_.progress; }
    QString errorText() const { return state_.error.value_or(QString()); }
    bool isBusy() const;
    bool canInstall() const;

    // Completes when the update failed, was cancelled or (where installers are not run) is
    // downloaded and verified; once the installer starts, the program ends instead.
    QCoro::Task<> downloadAndInstall(QString address, QString version,
                                     std::optional<QString> expectedSha256);
    // Stops a running download and goes back to idle.
    Q_INVOKABLE void cancel();

    // The installer's file name: the address's last path segment (else "Vesk-Update-" and the
    // version) reduced to letters, digits, ".", "-" and "_", never hidden, always ".exe".
    static QString installerFileName(const QUrl &address, const QString &version);
    // The user's own folder for downloaded installers, created readable only by the user.
    static std::optional<QString> defaultDownloadFolder();

Q_SIGNALS:
    void stateChanged();

private:
    void setState(AutoUpdateState state);
    void fail(const QString &error);
    void onProgress(const std::shared_ptr<CancelToken> &token, qint64 received, qint64 total);
    // The transfer, the checks and the start; any failure it throws is the caller's to turn
    // into the failed state.
    QCoro::Task<> downloadVerifyAndStart(QString address, QString version, QString expected,
                                         std::shared_ptr<CancelToken> token, Liveness::Guard alive);

    ApiClient &client_;
    Platform platform_;
    AutoUpdateState state_;
    std::shared_ptr<CancelToken> cancelToken_;
    Liveness liveness_;
};

} // namespace vesk

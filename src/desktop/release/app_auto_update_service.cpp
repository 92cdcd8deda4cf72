#include "desktop/release/app_auto_update_service.h"

#include "core/app/app_paths.h"
#include "core/logging/app_logger.h"
#include "core/network/api_client.h"
#include "core/network/cancel_token.h"
#include "core/storage/off_thread.h"
#include "desktop/release/release_address.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTimer>

#include <atomic>

namespace vesk {

const QStringList AppAutoUpdateService::kInstallerArguments{
    QStringLiteral("/VERYSILENT"), QStringLiteral("/SUPPRESSMSGBOXES"),
    QStringLiteral("/NORESTART"), QStringLiteral("/SP-")};

namespace {

// The failure carries a text the panel shows as it stands.
struct UpdateFailure
{
    QString text;
};

std::optional<QString> sha256Of(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return std::nullopt;
    return QString::fromLatin1(hash.result().toHex());
}

enum class Placed
{
    Checked,
    NotSaved,
    Mismatch,
};

// A placed installer, and the failure of its signature check when it was made.
struct Checked
{
    Placed placed;
    std::optional<QString> untrusted;
};

// Puts the finished download in the installer's place and checks it against the published
// checksum, removing what does not match. An installer is tens of megabytes: this runs on the
// file pool, never on the GUI thread.
Placed placeAndCheck(const QString &partialPath, const QString &installerPath,
                     const QString &expected)
{
    if (QFile::exists(installerPath))
        QFile::remove(installerPath);
    if (!QFile::rename(partialPath, installerPath)) {
        QFile::remove(partialPath);
        return Placed::NotSaved;
    }
    const std::optional<QString> actual = sha256Of(installerPath);
    if (!actual || *actual != expected) {
        QFile::remove(installerPath);
        return Placed::Mismatch;
    }
    return Placed::Checked;
}

} // namespace

AppAutoUpdateService::AppAutoUpdateService(ApiClient &client, Platform platform, QObject *parent)
    : QObject(parent), client_(client), platform_(std::move(platform))
{
    if (!platform_.launcher)
        platform_.launcher = platformInstallerLauncher();
    if (!platform_.downloadFolder)
        platform_.downloadFolder = &AppAutoUpdateService::defaultDownloadFolder;
    if (!platform_.endProgram)
        platform_.endProgram = [] { QCoreApplication::exit(0); };
}

AppAutoUpdateService::~AppAutoUpdateService()
{
    liveness_.end();
    if (cancelToken_)
        cancelToken_->cancel(QStringLiteral("Service disposed"));
}

bool AppAutoUpdateService::isBusy() const
{
    return state_.status == AutoUpdateStatus::Downloading ||
           state_.status == AutoUpdateStatus::Installing;
}

bool AppAutoUpdateService::canInstall() const
{
    return platform_.launcher->canInstall();
}

QString AppAutoUpdateService::installerFileName(const QUrl &address, const QString &version)
{
    static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9._-]"));
    const QStringList segments = address.path().split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString name = segments.isEmpty() ? QString() : segments.last();
    name.replace(unsafe, QStringLiteral("_"));
    // No hidden file, and nothing that reads as "." or "..".
    while (name.startsWith(QLatin1Char('.')))
        name.remove(0, 1);
    if (name.isEmpty()) {
        QString safeVersion = version;
        safeVersion.replace(unsafe, QStringLiteral("_"));
        name = QStringLiteral("Vesk-Update-") + safeVersion;
    }
    if (!name.toLower().endsWith(QLatin1String(".exe")))
        name += QStringLiteral(".exe");
    return name;
}

std::optional<QString> AppAutoUpdateService::defaultDownloadFolder()
{
#ifdef Q_OS_WIN
    // The user's own temporary folder.
    const QString base = QStandardPaths::writableLocation(QStandardPaths::TempLocation);
    const QString folder = QDir(base).filePath(QStringLiteral("vesk-update"));
#else
    // The system's temporary folder is shared by every user here; the user's cache is not.
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    const QString folder = QDir(base).filePath(QStringLiteral("vesk/update"));
#endif
    if (base.isEmpty() || !AppPaths::ensurePrivateFolder(folder, *AppLogger::instance()))
        return std::nullopt;
    return folder;
}

void AppAutoUpdateService::setState(AutoUpdateState state)
{
    state_ = std::move(state);
    Q_EMIT stateChanged();
}

void AppAutoUpdateService::fail(const QString &error)
{
    AutoUpdateState next = state_;
    next.status = AutoUpdateStatus::Failed;
    next.error = error;
    setState(next);
}

void AppAutoUpdateService::cancel()
{
    if (cancelToken_)
        cancelToken_->cancel(QStringLiteral("User cancelled download"));
    cancelToken_.reset();
    setState({});
}

void AppAutoUpdateService::onProgress(const std::shared_ptr<CancelToken> &token, qint64 received,
                                      qint64 total)
{
    if (token->isCancelled())
        return;
    const qint64 announced = total < 1 ? 0 : total;
    const double fraction =
        announced == 0 ? 0.0 : std::clamp(double(received) / double(announced), 0.0, 1.0);
    AutoUpdateState next = state_;
    next.status = AutoUpdateStatus::Downloading;
    next.progress = fraction;
    next.receivedBytes = received;
    next.totalBytes = announced;
    setState(next);
}

QCoro::Task<> AppAutoUpdateService::downloadAndInstall(QString address, QString version,
                                                       std::optional<QString> expectedSha256)
{
    const QString trimmed = address.trimmed();
    if (trimmed.isEmpty()) {
        fail(QStringLiteral("app_update.error.invalid_address"));
        co_return;
    }
    // The release service offers the Windows installer; a machine that cannot run it never
    // fetches it.
    if (!platform_.launcher->canInstall()) {
        fail(QStringLiteral("app_update.from_package_manager"));
        co_return;
    }
    const QUrl url(trimmed);
    if (!isSecureReleaseAddress(url)) {
        qDebug().noquote()
            << "[AppAutoUpdateService] Refused an installer address that is not https";
        fail(QStringLiteral("app_update.error.not_https"));
        co_return;
    }
    // Nothing is installed that cannot be checked against what the release service published.
    const QString expected = expectedSha256.value_or(QString()).trimmed().toLower();
    if (expected.isEmpty()) {
        fail(QStringLiteral("app_update.error.no_checksum"));
        co_return;
    }

    if (cancelToken_)
        cancelToken_->cancel(QStringLiteral("Superseded by a new download"));
    const auto token = std::make_shared<CancelToken>();
    cancelToken_ = token;
    AutoUpdateState fresh;
    fresh.status = AutoUpdateStatus::Downloading;
    setState(fresh);

    const Liveness::Guard alive = liveness_.guard();
    // The update is started and forgotten: whatever goes wrong must end in the failed state,
    // or the panel keeps showing progress and the release gate stays shut.
    try {
        co_await downloadVerifyAndStart(trimmed, version, expected, token, alive);
    } catch (const UpdateFailure &failure) {
        if (!alive || token->isCancelled())
            co_return;
        qDebug().noquote() << "[AppAutoUpdateService] Update failed:" << failure.text;
        fail(failure.text);
    } catch (const ApiError &error) {
        if (!alive || token->isCancelled())
            co_return;
        qDebug().noquote() << "[AppAutoUpdateService] Update failed:" << error.message();
        fail(QStringLiteral("app_update.error.download_failed"));
    } catch (const std::exception &error) {
        if (!alive || token->isCancelled())
            co_return;
        qDebug().noquote() << "[AppAutoUpdateService] Update failed:" << error.what();
        fail(QStringLiteral("app_update.error.failed"));
    } catch (...) {
        if (!alive || token->isCancelled())
            co_return;
        qDebug().noquote() << "[AppAutoUpdateService] Update failed: unknown error";
        fail(QStringLiteral("app_update.error.failed"));
    }
}

QCoro::Task<> AppAutoUpdateService::downloadVerifyAndStart(QString address, QString version,
                                                           QString expected,
                                                           std::shared_ptr<CancelToken> token,
                                                           Liveness::Guard alive)
{
    const QUrl url(address);
    const std::optional<QString> folder = platform_.downloadFolder();
    if (!folder)
        throw UpdateFailure{QStringLiteral("app_update.error.no_folder")};
    const QString installerPath = QDir(*folder).filePath(installerFileName(url, version));
    const QString partialPath = installerPath + QStringLiteral(".part");

    ApiRequest request = ApiRequest::get(address);
    request.extra.insert(QString::fromLatin1(RequestExtras::kRequiresAuth), false);
    request.responseKind = ResponseKind::Bytes;
    request.saveTo = partialPath;
    // An installer may take long to arrive; silence is still bounded by the receive
    // time-out.
    request.totalTimeout = std::chrono::milliseconds(0);
    request.cancelToken = token;
    QPointer<AppAutoUpdateService> self(this);
    request.onReceiveProgress = [self, token](qint64 received, qint64 total) {
        if (self)
            self->onProgress(token, received, std::max<qint64>(total, 0));
    };
    const ApiResponse response = co_await client_.send(std::move(request));
    Q_UNUSED(response);
    if (!alive || token->isCancelled()) {
        QFile::remove(partialPath);
        co_return;
    }
    // The signature check belongs to the same step: on Windows it asks about revocation over
    // the network and can take seconds, so a download cancelled or superseded meanwhile is
    // not checked: its answer would be thrown away, and the exit waits for the file pool.
    const std::shared_ptr<InstallerLauncher> launcher = platform_.launcher;
    const bool installs = launcher->canInstall();
    const auto dropped = std::make_shared<std::atomic<bool>>(token->isCancelled());
    QObject::connect(token.get(), &CancelToken::cancelled, token.get(),
                     [dropped] { dropped->store(true); });
    auto placing =
        runOffThread([partialPath, installerPath, expected, launcher, installs, dropped] {
            Checked checked{placeAndCheck(partialPath, installerPath, expected), std::nullopt};
            if (installs && checked.placed == Placed::Checked && !dropped->load())
                checked.untrusted = launcher->verifySignature(installerPath);
            return checked;
        });
    const Checked checked = co_await std::move(placing);
    const Placed placed = checked.placed;
    // A checked installer left by a superseded download stays: a newer one may already own
    // the same path.
    if (!alive || token->isCancelled())
        co_return;
    if (placed == Placed::NotSaved)
        throw UpdateFailure{QStringLiteral("app_update.error.not_saved")};
    if (placed == Placed::Mismatch) {
        fail(QStringLiteral("app_update.error.checksum_mismatch"));
        co_return;
    }

    AutoUpdateState downloaded = state_;
    downloaded.status = AutoUpdateStatus::Downloaded;
    downloaded.progress = 1;
    downloaded.filePath = installerPath;
    setState(downloaded);
    if (cancelToken_ == token)
        cancelToken_.reset();
    if (!installs)
        co_return;

    if (const auto &untrusted = checked.untrusted) {
        QFile::remove(installerPath);
        qDebug().noquote() << "[AppAutoUpdateService] Installer not trusted:" << *untrusted;
        fail(QStringLiteral("app_update.error.not_trusted"));
        co_return;
    }
    AutoUpdateState installing = state_;
    installing.status = AutoUpdateStatus::Installing;
    setState(installing);
    if (const auto failure = platform_.launcher->launch(installerPath, kInstallerArguments)) {
        qDebug().noquote() << "[AppAutoUpdateService] Windows silent install failed:" << *failure;
        fail(QStringLiteral("app_update.error.launch_failed"));
        co_return;
    }
    QTimer::singleShot(kExitDelay, qApp, platform_.endProgram);
}

} // namespace vesk

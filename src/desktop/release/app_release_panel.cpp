#include "desktop/release/app_release_panel.h"

#include "core/locale/date_formatting.h"
#include "core/locale/persian_digits.h"
#include "core/records/json_fields.h"
#include "desktop/release/app_auto_update_service.h"
#include "desktop/release/app_release_view_model.h"
#include "desktop/release/release_address.h"
#include "media/media_formats.h"
#include "ui_kit/theme/app_colors.h"

#include <QRegularExpression>
#include <QVariantMap>

namespace vesk {

namespace {

QVariantMap changelogTypeLook(ChangelogTypeModel type)
{
    switch (type) {
    case ChangelogTypeModel::feature:
        return {{QStringLiteral("labelKey"), QStringLiteral("app_update.feature_label")},
                {QStringLiteral("role"), int(ColorRole::Success)}};
    case ChangelogTypeModel::improvement:
        return {{QStringLiteral("labelKey"), QStringLiteral("app_update.improvement_label")},
                {QStringLiteral("role"), int(ColorRole::Info)}};
    case ChangelogTypeModel::security:
        return {{QStringLiteral("labelKey"), QStringLiteral("app_update.security_label")},
                {QStringLiteral("role"), int(ColorRole::Warning)}};
    case ChangelogTypeModel::other:
        break;
    }
    return {{QStringLiteral("labelKey"), QStringLiteral("app_update.other_label")},
            {QStringLiteral("role"), int(ColorRole::Neutral)}};
}

} // namespace

AppReleasePanel::AppReleasePanel(QObject *parent) : QObject(parent) {}

void AppReleasePanel::setViewModel(AppReleaseViewModel *viewModel)
{
    if (viewModel_ == viewModel)
        return;
    if (viewModel_)
        disconnect(viewModel_, nullptr, this, nullptr);
    viewModel_ = viewModel;
    if (viewModel_)
        connect(viewModel_, &AppReleaseViewModel::stateChanged, this, &AppReleasePanel::changed);
    Q_EMIT changed();
}

void AppReleasePanel::setUpdates(AppAutoUpdateService *updates)
{
    if (updates_ == updates)
        return;
    if (updates_)
        disconnect(updates_, nullptr, this, nullptr);
    updates_ = updates;
    if (updates_)
        connect(updates_, &AppAutoUpdateService::stateChanged, this, &AppReleasePanel::changed);
    Q_EMIT changed();
}

void AppReleasePanel::setForced(bool forced)
{
    if (forced_ == forced)
        return;
    forced_ = forced;
    Q_EMIT changed();
}

void AppReleasePanel::setLanguage(const QString &language)
{
    if (language_ == language)
        return;
    language_ = language;
    Q_EMIT changed();
}

ReleaseCheckResponse AppReleasePanel::answer() const
{
    if (viewModel_ && viewModel_->state().checkResult)
        return *viewModel_->state().checkResult;
    ReleaseCheckResponse unsupported;
    if (forced_)
        unsupported.versionPolicy.isSupported = false;
    return unsupported;
}

const AppRelease *AppReleasePanel::latest() const
{
    if (!viewModel_ || !viewModel_->state().checkResult)
        return nullptr;
    const auto &release = viewModel_->state().checkResult->latestRelease;
    return release ? &*release : nullptr;
}

// Version numbers keep Latin digits: "v" beside a Persian digit would read as a seven.
QString AppReleasePanel::currentVersion() const
{
    return QStringLiteral("v") + ReleaseIdentity::running().version;
}

QString AppReleasePanel::latestVersion() const
{
    const AppRelease *release = latest();
    return QStringLiteral("v") + (release ? release->version : QString());
}

std::optional<QDate> AppReleasePanel::parseReleaseDate(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    const QDate isoDate = QDate::fromString(trimmed, Qt::ISODate);
    if (isoDate.isValid())
        return isoDate;
    if (const auto moment = JsonFields::parseDateTime(trimmed))
        return moment->toLocalTime().date();
    static const QRegularExpression separators(QStringLiteral("[-/]"));
    const QStringList parts = trimmed.split(separators);
    if (parts.size() != 3)
        return std::nullopt;
    int numbers[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        numbers[i] = parts.at(i).toInt(&ok);
        if (!ok)
            return std::nullopt;
    }
    QDate date;
    if (parts.at(0).size() == 4)
        date = QDate(numbers[0], numbers[1], numbers[2]);
    else if (parts.at(2).size() == 4)
        date = QDate(numbers[2], numbers[1], numbers[0]);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

QString AppReleasePanel::releaseDate() const
{
    const AppRelease *release = latest();
    if (!release || !release->releaseDate)
        return {};
    const QString text = release->releaseDate->trimmed();
    if (text.isEmpty())
        return {};
    const std::optional<QDate> date = parseReleaseDate(text);
    if (!date)
        return text;
    AppDateFormat format;
    format.language = language_;
    format.calendar = viewModel_ ? viewModel_->calendar() : AppCalendarSystem::shamsi;
    return formatAppDate(QDateTime(*date, QTime(12, 0)), format);
}

QVariantList AppReleasePanel::changelog() const
{
    QVariantList groups;
    const AppRelease *release = latest();
    if (!release)
        return groups;
    for (const ChangelogGroup &group : release->changelogs) {
        QVariantMap entry = changelogTypeLook(group.type);
        QVariantList items;
        for (const ChangelogItem &item : group.items)
            items.append(QVariantMap{{QStringLiteral("title"), item.title},
                                     {QStringLiteral("description"), item.description}});
        entry.insert(QStringLiteral("items"), items);
        groups.append(entry);
    }
    return groups;
}

bool AppReleasePanel::busy() const
{
    return updates_ && updates_->isBusy();
}

QString AppReleasePanel::progressKind() const
{
    if (!updates_)
        return QStringLiteral("none");
    switch (updates_->state().status) {
    case AutoUpdateStatus::Downloading:
        return QStringLiteral("downloading");
    case AutoUpdateStatus::Installing:
        return QStringLiteral("installing");
    case AutoUpdateStatus::Failed:
        return QStringLiteral("failed");
    case AutoUpdateStatus::Idle:
    case AutoUpdateStatus::Downloaded:
        break;
    }
    return QStringLiteral("none");
}

double AppReleasePanel::progress() const
{
    return updates_ ? updates_->state().progress : 0.0;
}

QString AppReleasePanel::formatSize(qint64 bytes, const QString &language)
{
    // The kit's size text, as file rows write it, in the window's digits.
    return localDigits(MediaFormats::formatFileSize(bytes), language);
}

QString AppReleasePanel::progressText() const
{
    if (!updates_)
        return {};
    const AutoUpdateState &state = updates_->state();
    const QString received = formatSize(state.receivedBytes, language_);
    if (state.totalBytes < 1)
        return received;
    const QString percent =
        localDigits(QString::number(int(state.progress * 100)) + QLatin1Char('%'), language_);
    return received + QStringLiteral(" / ") + formatSize(state.totalBytes, language_) +
           QStringLiteral(" (") + percent + QLatin1Char(')');
}

QString AppReleasePanel::failure() const
{
    if (updates_ && updates_->state().status == AutoUpdateStatus::Failed)
        return updates_->errorText();
    // An installer offered over plain http is never fetched; the user is told why there is
    // no in-app update instead of being left without one and without a word.
    return refusedAsInsecure() ? QStringLiteral("app_update.error.not_https") : QString();
}

bool AppReleasePanel::refusedAsInsecure() const
{
    const AppRelease *release = latest();
    const ReleaseArtifact *artifact =
        release ? release->artifactFor(ReleaseIdentity::running()) : nullptr;
    const QString address = artifact ? artifact->address().trimmed() : QString();
    return !address.isEmpty() && !isSecureReleaseAddress(QUrl(address));
}

QString AppReleasePanel::mainLabelKey() const
{
    const QString kind = progressKind();
    if (kind == QLatin1String("installing"))
        return QStringLiteral("app_update.installing");
    if (kind == QLatin1String("downloading"))
        return QStringLiteral("app_update.downloading");
    return QStringLiteral("app_update.download_and_update");
}

QString AppReleasePanel::inAppAddress() const
{
    const AppRelease *release = latest();
    if (!release)
        return {};
    const ReleaseArtifact *artifact = release->artifactFor(ReleaseIdentity::running());
    if (!artifact || artifact->checksumSha256.trimmed().isEmpty())
        return {};
    const QString address = artifact->address().trimmed();
    return isSecureReleaseAddress(QUrl(address)) ? address : QString();
}

std::optional<QString> AppReleasePanel::expectedChecksum() const
{
    const AppRelease *release = latest();
    const ReleaseArtifact *artifact =
        release ? release->artifactFor(ReleaseIdentity::running()) : nullptr;
    if (!artifact || artifact->checksumSha256.trimmed().isEmpty())
        return std::nullopt;
    return artifact->checksumSha256.trimmed();
}

bool AppReleasePanel::canUpdateInApp() const
{
    return !fromPackageManager() && !inAppAddress().isEmpty();
}

bool AppReleasePanel::fromPackageManager() const
{
    return updates_ && !updates_->canInstall();
}

QString AppReleasePanel::browserAddress() const
{
    const AppRelease *release = latest();
    const QString address = release ? release->effectiveDownloadUrl().trimmed() : QString();
    return isSecureReleaseAddress(QUrl(address)) ? address : QString();
}

bool AppReleasePanel::offersBrowser() const
{
    if (fromPackageManager())
        return false;
    if (progressKind() == QLatin1String("failed"))
        return true;
    // Without an in-app update, or where installers are not run, the browser is the way.
    if (!canUpdateInApp())
        return true;
    return updates_ && !updates_->canInstall() &&
           updates_->state().status == AutoUpdateStatus::Downloaded;
}

void AppReleasePanel::downloadAndInstall()
{
    const QString address = inAppAddress();
    if (address.isEmpty() || !viewModel_ || !updates_) {
        Q_EMIT toastRequested(refusedAsInsecure() ? QStringLiteral("app_update.error.not_https")
                                                  : QStringLiteral("loading.download_open_failed"));
        return;
    }
    const AppRelease *release = latest();
    viewModel_->runUserUpdate(*updates_, address, release ? release->version : QString(),
                              expectedChecksum());
}

void AppReleasePanel::openExternalDownload()
{
    const QString address = browserAddress();
    if (address.isEmpty() || !viewModel_ || !viewModel_->openInBrowser(QUrl(address)))
        Q_EMIT toastRequested(QStringLiteral("loading.download_open_failed"));
}

void AppReleasePanel::cancel()
{
    if (updates_ && updates_->isBusy())
        updates_->cancel();
}

} // namespace vesk

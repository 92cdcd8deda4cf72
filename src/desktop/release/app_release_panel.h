#pragma once

#include "desktop/release/app_auto_update_service.h"
#include "desktop/release/app_release_view_model.h"
#include "desktop/release/release_records.h"

#include <QDate>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QVariantList>

#include <functional>
#include <optional>

namespace vesk {

// What the update panel shows and does, for the dialog and the forced-update page alike: the
// versions, the release date, the changelog, the download's progress, which buttons are
// offered and where each one leads. The view draws it and forwards presses.
class AppReleasePanel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(
        vesk::AppReleaseViewModel *viewModel READ viewModel WRITE setViewModel NOTIFY changed)
    Q_PROPERTY(vesk::AppAutoUpdateService *updates READ updates WRITE setUpdates NOTIFY changed)
    Q_PROPERTY(bool forced READ forced WRITE setForced NOTIFY changed)
    Q_PROPERTY(QString language READ language WRITE setLanguage NOTIFY changed)
    Q_PROPERTY(QString currentVersion READ currentVersion CONSTANT)
    Q_PROPERTY(QString latestVersion READ latestVersion NOTIFY changed)
    Q_PROPERTY(QString releaseDate READ releaseDate NOTIFY changed)
    Q_PROPERTY(QVariantList changelog READ changelog NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    // "none", "downloading", "installing" or "failed".
    Q_PROPERTY(QString progressKind READ progressKind NOTIFY changed)
    Q_PROPERTY(double progress READ progress NOTIFY changed)
    Q_PROPERTY(QString progressText READ progressText NOTIFY changed)
    Q_PROPERTY(QString failure READ failure NOTIFY changed)
    Q_PROPERTY(QString mainLabelKey READ mainLabelKey NOTIFY changed)
    Q_PROPERTY(bool canUpdateInApp READ canUpdateInApp NOTIFY changed)
    Q_PROPERTY(bool offersBrowser READ offersBrowser NOTIFY changed)
    Q_PROPERTY(bool fromPackageManager READ fromPackageManager NOTIFY changed)
    Q_PROPERTY(bool closable READ closable NOTIFY changed)

public:
    explicit AppReleasePanel(QObject *parent = nullptr);

    AppReleaseViewModel *viewModel() const { return viewModel_; }
    void setViewModel(AppReleaseViewModel *viewModel);
    AppAutoUpdateService *updates() const { return updates_; }
    void setUpdates(AppAutoUpdateService *updates);
    bool forced() const { return forced_; }
    void setForced(bool forced);
    QString language() const { return language_; }
    void setLanguage(const QString &language);

    QString currentVersion() const;
    QString latestVersion() const;
    QString releaseDate() const;
    QVariantList changelog() const;
    bool busy() const;
    QString progressKind() const;
    double progress() const;
    QString progressText() const;
    // The translation key of why the update failed or is refused; "" when nothing is wrong.
    QString failure() const;
    QString mainLabelKey() const;
    bool canUpdateInApp() const;
    bool offersBrowser() const;
    // Where this build runs no installers, the system's package manager brings updates: the
    // panel neither downloads the Windows installer nor links to it.
    bool fromPackageManager() const;
    bool closable() const { return !forced_ && !busy(); }

    // The address to download in-app: only the artifact built for this platform and
    // architecture, and only with a checksum and a secure address; empty otherwise.
    QString inAppAddress() const;
    // Whether the running system's installer is offered at an address that is not https.
    bool refusedAsInsecure() const;
    std::optional<QString> expectedChecksum() const;
    // The address offered in the browser: the release's own address when secure; empty else.
    QString browserAddress() const;

    Q_INVOKABLE void downloadAndInstall();
    Q_INVOKABLE void openExternalDownload();
    // The cancel button: stops a running download; the view then closes.
    Q_INVOKABLE void cancel();

    // A release date as the service wrote it: ISO 8601, or year-month-day or day-month-year
    // split by "-" or "/"; none when it is none of these.
    static std::optional<QDate> parseReleaseDate(const QString &text);
    static QString formatSize(qint64 bytes, const QString &language);

    // For tests and the panel's own view: the answer shown (the view model's stored one, or
    // for a forced page without one, an answer that says "not supported").
    ReleaseCheckResponse answer() const;

Q_SIGNALS:
    void changed();
    void toastRequested(const QString &key);

private:
    const AppRelease *latest() const;

    QPointer<AppReleaseViewModel> viewModel_;
    QPointer<AppAutoUpdateService> updates_;
    bool forced_ = false;
    QString language_ = QStringLiteral("fa");
};

} // namespace vesk

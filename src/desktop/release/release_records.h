#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace vesk {

// What the running build tells the release service about itself. The service knows the
// Windows program alone; builds for other systems report the same identity so that its
// maintenance and version policy still reach them, but they never fetch its installer (see
// AppReleasePanel::fromPackageManager).
struct ReleaseIdentity
{
    QString platform = QStringLiteral("windows");
    QString architecture = QStringLiteral("x64");
    QString version = QStringLiteral(VESK_VERSION);
    QString buildNumber = QStringLiteral(VESK_BUILD_NUMBER);

    static ReleaseIdentity running() { return {}; }
};

enum class ChangelogTypeModel
{
    feature,
    improvement,
    security,
    other
};

QString changelogTypeName(ChangelogTypeModel type);
// Trimmed and lower-cased: "feature", "improvement", "security"; anything else is other.
ChangelogTypeModel parseChangelogType(const QString &text);

// The readers below throw JsonTypeError for a value of the wrong JSON kind: the release
// service's answer is then unreadable as a whole.

struct ChangelogItem
{
    QString title;
    QString description;

    static ChangelogItem fromJson(const QJsonObject &json);
    QJsonObject toJson() const;
    friend bool operator==(const ChangelogItem &, const ChangelogItem &) = default;
};

struct ChangelogGroup
{
    ChangelogTypeModel type = ChangelogTypeModel::other;
    QList<ChangelogItem> items;

    static ChangelogGroup fromJson(const QJsonObject &json);
    QJsonObject toJson() const;
    friend bool operator==(const ChangelogGroup &, const ChangelogGroup &) = default;
};

// One installer file of a release.
struct ReleaseArtifact
{
    QString platform;
    QString architecture;
    QString minimumOsVersion;
    QString file;
    QString downloadUrl;
    qint64 fileSize = 0;
    QString checksumSha256;

    static ReleaseArtifact fromJson(const QJsonObject &json);
    QJsonObject toJson() const;
    // Its own download address, else its file.
    QString address() const;
    friend bool operator==(const ReleaseArtifact &, const ReleaseArtifact &) = default;
};

struct AppRelease
{
    QString version;
    std::optional<qint64> buildNumber;
    std::optional<QString> releaseDate;
    QString downloadUrl;
    bool showPopup = false;
    bool isForceUpdate = false;
    bool isUpdateAvailable = true;
    QList<ChangelogGroup> changelogs;
    QList<ReleaseArtifact> artifacts;

    static AppRelease fromJson(const QJsonObject &json);
    QJsonObject toJson() const;

    // The address to offer for the release: the trimmed "download_url", else the address of
    // the preferred artifact (windows/x64, else any x64, else the first).
    QString effectiveDownloadUrl() const;
    const ReleaseArtifact *matchingArtifact() const;
    // The artifact built for exactly this platform and architecture, or none. Only such an
    // artifact is ever installed in-app: a "close enough" installer is not this program.
    const ReleaseArtifact *artifactFor(const ReleaseIdentity &identity) const;

    friend bool operator==(const AppRelease &, const AppRelease &) = default;
};

struct VersionPolicy
{
    std::optional<QString> minimumSupportedVersion;
    bool isSupported = true;

    static VersionPolicy fromJson(const QJsonObject &json);
    QJsonObject toJson() const;
    friend bool operator==(const VersionPolicy &, const VersionPolicy &) = default;
};

struct MaintenanceInfo
{
    bool isActive = false;
    QString message;

    static MaintenanceInfo fromJson(const QJsonObject &json);
    QJsonObject toJson() const;
    friend bool operator==(const MaintenanceInfo &, const MaintenanceInfo &) = default;
};

// The release service's whole answer.
struct ReleaseCheckResponse
{
    std::optional<AppRelease> latestRelease;
    VersionPolicy versionPolicy;
    MaintenanceInfo maintenance;
    bool isFallback = false;

    static ReleaseCheckResponse fromJson(const QJsonObject &json);
    QJsonObject toJson() const;

    // No usable answer: the start goes on, soft-failed.
    static ReleaseCheckResponse fallback();
    // Nothing known and nothing to do.
    static ReleaseCheckResponse neutral();

    bool isForceUpdate() const;
    bool isMaintenance() const { return maintenance.isActive; }
    bool hasUpdate() const;
    bool shouldShowUpdatePopup() const;

    friend bool operator==(const ReleaseCheckResponse &, const ReleaseCheckResponse &) = default;
};

} // namespace vesk

/*
 * Converts the release service's JSON answer to records and back, and derives from them whether an
 * update exists, is forced or deserves a popup. Reading runs from the whole answer down through
 * the release to its changelogs and artifacts, with small helpers supplying a default for each
 * absent field. The defaults lean towards letting the program run: a missing policy means
 * supported and missing maintenance means inactive. Artifact lookup comes in two forms, a lenient
 * one that finds an address to offer and a strict one that demands the exact platform and
 * architecture.
 */
#include "desktop/release/release_records.h"

#include "core/records/json_fields.h"

#include <QJsonArray>

namespace vesk {

namespace {

QString textOr(const QJsonObject &json, const char *key, const QString &fallback = {})
{
    return JsonFields::text(json, QString::fromLatin1(key)).value_or(fallback);
}

bool boolOr(const QJsonObject &json, const char *key, bool fallback)
{
    return JsonFields::boolean(json, QString::fromLatin1(key)).value_or(fallback);
}

// A list of objects; a member that is not an object makes the answer unreadable.
template <typename Record> QList<Record> listOf(const QJsonObject &json, const char *key)
{
    QList<Record> records;
    const auto array = JsonFields::array(json, QString::fromLatin1(key));
    // An absent list reads as an empty one, so a release without changelogs or artifacts is still
    // valid.
    if (!array)
        return records;
    for (const QJsonValue &value : *array) {
        // One bad member rejects the whole list instead of being skipped; the error carries the
        // list's key, not the member's position.
        if (!value.isObject())
            throw JsonTypeError(QString::fromLatin1(key));
        records.append(Record::fromJson(value.toObject()));
    }
    return records;
}

template <typename Record> QJsonArray arrayOf(const QList<Record> &records)
{
    QJsonArray array;
    for (const Record &record : records)
        array.append(record.toJson());
    return array;
}

// The nested objects of the answer take their defaults when missing or of another kind.
QJsonObject nested(const QJsonObject &json, const char *key)
{
    // toObject() gives an empty object for any other kind, so the record read from it is built
    // from defaults alone. This is more lenient than listOf, which throws.
    return json.value(QString::fromLatin1(key)).toObject();
}

QString normalised(const QString &text)
{
    return text.trimmed().toLower();
}

} // namespace

QString changelogTypeName(ChangelogTypeModel type)
{
    // There is no default label, so a compiler that checks enum switches can point out an
    // enumerator added without a name here.
    switch (type) {
    case ChangelogTypeModel::feature:
        return QStringLiteral("feature");
    case ChangelogTypeModel::improvement:
        return QStringLiteral("improvement");
    case ChangelogTypeModel::security:
        return QStringLiteral("security");
    case ChangelogTypeModel::other:
        break;
    }
    return QStringLiteral("other");
}

ChangelogTypeModel parseChangelogType(const QString &text)
{
    const QString value = normalised(text);
    if (value == QLatin1String("feature"))
        return ChangelogTypeModel::feature;
    if (value == QLatin1String("improvement"))
        return ChangelogTypeModel::improvement;
    if (value == QLatin1String("security"))
        return ChangelogTypeModel::security;
    // An unknown type is not an error, so a new kind added by the service still shows. Its
    // original text is lost: "bugfix" is written back as "other".
    return ChangelogTypeModel::other;
}

ChangelogItem ChangelogItem::fromJson(const QJsonObject &json)
{
    // Filled by position, so the order must follow the member declarations; two swapped strings
    // would still compile.
    return {textOr(json, "title"), textOr(json, "description")};
}

QJsonObject ChangelogItem::toJson() const
{
    return {{QStringLiteral("title"), title}, {QStringLiteral("description"), description}};
}

ChangelogGroup ChangelogGroup::fromJson(const QJsonObject &json)
{
    ChangelogGroup group;
    group.type = parseChangelogType(textOr(json, "change_type", QStringLiteral("other")));
    group.items = listOf<ChangelogItem>(json, "items");
    return group;
}

QJsonObject ChangelogGroup::toJson() const
{
    return {{QStringLiteral("change_type"), changelogTypeName(type)},
            {QStringLiteral("items"), arrayOf(items)}};
}

ReleaseArtifact ReleaseArtifact::fromJson(const QJsonObject &json)
{
    ReleaseArtifact artifact;
    artifact.platform = textOr(json, "platform");
    artifact.architecture = textOr(json, "architecture");
    artifact.minimumOsVersion = textOr(json, "minimum_os_version");
    artifact.file = textOr(json, "file");
    artifact.downloadUrl = textOr(json, "download_url");
    // Zero stands both for a size the service left out and for a stated zero, so it cannot be
    // taken as a known length.
    artifact.fileSize = JsonFields::integer(json, QStringLiteral("file_size")).value_or(0);
    artifact.checksumSha256 = textOr(json, "checksum_sha256");
    return artifact;
}

QJsonObject ReleaseArtifact::toJson() const
{
    return {{QStringLiteral("platform"), platform},
            {QStringLiteral("architecture"), architecture},
            {QStringLiteral("minimum_os_version"), minimumOsVersion},
            {QStringLiteral("file"), file},
            {QStringLiteral("download_url"), downloadUrl},
            {QStringLiteral("file_size"), fileSize},
            {QStringLiteral("checksum_sha256"), checksumSha256}};
}

QString ReleaseArtifact::address() const
{
    return !downloadUrl.isEmpty() ? downloadUrl : file;
}

AppRelease AppRelease::fromJson(const QJsonObject &json)
{
    AppRelease release;
    release.version = textOr(json, "version");
    // These two stay optional, which keeps "not stated" apart from a zero build number or an empty
    // date.
    release.buildNumber = JsonFields::integer(json, QStringLiteral("build_number"));
    release.releaseDate = JsonFields::text(json, QStringLiteral("release_date"));
    release.downloadUrl = textOr(json, "download_url");
    release.showPopup = boolOr(json, "show_popup", false);
    release.isForceUpdate = boolOr(json, "is_force_update", false);
    // Unlike the two flags above, this one defaults to true: a release sent without it counts as
    // an available update, though it neither forces nor pops up.
    release.isUpdateAvailable = boolOr(json, "is_update_available", true);
    release.changelogs = listOf<ChangelogGroup>(json, "changelogs");
    release.artifacts = listOf<ReleaseArtifact>(json, "artifacts");
    return release;
}

QJsonObject AppRelease::toJson() const
{
    // The download address is written in its effective form, so a release read without one but
    // with artifacts gains the chosen artifact's address. Reading that JSON back can therefore
    // give a record unequal to the first.
    QJsonObject json{{QStringLiteral("version"), version},
                     {QStringLiteral("release_date"), JsonFields::orNull(releaseDate)},
                     {QStringLiteral("download_url"), effectiveDownloadUrl()},
                     {QStringLiteral("show_popup"), showPopup},
                     {QStringLiteral("is_force_update"), isForceUpdate},
                     {QStringLiteral("is_update_available"), isUpdateAvailable},
                     {QStringLiteral("changelogs"), arrayOf(changelogs)},
                     {QStringLiteral("artifacts"), arrayOf(artifacts)}};
    // An absent build number is left out altogether, while an absent release date above goes
    // through orNull and keeps its key.
    if (buildNumber)
        json.insert(QStringLiteral("build_number"), *buildNumber);
    return json;
}

// Goes over the list once per preference, so a better match later in the list beats a weaker one
// before it: with linux/x64 then windows/x64, the second is chosen. With only macos/arm64, that
// one is returned, so the result may not suit this system. The pointer refers into artifacts and
// lasts only while that list is unchanged and the release lives.
const ReleaseArtifact *AppRelease::matchingArtifact() const
{
    if (artifacts.isEmpty())
        return nullptr;
    const auto x64 = [](const ReleaseArtifact &a) {
        return normalised(a.architecture) == QLatin1String("x64");
    };
    for (const ReleaseArtifact &artifact : artifacts)
        if (x64(artifact) && normalised(artifact.platform) == QLatin1String("windows"))
            return &artifact;
    for (const ReleaseArtifact &artifact : artifacts)
        if (x64(artifact))
            return &artifact;
    return &artifacts.first();
}

// Both sides are trimmed and lower-cased, so " Windows" with "X64" matches windows/x64. The first
// of several matches wins, and the pointer has the same lifetime limit as the one from
// matchingArtifact.
const ReleaseArtifact *AppRelease::artifactFor(const ReleaseIdentity &identity) const
{
    for (const ReleaseArtifact &artifact : artifacts)
        if (normalised(artifact.platform) == normalised(identity.platform) &&
            normalised(artifact.architecture) == normalised(identity.architecture))
            return &artifact;
    return nullptr;
}

QString AppRelease::effectiveDownloadUrl() const
{
    const QString own = downloadUrl.trimmed();
    if (!own.isEmpty())
        return own;
    const ReleaseArtifact *artifact = matchingArtifact();
    // A release with neither an address nor artifacts gives an empty string, which callers must
    // expect.
    return artifact ? artifact->address() : QString();
}

VersionPolicy VersionPolicy::fromJson(const QJsonObject &json)
{
    VersionPolicy policy;
    // The minimum version is only carried along. Nothing here compares it with the running
    // version; the service's is_supported flag alone decides.
    policy.minimumSupportedVersion =
        JsonFields::text(json, QStringLiteral("minimum_supported_version"));
    policy.isSupported = boolOr(json, "is_supported", true);
    return policy;
}

QJsonObject VersionPolicy::toJson() const
{
    return {
        {QStringLiteral("minimum_supported_version"), JsonFields::orNull(minimumSupportedVersion)},
        {QStringLiteral("is_supported"), isSupported}};
}

MaintenanceInfo MaintenanceInfo::fromJson(const QJsonObject &json)
{
    return {boolOr(json, "is_active", false), textOr(json, "message")};
}

QJsonObject MaintenanceInfo::toJson() const
{
    return {{QStringLiteral("is_active"), isActive}, {QStringLiteral("message"), message}};
}

ReleaseCheckResponse ReleaseCheckResponse::fromJson(const QJsonObject &json)
{
    ReleaseCheckResponse response;
    const QJsonValue latest = json.value(QStringLiteral("latest_release"));
    // Null, a missing key or another kind means no release. An empty object is still a release: it
    // has a blank version and, by the default, counts as an available update.
    if (latest.isObject())
        response.latestRelease = AppRelease::fromJson(latest.toObject());
    response.versionPolicy = VersionPolicy::fromJson(nested(json, "version_policy"));
    response.maintenance = MaintenanceInfo::fromJson(nested(json, "maintenance"));
    response.isFallback = boolOr(json, "is_fallback", false);
    return response;
}

QJsonObject ReleaseCheckResponse::toJson() const
{
    return {{QStringLiteral("latest_release"),
             latestRelease ? QJsonValue(latestRelease->toJson()) : QJsonValue(QJsonValue::Null)},
            {QStringLiteral("version_policy"), versionPolicy.toJson()},
            {QStringLiteral("maintenance"), maintenance.toJson()},
            {QStringLiteral("is_fallback"), isFallback}};
}

// Differs from neutral() only in its flag. The defaults underneath say supported, no release and
// no maintenance, so no update, popup or forced update follows from it.
ReleaseCheckResponse ReleaseCheckResponse::fallback()
{
    ReleaseCheckResponse response;
    response.isFallback = true;
    return response;
}

ReleaseCheckResponse ReleaseCheckResponse::neutral()
{
    return {};
}

bool ReleaseCheckResponse::isForceUpdate() const
{
    // An unsupported build is forced to update even when no release came with the answer. Then
    // hasUpdate() and shouldShowUpdatePopup() are true as well while latestRelease is empty, so
    // callers must test it before using it.
    return !versionPolicy.isSupported || (latestRelease && latestRelease->isForceUpdate);
}

bool ReleaseCheckResponse::hasUpdate() const
{
    if (isForceUpdate())
        return true;
    return latestRelease && latestRelease->isUpdateAvailable;
}

bool ReleaseCheckResponse::shouldShowUpdatePopup() const
{
    // Force overrides the service's own flags: with is_force_update true, the popup shows even if
    // show_popup and is_update_available are false.
    if (isForceUpdate())
        return true;
    return latestRelease && latestRelease->isUpdateAvailable && latestRelease->showPopup;
}

} // namespace vesk

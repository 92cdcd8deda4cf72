#include "local_cache_service.h"

#include "core/app/app_paths.h"
#include "core/logging/app_logger.h"
#include "core/records/json_fields.h"
#include "folder_removal.h"
#include "json_file.h"
#include "off_thread.h"
#include "secure_storage_service.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QThread>
#include <QUrl>

#include <algorithm>
#include <limits>

namespace vesk {

namespace {

const QString kOwnerFile = QStringLiteral(".cache_owner");

std::optional<QList<QJsonObject>> objectList(const QJsonDocument &doc)
{
    if (!doc.isArray())
        return std::nullopt;
    QList<QJsonObject> list;
    for (const QJsonValue &item : doc.array()) {
        if (!item.isObject())
            return std::nullopt;
        list.append(item.toObject());
    }
    return list;
}

QJsonDocument toDocument(const QList<QJsonObject> &list)
{
    QJsonArray array;
    for (const QJsonObject &object : list)
        array.append(object);
    return QJsonDocument(array);
}

// A resource file's object; none when missing, blank, not JSON or not an object.
std::optional<QJsonObject> resourceObject(const std::optional<QByteArray> &bytes)
{
    if (!bytes || bytes->trimmed().isEmpty())
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(*bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

} // namespace

struct LocalCacheService::ResourceRead
{
    QFuture<std::optional<QJsonObject>> result;
};

// Drafts, reminders and what the client keeps of projects (sections, job titles) are the
// user's own words and plans, not copies of server data: they never expire, are never
// trimmed, and are written and synced at once.
bool LocalCacheService::isKeptForever(const QString &nameOrPath)
{
    return nameOrPath.contains(QLatin1String("chat_drafts_")) ||
           nameOrPath.contains(QLatin1String("reminder")) ||
           nameOrPath.contains(QLatin1String("project_local_"));
}

LocalCacheService::LocalCacheService(std::shared_ptr<AppLogger> logger,
                                     SecureStorageService *sessionStore, QObject *parent)
    : QObject(parent), logger_(std::move(logger)), writer_(std::make_unique<CacheWriter>(logger_)),
      sessionStore_(sessionStore)
{}

LocalCacheService::~LocalCacheService()
{
    writer_->flushBlocking();
    // A clean-up still walking the folder must not outlive the service that started it.
    if (cleanupWorker_) {
        cleanupWorker_->wait();
        delete cleanupWorker_;
    }
    for (const QPointer<QThread> &worker : std::as_const(removalWorkers_))
        if (worker)
            worker->wait();
}

bool LocalCacheService::waitForPendingWork(QDeadlineTimer deadline)
{
    const bool written = writer_->flushBlocking(deadline);
    // A removal cut short by the exit is finished by the next one: the set-aside folders are
    // swept with it.
    for (const QPointer<QThread> &worker : std::as_const(removalWorkers_))
        if (worker && !worker->wait(deadline))
            return false;
    return (!cleanupWorker_ || cleanupWorker_->wait(deadline)) && written;
}

QCoro::Task<bool> LocalCacheService::flush(std::chrono::milliseconds bound)
{
    return writer_->flush(bound);
}

void LocalCacheService::discardPending()
{
    writer_->discardPending();
}

QString LocalCacheService::encodeFileComponent(const QString &identifier)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(identifier, "!~*'()"));
}

QString LocalCacheService::projectsCacheFileName(const QString &workspaceId)
{
    return QStringLiteral("projects_") + encodeFileComponent(workspaceId.trimmed()) +
           QStringLiteral(".json");
}

std::optional<QString> LocalCacheService::cacheDirectory() const
{
    // Private like its parent; a folder on the way that is a symbolic link means no cache.
    const QString program = AppPaths::programFolder();
    const QString folder = program + QStringLiteral("/cache");
    if (!AppPaths::ensurePrivateFolder(program, *logger_) ||
        !AppPaths::ensurePrivateFolder(folder, *logger_))
        return std::nullopt;
    return folder;
}

void LocalCacheService::maybeStartCleanup()
{
    const QDateTime started = now();
    if (cleanupRunning_ ||
        (lastCleanupStart_ && lastCleanupStart_->secsTo(started) <= kCleanupIntervalSeconds))
        return;
    const auto folder = cacheDirectory();
    if (!folder)
        return;
    cleanupRunning_ = true;
    lastCleanupStart_ = started;
    const QDateTime cutOff = started.addDays(-kMaxAgeDays);
    // The walk can take a while on a large folder; it runs beside the event loop and only its
    // result comes back to this thread.
    auto deleted = std::make_shared<bool>(false);
    QThread *worker = QThread::create(
        [folder = *folder, cutOff, deleted] { *deleted = cleanupFolder(folder, cutOff); });
    connect(worker, &QThread::finished, this, [this, worker, deleted] {
        cleanupRunning_ = false;
        if (*deleted)
            forgetExpired();
        worker->deleteLater();
    });
    cleanupWorker_ = worker;
    worker->start();
}

std::optional<QString> LocalCacheService::cachePath(const QString &fileName)
{
    // Signed out: nothing is read or written until a user claims the cache.
    if (!acceptsWrites_)
        return std::nullopt;
    maybeStartCleanup();
    const auto folder = cacheDirectory();
    if (!folder)
        return std::nullopt;
    return *folder + QLatin1Char('/') + fileName;
}

std::optional<QString> LocalCacheService::cacheFile(const QString &fileName)
{
    const auto found = cachePath(fileName);
    if (!found)
        return std::nullopt;
    const QString &path = *found;
    const QFileInfo info(path);
    // A planted link is neither touched nor read through; writes refuse it as well.
    if (info.isSymLink())
        return std::nullopt;
    if (info.exists() && !isKeptForever(fileName)) {
        const QDateTime current = now();
        if (info.lastModified().addDays(kMaxAgeDays) >= current) {
            QFile file(path);
            if (file.open(QIODevice::ReadWrite))
                file.setFileTime(current, QFileDevice::FileModificationTime);
        } else {
            QFile::remove(path);
        }
    }
    return path;
}

void LocalCacheService::cleanup()
{
    const auto folder = cacheDirectory();
    if (!folder)
        return;
    if (cleanupFolder(*folder, now().addDays(-kMaxAgeDays)))
        forgetExpired();
}

bool LocalCacheService::cleanupFolder(const QString &folder, const QDateTime &cutOff)
{
    struct Entry
    {
        QString path;
        qint64 size;
        QDateTime modified;
    };
    const QDir root(folder);
    std::vector<Entry> kept;
    qint64 total = 0;
    bool deleted = false;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoSymLinks,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        if (info.isSymLink())
            continue;
        // Rules look at the path inside the cache only: a home folder that happens to be
        // called "reminders" must not exempt everything.
        const QString relative = root.relativeFilePath(path);
        const bool counted = relative.endsWith(QLatin1String(".json")) ||
                             relative.startsWith(QLatin1String("chat_attachments/"));
        if (!counted || isKeptForever(relative))
            continue;
        if (info.lastModified() < cutOff) {
            if (!QFile::remove(path))
                return deleted;
            deleted = true;
            continue;
        }
        kept.push_back({path, info.size(), info.lastModified()});
        total += info.size();
    }
    if (total > kSizeLimit) {
        std::sort(kept.begin(), kept.end(),
                  [](const Entry &a, const Entry &b) { return a.modified < b.modified; });
        const double target = double(kSizeLimit) * 0.8;
        for (const Entry &entry : kept) {
            if (double(total) <= target)
                break;
            if (!QFile::remove(entry.path))
                return deleted;
            total -= entry.size;
            deleted = true;
        }
    }
    return deleted;
}

void LocalCacheService::clear()
{
    ++clearings_;
    dropMemoryCopies();
    Q_EMIT cleared();
}

void LocalCacheService::forgetExpired()
{
    dropMemoryCopies();
    Q_EMIT trimmed();
}

void LocalCacheService::dropMemoryCopies()
{
    workspaces_.reset();
    projects_.clear();
    moduleBadges_.clear();
    resources_.clear();
    resourceReads_.clear();
    ++memoryGeneration_;
    mailPlanFlags_.clear();
}

void LocalCacheService::claimForUser(const QString &userId)
{
    if (userId.isEmpty())
        return;
    acceptsWrites_ = true;
    // Memory filled for another user goes, even when another process already emptied the files.
    if (!memoryOwner_.isEmpty() && memoryOwner_ != userId)
        clear();
    memoryOwner_ = userId;
    const auto folder = cacheDirectory();
    if (!folder)
        return;
    const QString ownerPath = *folder + QLatin1Char('/') + kOwnerFile;
    const auto owner = JsonFile::readObject(ownerPath);
    const QString previous = owner ? owner->value(QStringLiteral("user_id")).toString() : QString();
    if (previous == userId)
        return;
    // An unknown owner (a cache from before owners were kept, or a damaged mark) is treated as
    // someone else's: showing another user's data is worse than loading once more.
    writer_->discardPending();
    discardFolder(*folder)->start();
    clear();
    const auto fresh = cacheDirectory();
    if (!fresh)
        return;
    const QByteArray owned = QJsonDocument(QJsonObject{{QStringLiteral("user_id"), userId}})
                                 .toJson(QJsonDocument::Compact);
    writer_->write(
        *fresh + QLatin1Char('/') + kOwnerFile, [owned] { return owned; },
        CacheWriter::Durability::Prompt);
}

QCoro::Task<> LocalCacheService::removeUserData()
{
    acceptsWrites_ = false;
    memoryOwner_.clear();
    // A write queued before the sign-out would otherwise land after the removal and bring the
    // folder back with the old user's records in it.
    writer_->discardPending();
    clear();
    const QString folder = AppPaths::programFolder() + QStringLiteral("/cache");
    if (!QFileInfo::exists(folder) || AppPaths::isSymbolicLink(folder))
        co_return;
    co_await FolderRemoval::run(discardFolder(folder));
}

QThread *LocalCacheService::discardFolder(const QString &folder)
{
    QThread *worker = FolderRemoval::prepare(folder);
    removalWorkers_.removeAll(nullptr);
    removalWorkers_.append(worker);
    return worker;
}

std::optional<QJsonDocument> LocalCacheService::readCacheDocument(const QString &fileName)
{
    const auto bytes = readCacheBytes(fileName);
    if (!bytes || bytes->trimmed().isEmpty())
        return std::nullopt;
    QJsonParseError error;
    QJsonDocument document = QJsonDocument::fromJson(*bytes, &error);
    if (error.error != QJsonParseError::NoError)
        return std::nullopt;
    return document;
}

std::optional<QByteArray> LocalCacheService::readCacheBytes(const QString &fileName)
{
    const auto path = cacheFile(fileName);
    if (!path)
        return std::nullopt;
    if (auto pending = writer_->pendingBytes(*path))
        return pending;
    return JsonFile::readBytes(*path);
}

bool LocalCacheService::writeCacheDocument(const QString &fileName, const QJsonDocument &document)
{
    return writeCacheBytes(fileName,
                           [document] { return document.toJson(QJsonDocument::Compact); });
}

bool LocalCacheService::writeCacheBytes(const QString &fileName, CacheWriter::Produce produce)
{
    // Signed out: nothing is written until a user claims the cache.
    if (!acceptsWrites_)
        return false;
    // The in-memory copies stay current either way; a file that could not be written is said
    // in the log (by the writer), so that a cache (or a draft) that stops surviving restarts
    // has a trace. The write renews the file's age itself, so the path is not touched here
    // (and a planted link is refused by the writer, at the moment it writes).
    const auto path = cachePath(fileName);
    if (!path) {
        logger_->warning(QStringLiteral("Cache file could not be written: ") + fileName);
        return false;
    }
    writer_->write(*path, std::move(produce),
                   isKeptForever(fileName) ? CacheWriter::Durability::Prompt
                                           : CacheWriter::Durability::Coalesced);
    return true;
}

QString LocalCacheService::resourceFileName(const QString &key)
{
    return QStringLiteral("resources_") + encodeFileComponent(key) + QStringLiteral(".json");
}

QJsonObject LocalCacheService::loadResource(const QString &key)
{
    const auto it = resources_.constFind(key);
    if (it != resources_.constEnd())
        return *it;
    const auto doc = readCacheDocument(resourceFileName(key));
    if (!doc || !doc->isObject())
        return {};
    resources_.insert(key, doc->object());
    return doc->object();
}

QCoro::Task<QJsonObject> LocalCacheService::loadResourceAsync(QString key)
{
    const auto held = resources_.constFind(key);
    if (held != resources_.constEnd())
        co_return *held;
    std::shared_ptr<ResourceRead> read = resourceReads_.value(key);
    if (!read) {
        const auto path = cacheFile(resourceFileName(key));
        if (!path)
            co_return QJsonObject();
        // A value still waiting to be written is the latest; it is serialised and parsed on
        // the pool as well, since it can be as large as the file. Without either there is
        // nothing to wait for (cacheFile has just looked at the file already).
        std::optional<CacheWriter::Produce> pending = writer_->pendingProduce(*path);
        if (!pending && !QFileInfo::exists(*path))
            co_return QJsonObject();
        // Whatever goes wrong on the pool reads as nothing: a shared read that threw would
        // otherwise stay, and every later first read of the key would throw again.
        auto work = [filePath = *path,
                     pending = std::move(pending)]() -> std::optional<QJsonObject> {
            try {
                if (pending)
                    return resourceObject((*pending)());
                return resourceObject(JsonFile::readBytes(filePath));
            } catch (...) {
                return std::nullopt;
            }
        };
        read = std::make_shared<ResourceRead>(ResourceRead{startOffThread(std::move(work))});
        resourceReads_.insert(key, read);
    }
    const quint64 generation = memoryGeneration_;
    QPointer<LocalCacheService> self(this);
    const std::optional<QJsonObject> object = co_await read->result;
    if (!self)
        co_return QJsonObject();
    // The first reader back drops the shared read; a later first read reads the file anew.
    const auto shared = resourceReads_.constFind(key);
    if (shared != resourceReads_.constEnd() && *shared == read)
        resourceReads_.erase(shared);
    // A save made while the file was read is newer than what the file held.
    const auto saved = resources_.constFind(key);
    if (saved != resources_.constEnd())
        co_return *saved;
    // What was read belongs to a cache emptied meanwhile, perhaps another user's.
    if (generation != memoryGeneration_ || !object)
        co_return QJsonObject();
    resources_.insert(key, *object);
    co_return *object;
}

std::optional<QJsonObject> LocalCacheService::peekResource(const QString &key) const
{
    const auto held = resources_.constFind(key);
    if (held == resources_.constEnd())
        return std::nullopt;
    return *held;
}

void LocalCacheService::saveResource(const QString &key, const QJsonObject &object)
{
    resources_.insert(key, object);
    writeCacheDocument(resourceFileName(key), QJsonDocument(object));
}

bool LocalCacheService::mailPlanStatus(const QString &workspaceId)
{
    const auto known = mailPlanFlags_.constFind(workspaceId);
    if (known != mailPlanFlags_.constEnd())
        return *known;
    const bool inactive =
        loadResource(QString::fromLatin1(kMailPlanStatusResource)).value(workspaceId) ==
        QJsonValue(true);
    mailPlanFlags_.insert(workspaceId, inactive);
    return inactive;
}

void LocalCacheService::setMailPlanInactive(const QString &workspaceId, bool inactive)
{
    mailPlanFlags_.insert(workspaceId, inactive);
    const QString name = QString::fromLatin1(kMailPlanStatusResource);
    QJsonObject flags = loadResource(name);
    if (inactive)
        flags.insert(workspaceId, true);
    else
        flags.remove(workspaceId);
    saveResource(name, flags);
}

QMap<QString, int> LocalCacheService::getModuleBadges(const QString &workspaceId)
{
    const auto it = moduleBadges_.constFind(workspaceId);
    if (it != moduleBadges_.constEnd())
        return *it;
    const auto doc = readCacheDocument(QStringLiteral("module_badges_") +
                                       encodeFileComponent(workspaceId) + ".json");
    if (!doc || !doc->isObject())
        return {};
    QMap<QString, int> badges;
    const QJsonObject object = doc->object();
    // A badge is a count: a file that holds a fraction, a negative or a number past int is not
    // turned into one by a cast.
    for (auto entry = object.begin(); entry != object.end(); ++entry) {
        const std::optional<qint64> count = entry.value().isDouble()
                                                ? JsonFields::exactInteger(entry.value().toDouble())
                                                : std::nullopt;
        if (count && *count >= 0 && *count <= std::numeric_limits<int>::max())
            badges.insert(entry.key(), int(*count));
    }
    moduleBadges_.insert(workspaceId, badges);
    return badges;
}

void LocalCacheService::setModuleBadge(const QString &workspaceId, const QString &moduleId,
                                       int count)
{
    QMap<QString, int> badges = getModuleBadges(workspaceId);
    const auto it = badges.constFind(moduleId);
    if (it != badges.constEnd() && *it == count)
        return;
    badges.insert(moduleId, count);
    moduleBadges_.insert(workspaceId, badges);
    QJsonObject object;
    for (auto entry = badges.begin(); entry != badges.end(); ++entry)
        object.insert(entry.key(), entry.value());
    writeCacheDocument(QStringLiteral("module_badges_") + encodeFileComponent(workspaceId) +
                           ".json",
                       QJsonDocument(object));
}

std::optional<QList<QJsonObject>> LocalCacheService::getCachedProjects(const QString &workspaceId)
{
    const QString id = workspaceId.trimmed();
    if (id.isEmpty())
        return std::nullopt;
    const auto it = projects_.constFind(id);
    if (it != projects_.constEnd() && !it->isEmpty())
        return *it;
    const auto doc = readCacheDocument(projectsCacheFileName(id));
    if (!doc)
        return std::nullopt;
    auto list = objectList(*doc);
    if (!list || list->isEmpty())
        return std::nullopt;
    projects_.insert(id, *list);
    return list;
}

void LocalCacheService::saveProjects(const QString &workspaceId, const QList<QJsonObject> &projects)
{
    const QString id = workspaceId.trimmed();
    if (id.isEmpty())
        return;
    projects_.insert(id, projects);
    writeCacheDocument(projectsCacheFileName(id), toDocument(projects));
}

std::optional<QList<QJsonObject>> LocalCacheService::cachedWorkspaces()
{
    if (workspaces_ && !workspaces_->isEmpty())
        return workspaces_;
    if (const auto doc = readCacheDocument(QStringLiteral("workspaces.json"))) {
        auto list = objectList(*doc);
        if (list && !list->isEmpty()) {
            workspaces_ = list;
            return list;
        }
    }
    if (sessionStore_) {
        auto list = sessionStore_->peekCachedWorkspaces();
        if (list && !list->isEmpty()) {
            workspaces_ = list;
            return list;
        }
    }
    return std::nullopt;
}

void LocalCacheService::saveWorkspaces(const QList<QJsonObject> &workspaces)
{
    workspaces_ = workspaces;
    writeCacheDocument(QStringLiteral("workspaces.json"), toDocument(workspaces));
}

} // namespace vesk

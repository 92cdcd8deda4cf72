#pragma once

#include "cache_writer.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QThread>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>

namespace vesk {

class AppLogger;
class SecureStorageService;

// The process-wide cache of JSON records from the last session, backed by one JSON file per
// record set in "<home>/.vesk/cache", so that every module can show data at once and replace it
// with the server's answer when that arrives. Records are kept as JSON here; each module reads
// its own types from them (core does not know the modules' records).
//
// Files are written whole and atomically, behind the event loop (CacheWriter): the latest value
// of a file wins, writes of one file are coalesced, and syncing waits for a quiet moment; the
// user's own words (drafts, reminders, local project data) are written and synced at once.
// Reads see the latest value, written or not. Identifiers are percent-encoded in file names, so
// that no identifier names a file outside the folder. Files expire 7 days after their last use
// (drafts and reminders excepted) and the folder is trimmed to 80 % when it grows above 2 GiB.
class LocalCacheService : public QObject
{
    Q_OBJECT

public:
    // One per process, made by the composition root; sessionStore lends its copy of the
    // workspaces.
    explicit LocalCacheService(std::shared_ptr<AppLogger> logger,
                               SecureStorageService *sessionStore = nullptr,
                               QObject *parent = nullptr);
    ~LocalCacheService() override;

    static constexpr qint64 kSizeLimit = 2147483648LL;
    static constexpr int kMaxAgeDays = 7;
    static constexpr int kCleanupIntervalSeconds = 60;

    // Folder and files.
    std::optional<QString> cacheDirectory() const;
    // The path of a cache file; renews a live file's age and deletes an expired one. May start a
    // background clean-up (at most one a minute, never two at once).
    std::optional<QString> cacheFile(const QString &fileName);
    // Deletes expired files and trims the folder; empties the in-memory copies when it deleted
    // anything. Runs on the calling thread.
    void cleanup();
    bool isCleanupRunning() const { return cleanupRunning_; }
    // Blocks until a background clean-up under way has ended and every pending write is written
    // and synced, or the deadline passes (false); the quit sequence calls it so that the process
    // does not end in the middle of either.
    bool waitForPendingWork(QDeadlineTimer deadline = QDeadlineTimer(QDeadlineTimer::Forever));
    // Writes and syncs every pending write without blocking the caller (sign-out, a workspace
    // switch); true when done within the bound.
    QCoro::Task<bool> flush(std::chrono::milliseconds bound = std::chrono::milliseconds(1500));
    // Drops every write not yet done and waits for one under way, so that removing the user's
    // files afterwards leaves nothing that a late write recreates.
    void discardPending();
    CacheWriter &writer() { return *writer_; }
    // Forgets every in-memory copy.
    void clear();
    // Moves each time the in-memory copies are emptied: what a read started before found
    // missing may be there after all.
    quint64 memoryGeneration() const { return memoryGeneration_; }
    // Moves each time the cache is given up by its user (clear: a sign-out, another user), not
    // at a clean-up: an answer asked for before is not the current user's to keep.
    quint64 clearings() const { return clearings_; }

    // A cache belongs to the user it was filled for. Called when a user signs in (or a cached
    // user is restored): when the cache belongs to someone else, memory is emptied and the
    // folder is set aside at once (one rename) and deleted on a worker thread, so the new user
    // never sees any of it and the window does not wait on the deletion. Writes refused since
    // a sign-out are accepted again.
    void claimForUser(const QString &userId);

    // The sign-out's part: forgets every in-memory copy, refuses writes until a user claims the
    // cache again (an answer that lands after the sign-out leaves no file behind) and removes
    // the whole folder, attachment bytes included, off the GUI thread. Completes when the
    // files are gone. Files of the device live outside the folder and stay.
    QCoro::Task<> removeUserData();
    bool acceptsWrites() const { return acceptsWrites_; }

    // File names: the percent-encoded form of an identifier (letters, digits and -_.!~*'() stay).
    static QString encodeFileComponent(const QString &identifier);
    static QString projectsCacheFileName(const QString &workspaceId);

    // Resources: any JSON object by key.
    QJsonObject loadResource(const QString &key);
    void saveResource(const QString &key, const QJsonObject &object);
    // loadResource without holding the calling thread on the disk: from memory when loaded,
    // else the pending write's bytes or the file, made, read and parsed on the file pool, then
    // kept in memory. A value saved while the read was out wins over what it read; first reads
    // of one key at once share one read. Empty when the service went, or its memory was
    // emptied (another user, a clean-up), while the read was out.
    QCoro::Task<QJsonObject> loadResourceAsync(QString key);
    // The in-memory copy of a resource, never the disk: none until a load or a save put it in
    // memory (and again after the memory was emptied). What the GUI thread may ask while it
    // draws; the disk is read by loadResourceAsync.
    std::optional<QJsonObject> peekResource(const QString &key) const;

    // Whether a workspace's mail plan is known to be inactive: the flag in memory, else the
    // resource "mail_plan_status" (true only for the JSON value true), then kept in memory.
    bool mailPlanStatus(const QString &workspaceId);
    // Keeps the flag in memory and in "mail_plan_status": true is stored under the workspace,
    // false removes it.
    void setMailPlanInactive(const QString &workspaceId, bool inactive);
    static constexpr auto kMailPlanStatusResource = "mail_plan_status";

    // Module badge counts per workspace.
    QMap<QString, int> getModuleBadges(const QString &workspaceId);
    void setModuleBadge(const QString &workspaceId, const QString &moduleId, int count);

    // Projects of a workspace, as the project records' JSON.
    std::optional<QList<QJsonObject>> getCachedProjects(const QString &workspaceId);
    void saveProjects(const QString &workspaceId, const QList<QJsonObject> &projects);

    // The user's workspaces, as the workspace records' JSON; falls back on the session store's
    // copy.
    std::optional<QList<QJsonObject>> cachedWorkspaces();
    void saveWorkspaces(const QList<QJsonObject> &workspaces);

    // Generic helpers for the modules' own record files, through cacheFile.
    std::optional<QJsonDocument> readCacheDocument(const QString &fileName);
    // Queues the write; false only when the cache folder cannot be used.
    bool writeCacheDocument(const QString &fileName, const QJsonDocument &document);
    // The file's bytes: its pending value when a write is queued, else what the disk holds.
    std::optional<QByteArray> readCacheBytes(const QString &fileName);
    // Queues a write whose bytes are made on the writer's thread (a long list serialised once
    // per window, not once per change); `produce` must only read what it captured.
    bool writeCacheBytes(const QString &fileName, CacheWriter::Produce produce);
    // Whether a file holds the user's own words rather than a copy of server data.
    static bool isKeptForever(const QString &nameOrPath);

    // For tests: the clock that ages files and spaces clean-ups.
    void setClock(std::function<QDateTime()> clock) { clock_ = std::move(clock); }

Q_SIGNALS:
    // The in-memory copies were emptied (a sign-out, another user); modules that keep their own
    // copies drop them too, with what they have not written yet.
    void cleared();
    // A clean-up deleted files, so the in-memory copies were emptied rather than outlive them;
    // modules drop their own copies too, but the user is the same: what they still owe the
    // disk is written first.
    void trimmed();

private:
    QDateTime now() const { return clock_ ? clock_() : QDateTime::currentDateTimeUtc(); }
    void maybeStartCleanup();
    void dropMemoryCopies();
    // A clean-up deleted files: memory goes with them.
    void forgetExpired();
    // The path of a cache file, without renewing or expiring it.
    std::optional<QString> cachePath(const QString &fileName);
    static bool cleanupFolder(const QString &folder, const QDateTime &cutOff);
    // Sets the folder aside; the returned worker, not yet started, deletes it.
    QThread *discardFolder(const QString &folder);
    static QString resourceFileName(const QString &key);

    std::shared_ptr<AppLogger> logger_;
    std::unique_ptr<CacheWriter> writer_;
    SecureStorageService *sessionStore_;
    std::function<QDateTime()> clock_;

    std::optional<QList<QJsonObject>> workspaces_;
    QHash<QString, QList<QJsonObject>> projects_;
    QHash<QString, QMap<QString, int>> moduleBadges_;
    QHash<QString, QJsonObject> resources_;
    // First reads of resources on the file pool, by key; emptied with the memory.
    struct ResourceRead;
    QHash<QString, std::shared_ptr<ResourceRead>> resourceReads_;
    // Counts the times the memory was emptied, so that a read started before does not refill it.
    quint64 memoryGeneration_ = 0;
    quint64 clearings_ = 0;
    QHash<QString, bool> mailPlanFlags_;

    QString memoryOwner_;
    bool acceptsWrites_ = true;
    QPointer<QThread> cleanupWorker_;
    QList<QPointer<QThread>> removalWorkers_;
    bool cleanupRunning_ = false;
    std::optional<QDateTime> lastCleanupStart_;
};

} // namespace vesk

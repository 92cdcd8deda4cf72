#include "secure_storage_service.h"

#include "core/app/app_paths.h"
#include "core/logging/app_logger.h"
#include "json_file.h"
#include "local_state_file.h"
#include "off_thread.h"

#include <QCoro/QCoroSignal>
#include <QDateTime>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QJsonDocument>
#include <QTimer>
#include <QUuid>

namespace vesk {

namespace {

QString key(const char *name)
{
    return QString::fromLatin1(name);
}

// The signed-in flag as a local state object says it.
bool sessionFlagIn(const QJsonObject &state)
{
    const QJsonValue flag = state.value(key(SessionKeys::kHasAuthenticatedSession));
    if (flag.isBool())
        return flag.toBool();
    return state.contains(key(SessionKeys::kCachedUser));
}

std::optional<QString> nonEmptyText(const QJsonValue &value)
{
    if (value.isString() && !value.toString().isEmpty())
        return value.toString();
    return std::nullopt;
}

std::optional<QList<QJsonObject>> objectList(const QJsonArray &array)
{
    QList<QJsonObject> list;
    list.reserve(array.size());
    for (const QJsonValue &item : array) {
        if (!item.isObject())
            return std::nullopt;
        list.append(item.toObject());
    }
    return list;
}

QJsonArray toArray(const QList<QJsonObject> &list)
{
    QJsonArray array;
    for (const QJsonObject &object : list)
        array.append(object);
    return array;
}

// What tells one version of the state file from the next: a rename leaves a new time and
// usually a new size, while the lock and temporary files beside it leave both alone.
QString fileSignature(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return {};
    return QString::number(info.lastModified().toMSecsSinceEpoch()) + QLatin1Char(':') +
           QString::number(info.size()) + QLatin1Char(':') +
           QString::number(info.metadataChangeTime().toMSecsSinceEpoch());
}

} // namespace

SecureStorageService::SecureStorageService(std::shared_ptr<ProtectedStore> store,
                                           std::shared_ptr<AppLogger> logger, QObject *parent)
    : QObject(parent), store_(std::move(store)), logger_(std::move(logger))
{}

SecureStorageService::~SecureStorageService() = default;

// Counts a protected-storage write or removal as under way for as long as it lives.
class SecureStorageService::PendingWrite
{
public:
    explicit PendingWrite(SecureStorageService *service) : service_(service)
    {
        ++service_->pendingStoreWrites_;
    }
    ~PendingWrite()
    {
        if (service_ && --service_->pendingStoreWrites_ == 0)
            Q_EMIT service_->storeWritesSettled();
    }
    PendingWrite(const PendingWrite &) = delete;
    PendingWrite &operator=(const PendingWrite &) = delete;

private:
    QPointer<SecureStorageService> service_;
};

QCoro::Task<> SecureStorageService::settleWrites(std::chrono::milliseconds timeout)
{
    if (pendingStoreWrites_ == 0)
        co_return;
    const auto settled = co_await qCoro(this, &SecureStorageService::storeWritesSettled, timeout);
    Q_UNUSED(settled);
}

QCoro::Task<bool> SecureStorageService::storeWrite(const char *name, QString value)
{
    const PendingWrite pending(this);
    const bool stored = co_await store_->write(key(name), value);
    if (!stored)
        logger_->warning(QStringLiteral("Protected storage could not store %1").arg(key(name)));
    co_return stored;
}

QCoro::Task<bool> SecureStorageService::storeRemove(const char *name)
{
    const PendingWrite pending(this);
    const bool removed = co_await store_->remove(key(name));
    if (!removed)
        logger_->warning(QStringLiteral("Protected storage could not remove %1").arg(key(name)));
    co_return removed;
}

QCoro::Task<> SecureStorageService::removeStoredTokens()
{
    const QPointer<SecureStorageService> self(this);
    const bool access = co_await storeRemove(SessionKeys::kAccessToken);
    if (!self)
        co_return;
    const bool refresh = co_await storeRemove(SessionKeys::kRefreshToken);
    if (self && access && refresh)
        co_await markTokensRemoved();
}

QCoro::Task<> SecureStorageService::markTokensRemoved()
{
    // Only while the file still says "signed out": a sign-in meanwhile has stored new tokens.
    const QPointer<SecureStorageService> self(this);
    const std::optional<bool> recorded = co_await recordedSession();
    if (self && recorded == false)
        changeLocalState(QJsonObject{{key(SessionKeys::kTokensRemoved), true}}, {});
}

QCoro::Task<QJsonObject> SecureStorageService::currentLocalState()
{
    // While the file is watched the copy in memory follows it; otherwise another process may
    // have changed it since, and it is read again. Either way never on the GUI thread: it holds
    // the cached user and workspaces and may be large.
    if (watcher_ && localState_)
        co_return QJsonObject(*localState_);
    const QPointer<SecureStorageService> self(this);
    const quint64 writesBefore = localWrites_;
    // Named first: GCC 12 mishandles temporaries that live across a co_await.
    auto reading = runOffThread([] { return readLocalState(); });
    const QJsonObject state = co_await std::move(reading);
    // A read that a change of this process overtook is used for this answer only: kept, it
    // would bring back what the change removed (a signed-out user).
    if (self && localWrites_ == writesBefore)
        adoptLocalState(state);
    co_return state;
}

void SecureStorageService::adoptLocalState(const QJsonObject &state)
{
    // What the synchronous accessors would read from the file on their first call, taken from
    // this read instead, so that the start that follows a session check does not read the file
    // again on the GUI thread. Values already in memory stay: they are this process's own.
    const QJsonValue user = state.value(key(SessionKeys::kCachedUser));
    if (!cachedUser_ && user.isObject())
        cachedUser_ = user.toObject();
    const QJsonValue workspaces = state.value(key(SessionKeys::kCachedWorkspaces));
    if (!cachedWorkspaces_ && workspaces.isArray())
        cachedWorkspaces_ = objectList(workspaces.toArray());
    if (!lastActiveWorkspaceId_)
        lastActiveWorkspaceId_ =
            nonEmptyText(state.value(key(SessionKeys::kLastActiveWorkspaceId)));
    if (!deviceId_)
        deviceId_ = nonEmptyText(state.value(key(SessionKeys::kDeviceId)));
    const QJsonValue expanded = state.value(key(SessionKeys::kSidebarExpanded));
    if (!sidebarExpanded_ && expanded.isBool())
        sidebarExpanded_ = expanded.toBool();
    const QJsonValue collapsed = state.value(key(SessionKeys::kChatSidebarCollapsed));
    if (!chatSidebarCollapsed_ && collapsed.isBool())
        chatSidebarCollapsed_ = collapsed.toBool();
    // The newest read of the whole file: once the file is watched it is the copy in memory
    // until the watcher's first read replaces it.
    if (!sessionFlag_)
        sessionFlag_ = sessionFlagIn(state);
    localState_ = state;
}

void SecureStorageService::changeLocalState(const QJsonObject &set, const QStringList &remove)
{
    if (localState_) {
        for (auto it = set.begin(); it != set.end(); ++it)
            localState_->insert(it.key(), it.value());
        for (const QString &name : remove)
            localState_->remove(name);
    }
    ++localWrites_;
    updateLocalState(set, remove, *logger_);
}

QCoro::Task<std::optional<QString>> SecureStorageService::readToken(const char *name,
                                                                    std::optional<QString> &memory)
{
    // QCoro 0.8 moves a non-const lvalue out of co_return: hand it copies of what we keep.
    if (memory)
        co_return std::optional<QString>(memory);
    const QPointer<SecureStorageService> self(this);
    // Signed out on record: a token still in protected storage is one a cut-off sign-out left
    // behind, never one to send (and a signed-out start then never opens protected storage).
    const std::optional<bool> recorded = co_await recordedSession();
    if (!self || recorded == false)
        co_return std::nullopt;
    // Another read of this process may have found it meanwhile.
    if (memory)
        co_return std::optional<QString>(memory);
    const ProtectedRead read = co_await store_->read(key(name));
    if (!self)
        co_return std::nullopt;
    if (read.status == ProtectedRead::Status::Failed)
        logger_->warning(QStringLiteral("Protected storage could not read %1").arg(key(name)),
                         read.error);
    if (read.found() && !read.value.isEmpty()) {
        memory = read.value;
        co_return std::optional<QString>(memory);
    }
    co_return std::nullopt;
}

QCoro::Task<std::optional<QString>> SecureStorageService::getAccessToken()
{
    return readToken(SessionKeys::kAccessToken, accessToken_);
}

QCoro::Task<std::optional<QString>> SecureStorageService::getRefreshToken()
{
    return readToken(SessionKeys::kRefreshToken, refreshToken_);
}

QCoro::Task<> SecureStorageService::saveTokens(QString accessToken,
                                               std::optional<QString> refreshToken)
{
    const bool hasRefresh = refreshToken && !refreshToken->isEmpty();
    accessToken_ = accessToken;
    // A reply without a refresh token keeps the one we have: it is still stored and valid.
    if (hasRefresh)
        refreshToken_ = refreshToken;
    sessionFlag_ = true;
    changeLocalState(QJsonObject{{key(SessionKeys::kHasAuthenticatedSession), true}},
                     {key(SessionKeys::kTokensRemoved)});
    // When the storage refuses the access token it will refuse the refresh token too; one
    // warning is enough.
    const bool stored = co_await storeWrite(SessionKeys::kAccessToken, accessToken);
    if (stored && hasRefresh)
        co_await storeWrite(SessionKeys::kRefreshToken, *refreshToken);
    Q_EMIT authStateChanged(true);
}

QCoro::Task<> SecureStorageService::clearTokens()
{
    accessToken_.reset();
    refreshToken_.reset();
    sessionFlag_ = false;
    changeLocalState(QJsonObject{{key(SessionKeys::kHasAuthenticatedSession), false}},
                     {key(SessionKeys::kAccessToken), key(SessionKeys::kRefreshToken),
                      key(SessionKeys::kTokensRemoved)});
    co_await removeStoredTokens();
    Q_EMIT authStateChanged(false);
}

bool SecureStorageService::sessionFlagOf(const QJsonObject &localState)
{
    return sessionFlagIn(localState);
}

bool SecureStorageService::hasSessionFlag() const
{
    // While the file is watched, the flag in memory follows it (this process's own writes and,
    // through the watcher, every other process's), so callers that ask often (the heartbeat)
    // do not read the whole file, cached user and workspaces included, on the GUI thread.
    if (watcher_ && sessionFlag_)
        return *sessionFlag_;
    return sessionFlagIn(knownLocalState());
}

QJsonObject SecureStorageService::knownLocalState() const
{
    if (watcher_ && localState_)
        return *localState_;
    return readLocalState();
}

std::optional<bool> SecureStorageService::recordedSessionOf(const QJsonObject &localState)
{
    if (localState.value(key(SessionKeys::kHasAuthenticatedSession)).isBool() ||
        sessionFlagIn(localState))
        return sessionFlagIn(localState);
    return std::nullopt;
}

QCoro::Task<std::optional<bool>> SecureStorageService::recordedSession()
{
    // While the file is watched the copy in memory follows it, so a sign-in, a switch or a
    // sign-out need not read the file at all.
    const QJsonObject localState = co_await currentLocalState();
    co_return recordedSessionOf(localState);
}

QCoro::Task<bool> SecureStorageService::confirmRecordedSession()
{
    const QPointer<SecureStorageService> self(this);
    const QJsonObject localState = co_await currentLocalState();
    if (!self)
        co_return false;
    if (sessionFlagIn(localState)) {
        // The flag alone is not enough: a window that starts signed in without a token would
        // only meet 401s. The flag is left alone; the sign-in screen will set it again.
        const auto token = co_await getAccessToken();
        if (token && !token->isEmpty())
            co_return true;
        logger_->info(QStringLiteral("Session flag is set but no access token can be read"));
        co_return false;
    }
    // An explicit "signed out" wins over tokens still in protected storage: a sign-out that was
    // cut off after writing the flag and before removing them finishes here. One that removed
    // them said so, and then protected storage is left closed.
    if (localState.value(key(SessionKeys::kHasAuthenticatedSession)).isBool() &&
        localState.value(key(SessionKeys::kTokensRemoved)) != QJsonValue(true)) {
        const ProtectedRead access = co_await store_->read(key(SessionKeys::kAccessToken));
        if (!self)
            co_return false;
        const ProtectedRead refresh = co_await store_->read(key(SessionKeys::kRefreshToken));
        if (!self)
            co_return false;
        accessToken_.reset();
        refreshToken_.reset();
        if (access.found() || refresh.found()) {
            logger_->info(QStringLiteral("Removing tokens left behind by an interrupted sign-out"));
            co_await removeStoredTokens();
        } else if (access.status == ProtectedRead::Status::NotFound &&
                   refresh.status == ProtectedRead::Status::NotFound) {
            co_await markTokensRemoved();
        }
    }
    co_return false;
}

QCoro::Task<bool> SecureStorageService::hasAuthenticatedSession()
{
    const QPointer<SecureStorageService> self(this);
    const std::optional<bool> recorded = co_await recordedSession();
    if (!self)
        co_return false;
    if (recorded) {
        const bool confirmed = co_await confirmRecordedSession();
        co_return confirmed;
    }
    // No flag at all (a file from before the flag, or a lost file): protected storage decides.
    const ProtectedRead read = co_await store_->read(key(SessionKeys::kAccessToken));
    if (!self)
        co_return false;
    if (read.found() && !read.value.isEmpty()) {
        accessToken_ = read.value;
        sessionFlag_ = true;
        changeLocalState(QJsonObject{{key(SessionKeys::kHasAuthenticatedSession), true}}, {});
        co_return true;
    }
    // Storage that answered (not one that failed) holds no session: recorded, so that the
    // next start decides from the file. A sign-in writes the flag again. Without a refresh
    // token either, the next starts need not open protected storage at all.
    if (read.status == ProtectedRead::Status::NotFound) {
        changeLocalState(QJsonObject{{key(SessionKeys::kHasAuthenticatedSession), false}}, {});
        const ProtectedRead refresh = co_await store_->read(key(SessionKeys::kRefreshToken));
        if (self && refresh.status == ProtectedRead::Status::NotFound)
            co_await markTokensRemoved();
    }
    co_return false;
}

QCoro::Task<> SecureStorageService::clearAll()
{
    const QPointer<SecureStorageService> self(this);
    co_await clearTokens();
    if (!self)
        co_return;
    co_await clearCachedUser();
    if (!self)
        co_return;
    co_await clearCachedWorkspaces();
    if (!self)
        co_return;
    co_await clearLastActiveWorkspaceId();
    if (!self)
        co_return;
    lastActiveWorkspaceId_.reset();
    changeLocalState({}, {key(SessionKeys::kLastActiveWorkspaceId)});
}

std::optional<QJsonObject> SecureStorageService::cachedUser()
{
    if (cachedUser_)
        return cachedUser_;
    const QJsonValue value = knownLocalState().value(key(SessionKeys::kCachedUser));
    if (value.isObject())
        cachedUser_ = value.toObject();
    return cachedUser_;
}

QCoro::Task<std::optional<QJsonObject>> SecureStorageService::loadCachedUser()
{
    if (auto user = cachedUser())
        co_return user;
    const ProtectedRead read = co_await store_->read(key(SessionKeys::kCachedUser));
    if (!read.found() || read.value.isEmpty())
        co_return std::nullopt;
    const QJsonDocument doc = QJsonDocument::fromJson(read.value.toUtf8());
    if (!doc.isObject())
        co_return std::nullopt;
    cachedUser_ = doc.object();
    changeLocalState(QJsonObject{{key(SessionKeys::kCachedUser), *cachedUser_}}, {});
    co_return std::optional<QJsonObject>(cachedUser_);
}

QCoro::Task<> SecureStorageService::saveCachedUser(QJsonObject user)
{
    cachedUser_ = user;
    changeLocalState(QJsonObject{{key(SessionKeys::kCachedUser), user}}, {});
    const QString text = QString::fromUtf8(QJsonDocument(user).toJson(QJsonDocument::Compact));
    co_await storeWrite(SessionKeys::kCachedUser, text);
}

QCoro::Task<> SecureStorageService::clearCachedUser()
{
    cachedUser_.reset();
    changeLocalState({}, {key(SessionKeys::kCachedUser)});
    co_await storeRemove(SessionKeys::kCachedUser);
}

std::optional<QString> SecureStorageService::lastActiveWorkspaceId()
{
    if (lastActiveWorkspaceId_ && !lastActiveWorkspaceId_->isEmpty())
        return lastActiveWorkspaceId_;
    if (auto id = nonEmptyText(knownLocalState().value(key(SessionKeys::kLastActiveWorkspaceId)))) {
        lastActiveWorkspaceId_ = id;
        return id;
    }
    return std::nullopt;
}

QCoro::Task<std::optional<QString>> SecureStorageService::getLastActiveWorkspaceId()
{
    if (auto id = lastActiveWorkspaceId())
        co_return id;
    const ProtectedRead read = co_await store_->read(key(SessionKeys::kLastActiveWorkspaceId));
    if (!read.found() || read.value.isEmpty())
        co_return std::nullopt;
    lastActiveWorkspaceId_ = read.value;
    changeLocalState(QJsonObject{{key(SessionKeys::kLastActiveWorkspaceId), read.value}}, {});
    co_return std::optional<QString>(lastActiveWorkspaceId_);
}

QCoro::Task<> SecureStorageService::setLastActiveWorkspaceId(QString workspaceId)
{
    lastActiveWorkspaceId_ = workspaceId;
    changeLocalState(QJsonObject{{key(SessionKeys::kLastActiveWorkspaceId), workspaceId}}, {});
    co_await storeWrite(SessionKeys::kLastActiveWorkspaceId, workspaceId);
}

QCoro::Task<> SecureStorageService::clearLastActiveWorkspaceId()
{
    lastActiveWorkspaceId_.reset();
    changeLocalState({}, {key(SessionKeys::kLastActiveWorkspaceId)});
    co_await storeRemove(SessionKeys::kLastActiveWorkspaceId);
}

std::optional<QList<QJsonObject>> SecureStorageService::peekCachedWorkspaces()
{
    if (cachedWorkspaces_)
        return cachedWorkspaces_;
    const QJsonValue value = knownLocalState().value(key(SessionKeys::kCachedWorkspaces));
    if (!value.isArray())
        return std::nullopt;
    cachedWorkspaces_ = objectList(value.toArray());
    return cachedWorkspaces_;
}

QCoro::Task<std::optional<QList<QJsonObject>>> SecureStorageService::loadCachedWorkspaces()
{
    if (auto list = peekCachedWorkspaces())
        co_return list;
    const ProtectedRead read = co_await store_->read(key(SessionKeys::kCachedWorkspaces));
    if (!read.found() || read.value.isEmpty())
        co_return std::nullopt;
    const QJsonDocument doc = QJsonDocument::fromJson(read.value.toUtf8());
    if (!doc.isArray())
        co_return std::nullopt;
    auto list = objectList(doc.array());
    if (!list)
        co_return std::nullopt;
    cachedWorkspaces_ = list;
    changeLocalState(QJsonObject{{key(SessionKeys::kCachedWorkspaces), doc.array()}}, {});
    co_return list;
}

QCoro::Task<> SecureStorageService::saveCachedWorkspaces(QList<QJsonObject> workspaces)
{
    cachedWorkspaces_ = workspaces;
    const QJsonArray array = toArray(workspaces);
    changeLocalState(QJsonObject{{key(SessionKeys::kCachedWorkspaces), array}}, {});
    const QString text = QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
    co_await storeWrite(SessionKeys::kCachedWorkspaces, text);
}

QCoro::Task<> SecureStorageService::clearCachedWorkspaces()
{
    cachedWorkspaces_.reset();
    changeLocalState({}, {key(SessionKeys::kCachedWorkspaces)});
    co_await storeRemove(SessionKeys::kCachedWorkspaces);
}

bool SecureStorageService::isSidebarExpanded()
{
    if (sidebarExpanded_)
        return *sidebarExpanded_;
    const QJsonValue value = knownLocalState().value(key(SessionKeys::kSidebarExpanded));
    if (!value.isBool())
        return true;
    sidebarExpanded_ = value.toBool();
    return *sidebarExpanded_;
}

void SecureStorageService::setSidebarExpanded(bool expanded)
{
    sidebarExpanded_ = expanded;
    changeLocalState(QJsonObject{{key(SessionKeys::kSidebarExpanded), expanded}}, {});
}

bool SecureStorageService::isChatSidebarCollapsed()
{
    if (chatSidebarCollapsed_)
        return *chatSidebarCollapsed_;
    const QJsonValue value = knownLocalState().value(key(SessionKeys::kChatSidebarCollapsed));
    if (!value.isBool())
        return false;
    chatSidebarCollapsed_ = value.toBool();
    return *chatSidebarCollapsed_;
}

void SecureStorageService::setChatSidebarCollapsed(bool collapsed)
{
    chatSidebarCollapsed_ = collapsed;
    changeLocalState(QJsonObject{{key(SessionKeys::kChatSidebarCollapsed), collapsed}}, {});
}

QCoro::Task<QString> SecureStorageService::getDeviceId()
{
    if (deviceId_ && !deviceId_->isEmpty())
        co_return QString(*deviceId_);
    std::optional<QString> id = nonEmptyText(knownLocalState().value(key(SessionKeys::kDeviceId)));
    if (!id) {
        const ProtectedRead read = co_await store_->read(key(SessionKeys::kDeviceId));
        if (read.found() && !read.value.isEmpty())
            id = read.value;
    }
    // Another task of this process may have settled the identifier while we awaited.
    if (deviceId_ && !deviceId_->isEmpty())
        co_return QString(*deviceId_);
    if (!id)
        id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    deviceId_ = id;
    changeLocalState(QJsonObject{{key(SessionKeys::kDeviceId), *id}}, {});
    co_return *id;
}

void SecureStorageService::watchLocalState()
{
    if (watcher_)
        return;
    const QString folder = AppPaths::programFolder();
    if (!AppPaths::ensurePrivateFolder(folder, *logger_))
        return;
    const QString path = localStateFile();
    auto *watcher = new QFileSystemWatcher(this);
    if (!watcher->addPath(folder)) {
        delete watcher;
        return;
    }
    watcher_ = watcher;
    fileSignature_ = fileSignature(path);
    rewatchFile();
    debounce_ = new QTimer(this);
    debounce_->setSingleShot(true);
    debounce_->setInterval(60);
    connect(debounce_, &QTimer::timeout, this, [this] { recheckSessionFlag(); });
    // The first copy is read on the file pool too; until it is in, the flag this process set
    // itself answers, or a read of the file as before the watch.
    recheckSessionFlag();

    // A change of the file itself, or a change in the folder (an atomic replace renames a new
    // file over it) that left the file different: anything else in the folder (lock files,
    // temporary files, other files, the folder's own attributes) is not our business. Nothing
    // here may change the folder, or every watcher of it, this one included, would fire again.
    auto onEvent = [this, path] {
        rewatchFile();
        const QString signature = fileSignature(path);
        if (signature == fileSignature_)
            return;
        fileSignature_ = signature;
        debounce_->start();
    };
    connect(watcher_, &QFileSystemWatcher::fileChanged, this, onEvent);
    connect(watcher_, &QFileSystemWatcher::directoryChanged, this, onEvent);
}

void SecureStorageService::rewatchFile()
{
    // A watch on the file itself is lost when the file is replaced; put it back each time.
    const QString path = localStateFile();
    if (watcher_ && QFileInfo::exists(path) && !watcher_->files().contains(path))
        watcher_->addPath(path);
}

QCoro::Task<> SecureStorageService::recheckSessionFlag()
{
    // The file holds the cached user and workspaces, so it is read whole on the file pool, not
    // on the GUI thread. Only the latest of overlapping reads is used: it saw the newest file.
    const QPointer<SecureStorageService> self(this);
    const quint64 recheck = ++rechecks_;
    const quint64 writesBefore = localWrites_;
    auto reading =
        runOffThread([path = localStateFile()] { return JsonFile::readObjectWithPending(path); });
    const std::optional<QJsonObject> state = co_await std::move(reading);
    if (!self || recheck != rechecks_)
        co_return;
    // A file that cannot be read now (mid-replace, damaged, removed) tells us nothing; only a
    // readable file that says "signed out" signs this process out.
    if (!state)
        co_return;
    // This process changed the file while it was read: the copy would miss that change, so it
    // is read again, and the flag this process set stands meanwhile.
    if (localWrites_ != writesBefore) {
        debounce_->start();
        co_return;
    }
    localState_ = *state;
    const bool flag = sessionFlagIn(*state);
    const bool first = !sessionFlag_;
    if (sessionFlag_ && *sessionFlag_ == flag)
        co_return;
    sessionFlag_ = flag;
    // The first read after the watch began reports no change: it is where the process starts.
    if (first)
        co_return;
    if (!flag)
        forgetSessionValues();
    Q_EMIT authStateChanged(flag);
}

void SecureStorageService::forgetSessionValues()
{
    accessToken_.reset();
    refreshToken_.reset();
    cachedUser_.reset();
    cachedWorkspaces_.reset();
    lastActiveWorkspaceId_.reset();
}

} // namespace vesk

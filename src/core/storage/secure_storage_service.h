#pragma once

#include "protected_store.h"

#include <QCoro/QCoroTask>
#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>

class QFileSystemWatcher;
class QTimer;

namespace vesk {

class AppLogger;

// Keys of the session store, in protected storage and in "local_state.json".
namespace SessionKeys {
inline constexpr auto kAccessToken = "vesk_access_token";
inline constexpr auto kRefreshToken = "vesk_refresh_token";
inline constexpr auto kHasAuthenticatedSession = "vesk_has_authenticated_session";
// Beside a "signed out" flag: the sign-out also removed the tokens from protected storage.
inline constexpr auto kTokensRemoved = "vesk_tokens_removed";
inline constexpr auto kCachedUser = "vesk_cached_user";
inline constexpr auto kCachedWorkspaces = "vesk_cached_workspaces";
inline constexpr auto kLastActiveWorkspaceId = "vesk_last_active_workspace_id";
inline constexpr auto kDeviceId = "vesk_device_id";
inline constexpr auto kSidebarExpanded = "vesk_is_sidebar_expanded";
inline constexpr auto kChatSidebarCollapsed = "vesk_is_chat_sidebar_collapsed";
} // namespace SessionKeys

// The session of this process: tokens, the signed-in user, the installation's identifier, the
// last workspace, the cached workspace list and the two sidebar preferences. Each value is kept
// in memory in front of two stores: protected storage (tokens, and second copies of the user,
// the workspaces and the last workspace) and the shared "local_state.json", which tells the
// other processes of the same user at once whether a session exists. Tokens never go into the
// file.
//
// Reads of memory are synchronous; the session checks, which read the file when no watched
// copy of it is in memory, and anything touching protected storage are tasks. Nothing here throws:
// a storage failure reads as "nothing", and a failed write is logged as a warning.
class SecureStorageService : public QObject
{
    Q_OBJECT

public:
    // One per process, made by the composition root over the platform's protected storage;
    // a test makes its own over a store of its choice.
    SecureStorageService(std::shared_ptr<ProtectedStore> store, std::shared_ptr<AppLogger> logger,
                         QObject *parent = nullptr);
    ~SecureStorageService() override;

    // Tokens and session.
    QCoro::Task<std::optional<QString>> getAccessToken();
    QCoro::Task<std::optional<QString>> getRefreshToken();
    // A missing or empty refresh token leaves the stored one as it is.
    QCoro::Task<> saveTokens(QString accessToken, std::optional<QString> refreshToken = {});
    QCoro::Task<> clearTokens();
    // The signed-in flag as "local_state.json" holds it now: the flag when it is a bool, else
    // whether a cached user is present. While the file is watched, the copy in memory that the
    // watcher keeps current answers instead of a read of the file.
    bool hasSessionFlag() const;
    // The same rule applied to a local state object already read.
    static bool sessionFlagOf(const QJsonObject &localState);
    // The start-up check: a session exists when the flag says so and an access token can be
    // read, or, when the file holds no flag at all, when protected storage still holds an
    // access token. A flag that says "signed out" wins, and tokens still stored beside it
    // (a sign-out cut off half-way) are deleted. Without a flag, the storage's answer is
    // recorded as the flag (unless reading failed).
    QCoro::Task<bool> hasAuthenticatedSession();
    // The same decision from the local state alone, so that a start need not wait for protected
    // storage: the flag when the file records one (or a cached user), else nothing (protected
    // storage must decide). A start decided so runs `confirmRecordedSession` later.
    QCoro::Task<std::optional<bool>> recordedSession();
    // The same rule applied to a local state object already read.
    static std::optional<bool> recordedSessionOf(const QJsonObject &localState);
    // The protected-storage half of the check for a recorded session: true when the flag says
    // signed in and an access token can be read; false otherwise, and a flag that says "signed
    // out" has tokens still stored beside it deleted.
    QCoro::Task<bool> confirmRecordedSession();
    // Signs everything of the session out: tokens, user, workspaces, last workspace.
    QCoro::Task<> clearAll();

    // Cached user (the signed-in user's JSON).
    std::optional<QJsonObject> cachedUser();
    QCoro::Task<std::optional<QJsonObject>> loadCachedUser();
    QCoro::Task<> saveCachedUser(QJsonObject user);
    QCoro::Task<> clearCachedUser();

    // Workspaces.
    std::optional<QString> lastActiveWorkspaceId();
    QCoro::Task<std::optional<QString>> getLastActiveWorkspaceId();
    QCoro::Task<> setLastActiveWorkspaceId(QString workspaceId);
    QCoro::Task<> clearLastActiveWorkspaceId();
    std::optional<QList<QJsonObject>> peekCachedWorkspaces();
    QCoro::Task<std::optional<QList<QJsonObject>>> loadCachedWorkspaces();
    QCoro::Task<> saveCachedWorkspaces(QList<QJsonObject> workspaces);
    QCoro::Task<> clearCachedWorkspaces();

    // Preferences and identity.
    bool isSidebarExpanded();
    void setSidebarExpanded(bool expanded);
    bool isChatSidebarCollapsed();
    void setChatSidebarCollapsed(bool collapsed);
    // The installation's identifier, a version-4 UUID; created once and kept across sign-outs.
    QCoro::Task<QString> getDeviceId();

    // Completes once no write or removal of protected storage is on its way, or after
    // `timeout`: the quit sequence waits here so that a token stored just before is not lost
    // with the process. The local state file is written synchronously and needs no wait.
    QCoro::Task<> settleWrites(std::chrono::milliseconds timeout);
    int pendingStoreWrites() const { return pendingStoreWrites_; }

    // Starts watching "local_state.json" for sign-ins and sign-outs written by other processes
    // (once per process; later calls do nothing).
    void watchLocalState();
    bool isWatchingLocalState() const { return watcher_ != nullptr; }

Q_SIGNALS:
    // true after saveTokens, false after clearTokens, and the changes of the signed-in flag
    // that another process wrote.
    void authStateChanged(bool signedIn);
    // The last write or removal of protected storage that was under way has finished.
    void storeWritesSettled();

private:
    class PendingWrite;
    QCoro::Task<> recheckSessionFlag();
    void forgetSessionValues();
    void rewatchFile();
    QCoro::Task<bool> storeWrite(const char *key, QString value);
    // False when protected storage could not remove the value.
    QCoro::Task<bool> storeRemove(const char *key);
    QCoro::Task<std::optional<QString>> readToken(const char *key, std::optional<QString> &memory);
    // Removes both tokens from protected storage and, when it could, records that in the file.
    QCoro::Task<> removeStoredTokens();
    QCoro::Task<> markTokensRemoved();
    // The local state: the copy in memory while the file is watched, else the file read on the
    // file pool.
    QCoro::Task<QJsonObject> currentLocalState();
    // The same for the synchronous accessors, which read the file themselves when unwatched.
    QJsonObject knownLocalState() const;
    // Keeps the values of a local state read off the GUI thread that memory does not hold yet.
    void adoptLocalState(const QJsonObject &state);
    // Writes keys of the local state, keeping the copy in memory in step.
    void changeLocalState(const QJsonObject &set, const QStringList &remove);

    std::shared_ptr<ProtectedStore> store_;
    std::shared_ptr<AppLogger> logger_;

    std::optional<QString> accessToken_;
    std::optional<QString> refreshToken_;
    std::optional<QString> deviceId_;
    std::optional<QJsonObject> cachedUser_;
    std::optional<QList<QJsonObject>> cachedWorkspaces_;
    std::optional<QString> lastActiveWorkspaceId_;
    std::optional<bool> sidebarExpanded_;
    std::optional<bool> chatSidebarCollapsed_;
    std::optional<bool> sessionFlag_;
    // The whole local state as last read while watched, with this process's changes since.
    std::optional<QJsonObject> localState_;
    quint64 localWrites_ = 0;
    quint64 rechecks_ = 0;
    int pendingStoreWrites_ = 0;

    QFileSystemWatcher *watcher_ = nullptr;
    QTimer *debounce_ = nullptr;
    QString fileSignature_;
};

} // namespace vesk

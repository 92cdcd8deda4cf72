#pragma once

#include "chat/data/chat_invite_link_model.h"
#include "chat/data/chat_join_request_model.h"
#include "chat_room_services.h"
#include "chat_room_state.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QObject>
#include <QPointer>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace vesk {

class CancelToken;
class ChatLoadFlight;
class ChatRoomAdministration;
class ChatRoomLiveEvents;
class ChatRoomSender;

// The room view of the chat page: one room at a time, switched inside it. Opening shows at
// once what is remembered (rooms opened before in this workspace) or cached, and refreshes
// silently; it catches up with newer pages, pages back 50 at a time, keeps the composer's
// draft locally at once and on the server 700 ms after the last keystroke, and marks the room
// read while it is on screen and the window has the focus. The live events, the sends and the
// administration operations live in their own classes (ChatRoomLiveEvents, ChatRoomSender,
// ChatRoomAdministration) over this one state.
//
// Every asynchronous step is tied to the room and the load generation it started with (and,
// for sends and drafts, the workspace): a room switch, a reset or a workspace change moves the
// generation on, and a late answer is dropped, never written into another room's lists.
class ChatRoomViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString roomId READ roomId NOTIFY stateChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY stateChanged)
    Q_PROPERTY(bool isLoadingOlder READ isLoadingOlder NOTIFY stateChanged)
    Q_PROPERTY(bool hasMoreOlder READ hasMoreOlder NOTIFY stateChanged)
    Q_PROPERTY(bool isUploading READ isUploading NOTIFY stateChanged)
    Q_PROPERTY(double uploadProgress READ uploadProgress NOTIFY stateChanged)
    Q_PROPERTY(bool isSocketConnected READ isSocketConnected NOTIFY stateChanged)
    Q_PROPERTY(QString error READ errorText NOTIFY stateChanged)

public:
    static constexpr std::chrono::milliseconds kDraftSaveDelay{700};
    static constexpr std::chrono::seconds kTypingLifetime{4};
    static constexpr std::chrono::milliseconds kTypingThrottle{2500};

    explicit ChatRoomViewModel(ChatRoomServices &services, QObject *parent = nullptr);
    ~ChatRoomViewModel() override;

    const ChatRoomState &state() const { return state_; }
    QString roomId() const { return state_.roomId; }
    bool isLoading() const { return state_.isLoading; }
    bool isLoadingOlder() const { return state_.isLoadingOlder; }
    bool hasMoreOlder() const { return state_.hasMoreOlder; }
    bool isUploading() const { return state_.isUploading; }
    double uploadProgress() const { return state_.uploadProgress; }
    bool isSocketConnected() const { return state_.isSocketConnected; }
    QString errorText() const { return state_.error.value_or(QString()); }

    // ---- Opening and loading ----
    // Completes when the room's load ends; the room shown already, loaded, shares its load.
    QCoro::Task<> openRoom(QString roomId);
    // At most one fetch at a time for the room shown; a second caller shares it.
    QCoro::Task<> loadMessages(bool silent, bool reuseRememberedExtras = false);
    QCoro::Task<> loadOlderMessages();
    // Server read mark, then the socket's; failures are swallowed.
    QCoro::Task<> markRead(qint64 seq);
    Q_INVOKABLE void setRoomVisible(bool visible);
    Q_INVOKABLE void setActive(bool focused);
    bool isRoomActive() const { return roomVisible_ && windowFocused_; }

    // ---- Drafts ----
    Q_INVOKABLE void saveDraft(const QString &roomId, const QString &text);
    QString draftsCacheKey() const;
    // The local draft, else the server's draft of the room shown, else "".
    Q_INVOKABLE QString draftFor(const QString &roomId) const;

    // ---- Composer and screen operations ----
    // A reply target is taken only where the user may post.
    void setReplyTo(const std::optional<ChatMessageModel> &message);
    void setForwardMessage(const std::optional<ChatMessageModel> &message);
    Q_INVOKABLE void setLoading(bool loading);
    // The own typing notice, at most one per 2.5 s.
    Q_INVOKABLE void notifyTyping();

    // ---- Sending (ChatRoomSender) ----
    // The part of the text that was not sent, or none.
    QCoro::Task<std::optional<QString>> sendText(QString text);
    QCoro::Task<bool> sendWithAttachments(QString firstFile, QStringList moreFiles, QString caption,
                                          QString sendType, QStringList temporaryFiles = {});
    QCoro::Task<bool> joinChannel();
    // The user stops the running attachment send: its message turns failed, no error shown.
    Q_INVOKABLE void cancelUpload();

    // ---- Administration (ChatRoomAdministration) ----
    // True once the server agreed; the message leaves the list only then.
    QCoro::Task<bool> deleteMessage(QString messageId);
    QCoro::Task<bool> reviewJoinRequest(QString requestId, bool approve);
    QCoro::Task<std::optional<ChatInviteLinkModel>> createInviteLink();
    QCoro::Task<bool> revokeInviteLink(QString linkId);
    QCoro::Task<bool> removeMember(QString memberId);
    QCoro::Task<bool> setMemberPosting(QString memberId, bool canPost);
    QCoro::Task<bool> updateMemberRole(QString memberId, QString role);
    QCoro::Task<bool> addMember(QString userId);
    QCoro::Task<> reloadMembers();
    QCoro::Task<QList<ChatJoinRequestModel>> fetchJoinRequests();
    QCoro::Task<QList<ChatInviteLinkModel>> fetchInviteLinks();

    // ---- Lifecycle ----
    // Back to no room; completes when the old socket is disposed. Without `remember` the rooms
    // remembered so far, their pending draft saves and the read mark are dropped as well.
    QCoro::Task<> reset(bool remember = true);
    void dispose();
    bool isDisposed() const { return disposed_; }

    // ---- What the live, send and administration classes share ----
    // Alive, the room shown is this one and no switch or reset came between.
    bool isCurrentLoad(const QString &roomId, quint64 generation) const;
    quint64 loadGeneration() const { return loadGeneration_; }
    void publish(const ChatRoomState::Changes &changes);
    void setState(ChatRoomState state);
    void rememberRoomState();
    // Keeps the shown state and writes the room's message cache when the event is for it.
    void persistMessages(const QString &roomId);
    // Changes one message of the shown or remembered state of the room (never another room's
    // lists), keeps each id once, remembers and caches the result.
    void updateMessage(const QString &roomId, const QString &messageId,
                       const std::function<ChatMessageModel(const ChatMessageModel &)> &transform);
    // Takes a message deleted on the server out of the shown or remembered state of its room
    // (replies to it then quote a deleted message), remembers and caches the result.
    void removeMessage(const QString &roomId, const QString &messageId);
    ChatRoomServices &services() { return services_; }
    ChatRoomSocketService *socket() const { return socket_.get(); }
    QString currentWorkspace() const;
    QString currentUserId() const;
    // The signed-in user as a sender of a local message; none when nobody is known.
    std::optional<ChatUserModel> localSender() const;
    QString previewText(const ChatMessageModel &message) const;
    QString translate(const char *key) const;
    // Starts an attachment send's token; a room switch, a reset or disposal cancels it.
    std::shared_ptr<CancelToken> startUpload();
    const std::shared_ptr<CancelToken> &uploadToken() const { return uploadToken_; }
    void clearUploadToken(const std::shared_ptr<CancelToken> &token);

Q_SIGNALS:
    void stateChanged();

private:
    QCoro::Task<> loadRoom(QString roomId, quint64 generation,
                           std::shared_ptr<ChatRoomSocketService> previous, bool hasCache,
                           bool refetchExtras);
    QCoro::Task<> fetchRoomData(QString roomId, quint64 generation, bool reuse, bool silent);
    QCoro::Task<> saveDraftToServer(QString key, QString roomId, QString text, QString workspace,
                                    QString userId);
    void onWorkspaceChanged(const QString &previous, const QString &current);
    void cancelSocketSubscriptions();
    void cancelTypingTimers();
    // A room switch, a reset or disposal: the running attachment send stops and is forgotten.
    void abandonUpload();
    QJsonObject loadDrafts() const;
    static QCoro::Task<> waitFor(std::shared_ptr<ChatLoadFlight> flight);

    ChatRoomServices &services_;
    ChatRoomState state_;
    std::unique_ptr<ChatRoomLiveEvents> live_;
    std::unique_ptr<ChatRoomSender> sender_;
    std::unique_ptr<ChatRoomAdministration> administration_;
    std::shared_ptr<ChatRoomSocketService> socket_;
    std::unique_ptr<QObject> typingThrottle_;
    std::map<QString, std::unique_ptr<QObject>> draftTimers_;
    std::map<QString, std::shared_ptr<ChatLoadFlight>> draftSaves_;
    std::shared_ptr<CancelToken> uploadToken_;
    quint64 loadGeneration_ = 0;
    std::shared_ptr<ChatLoadFlight> roomLoad_;
    std::shared_ptr<ChatLoadFlight> messagesLoad_;
    QHash<QString, ChatRoomState> roomStates_;
    // The read mark on its way for a load, and the newest seq to mark after it.
    struct ReadMark
    {
        QString roomId;
        quint64 generation = 0;
        std::optional<qint64> next;
    };
    std::optional<ReadMark> readMark_;
    bool roomVisible_ = false;
    bool windowFocused_ = true;
    QMetaObject::Connection workspaceConnection_;
    bool disposed_ = false;
};

extern const Provider<ChatRoomViewModel> chatRoomViewModelProvider;

} // namespace vesk

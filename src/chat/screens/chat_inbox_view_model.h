#pragma once

#include "chat/data/create_chat_room_request.h"
#include "chat_inbox_services.h"
#include "chat_inbox_state.h"
#include "chat_project_rooms.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QSet>
#include <QStringList>

#include <chrono>
#include <map>
#include <memory>
#include <optional>

namespace vesk {

class ChatInboxSocketService;
class ChatLoadFlight;

// The room list of the current workspace. It shows the cached list first (read off the GUI
// thread when it is not in memory), loads the list and the folders silently when it has
// something to show, and follows every change: a notice of the inbox socket re-reads that
// room (or the whole list), a reconnection, the window's focus and the application's return
// reload it (focus and return at most once per 30 s), and a workspace switch starts over. It
// keeps one room per project, the selection, and creates, leaves and fills rooms.
//
// Every load takes a turn of one generation: a load that a newer one or a workspace switch
// overtook drops its result. After dispose nothing is published.
class ChatInboxViewModel : public QObject
{
    Q_OBJECT

public:
    static constexpr qint64 kStaleAfterMicros = 30'000'000;
    // Notices about a room being left are ignored this long.
    static constexpr std::chrono::seconds kLeavingQuietTime{10};

    ChatInboxViewModel(ChatInboxServices &services, ChatInboxSocketService &socket,
                       QObject *parent = nullptr);
    ~ChatInboxViewModel() override;

    const ChatInboxState &state() const { return state_; }

    // Never fails. Without `force`, a list already shown for the workspace is kept; a load
    // for the same workspace that runs already is shared (its flags win).
    QCoro::Task<> loadRooms(bool force = false, bool refreshFolders = false, bool silent = false);
    void refreshIfStale();
    QList<ChatRoomModel> dedupeRooms(const QList<ChatRoomModel> &rooms,
                                     QList<ChatDroppedRoom> *dropped = nullptr) const;

    void selectRoom(const ChatRoomModel &room);
    void selectRoomId(const QString &roomId);
    void clearSelectedRoom();

    // A room of the project when the list has one already; none on failure (the state's
    // error says why).
    QCoro::Task<std::optional<ChatRoomModel>> createRoom(CreateChatRoomRequest request);
    // Deletes the room (forAll) or leaves it; never fails. True once the server agreed; false
    // when it refused (the state's error says why) or the room is being left already.
    QCoro::Task<bool> leaveRoom(QString roomId, bool forAll);
    // Adds the users who are not active members yet, one after the other; the first failure
    // reaches the caller.
    QCoro::Task<> addMembers(QString roomId, QStringList userIds);

    // The room's row after a message the room view saw: never replaced by an older message;
    // a delivered status raises the peer's read position; a room the list lacks reloads the
    // list instead of inventing a row.
    void applyLastMessage(qint64 seq, const QString &preview, const QString &roomId,
                          const std::optional<ChatUserModel> &sender, const QDateTime &time,
                          std::optional<ChatMessageStatusModel> status = {},
                          bool incrementUnread = false);
    // Raises the row's peer read position; a lower one changes and writes nothing.
    void applyPeerReadSeq(qint64 seq, const QString &roomId);
    // The project's room, found in the list or created, selected and opened; one search per
    // project at a time (later callers share it). None when creation failed.
    QCoro::Task<std::optional<ChatRoomModel>> ensureProjectRoom(QString projectId,
                                                                QString projectName = {});

    // The user signed out: the socket closes, loads under way are dropped and the state is
    // emptied; the next user's first workspace opens the socket again.
    void endSession();
    void dispose();
    bool isDisposed() const { return disposed_; }

Q_SIGNALS:
    void stateChanged();

private:
    std::optional<QString> inboxWorkspace() const;
    // Shows the cached list and folders of the workspace, then loads them.
    QCoro::Task<> openFromCache(std::optional<QString> workspace);
    void onWorkspaceChanged(const QString &previous, const QString &current);
    void onSocketConnection(bool connected);
    QCoro::Task<> onRoomEvent(QString roomId);
    QCoro::Task<> refreshRoomRow(QString roomId);
    QCoro::Task<> performLoad(std::optional<QString> workspace, bool refreshFolders, bool silent);
    void deleteDuplicates(const QList<ChatDroppedRoom> &dropped);
    QCoro::Task<> deleteDuplicate(QString roomId);
    ChatProjectRooms projectRooms() const;
    QCoro::Task<std::optional<ChatRoomModel>> findOrCreateProjectRoom(QString projectId,
                                                                      QString projectName);
    std::optional<ChatRoomModel> projectRoomOf(const QString &projectId, const QString &name,
                                               bool titleFallback) const;
    void saveShownRooms(const QList<ChatRoomModel> &rooms);
    QString failureText(std::exception_ptr error, const char *fallbackKey) const;
    void setState(ChatInboxState state);
    void update(const ChatInboxState::Changes &changes) { setState(state_.copyWith(changes)); }

    ChatInboxServices &services_;
    ChatInboxSocketService &socket_;
    ChatInboxState state_;
    quint64 generation_ = 0;
    std::shared_ptr<ChatLoadFlight> flight_;
    std::optional<QString> flightWorkspace_;
    std::optional<QString> foldersLoadedFor_;
    std::optional<qint64> lastRefreshAt_;
    QSet<QString> leaving_;
    // Rooms whose row is being read after a notice, and those that had another notice meanwhile.
    QSet<QString> roomReads_;
    QSet<QString> roomReadsAgain_;
    // The whole-list reads such notices started, and the newest whose answer was applied.
    quint64 listReadsAsked_ = 0;
    quint64 listReadApplied_ = 0;
    // Duplicates whose deletion is under way, so that a load meanwhile does not send another.
    QSet<QString> deleting_;
    std::map<QString, std::unique_ptr<QObject>> leavingTimers_;
    struct ProjectRoomSearch;
    std::map<QString, std::shared_ptr<ProjectRoomSearch>> projectSearches_;
    QList<QMetaObject::Connection> connections_;
    bool sessionEnded_ = false;
    bool disposed_ = false;
};

extern const Provider<ChatInboxViewModel> chatInboxViewModelProvider;

} // namespace vesk

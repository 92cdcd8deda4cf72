#pragma once

#include "chat/data/chat_invite_link_model.h"
#include "chat/data/chat_join_request_model.h"
#include "chat/data/chat_member_model.h"
#include "chat/data/chat_room_model.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace vesk {

class ChatInboxViewModel;
class ChatMessagesRepository;
class ChatShellLink;
class TranslationService;

struct ChatRoomInfoPanelServices
{
    ChatMessagesRepository &messages;
    ChatInboxViewModel &inbox;
    ChatShellLink &shell;
    const TranslationService &translations;
    // The product's public web address, from which invite links are built.
    QString webAppBaseUrl{};
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTimeUtc(); };
};

// An invite link that still lets people in: not revoked, not expired, not used up.
bool chatInviteLinkIsActive(const ChatInviteLinkModel &link, const QDateTime &now);
// The public address of an invite link of the room.
QString chatInviteLinkAddress(const QString &webAppBaseUrl, const QString &roomId,
                              const QString &token);

// The room details: members, invite links and join requests of the room it was opened for,
// loaded and changed for that room alone (never for whichever room the room view has open),
// what the user may see and do there by their role, and the leave or delete of the room.
// Results that arrive after close() are dropped.
class ChatRoomInfoPanelState : public QObject
{
    Q_OBJECT

public:
    enum class Tab
    {
        members,
        links,
        requests
    };
    enum class HeaderAction
    {
        none,
        leave,
        deleteRoom
    };

    ChatRoomInfoPanelState(ChatRoomInfoPanelServices services, ChatRoomModel room,
                           QObject *parent = nullptr);

    const ChatRoomModel &room() const { return room_; }
    // Loads the members and, for groups and channels, the links then the requests.
    QCoro::Task<> open();
    void close() { closed_ = true; }

    bool isGroupLike() const;
    bool isOwner() const;
    bool isAdmin() const;
    QList<Tab> visibleTabs() const;
    HeaderAction headerAction() const;
    // The subtitle's key and argument.
    QString subtitleKey() const;
    bool showsMemberMenu(const ChatMemberModel &member) const;
    QStringList addableExcludedIds() const;

    Tab selectedTab() const { return selectedTab_; }
    void selectTab(Tab tab);
    const QString &memberQuery() const { return memberQuery_; }
    void setMemberQuery(const QString &query);
    bool addMemberOpen() const { return addMemberOpen_; }
    void setAddMemberOpen(bool open);

    const QList<ChatMemberModel> &members() const { return members_; }
    QList<ChatMemberModel> filteredMembers() const;
    const QList<ChatInviteLinkModel> &inviteLinks() const { return inviteLinks_; }
    QList<ChatInviteLinkModel> activeLinks() const;
    QString linkAddress(const ChatInviteLinkModel &link) const;
    const QList<ChatJoinRequestModel> &joinRequests() const { return joinRequests_; }
    QList<ChatJoinRequestModel> pendingRequests() const;
    bool linksLoading() const { return linksLoading_; }
    bool requestsLoading() const { return requestsLoading_; }

    QCoro::Task<> reviewRequest(QString requestId, bool approve);
    QCoro::Task<> createLink();
    QCoro::Task<> revokeLink(QString linkId);
    QCoro::Task<> addMember(QString userId);
    QCoro::Task<> toggleRole(ChatMemberModel member);
    QCoro::Task<> togglePosting(ChatMemberModel member);
    // After the confirmation.
    QCoro::Task<> removeMember(ChatMemberModel member);
    // After the confirmation: the owner deletes the room for everyone, others leave it. True
    // once the server agreed.
    QCoro::Task<bool> leaveOrDelete();

    enum class ToastKind
    {
        success,
        info,
        error
    };

Q_SIGNALS:
    void changed();
    void toastRequested(const QString &text, vesk::ChatRoomInfoPanelState::ToastKind kind);

private:
    std::optional<ChatMemberModel> ownMember() const;
    void toast(const char *key, ToastKind kind);
    void replaceMember(const ChatMemberModel &member);
    QCoro::Task<> reloadMembers();

    ChatRoomInfoPanelServices services_;
    ChatRoomModel room_;
    Tab selectedTab_ = Tab::members;
    QString memberQuery_;
    bool addMemberOpen_ = false;
    bool linksLoading_ = false;
    bool requestsLoading_ = false;
    QList<ChatMemberModel> members_;
    QList<ChatInviteLinkModel> inviteLinks_;
    QList<ChatJoinRequestModel> joinRequests_;
    bool closed_ = false;
};

} // namespace vesk

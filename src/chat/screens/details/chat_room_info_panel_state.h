#pragma once

#include "chat/data/chat_invite_link_model.h"
#include "chat/data/chat_join_request_model.h"
#include "chat/data/chat_member_model.h"
#include "chat/data/chat_room_model.h"
#include "workspaces/data/workspace_member.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <optional>

namespace vesk {

class ChatInboxViewModel;
class ChatMessagesRepository;
class ChatRoomViewModel;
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
    // The workspace's members, among whom the add-member picker chooses.
    std::function<QCoro::Task<QList<WorkspaceMember>>(QString workspaceId)> loadColleagues{};
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTimeUtc(); };
    // The open room: while it is the panel's room, the member changes its socket brings (added,
    // changed, removed) reach the member list as they come.
    ChatRoomViewModel *room = nullptr;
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
//
// Made without services (in QML) it only shows the lists given by setPreview.
class ChatRoomInfoPanelState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString roomId READ roomId NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    Q_PROPERTY(QString avatarUrl READ avatarUrl NOTIFY changed)
    // "none", "leave" or "delete".
    Q_PROPERTY(QString headerActionName READ headerActionName NOTIFY changed)
    Q_PROPERTY(QString headerActionLabelKey READ headerActionLabelKey NOTIFY changed)
    Q_PROPERTY(bool admin READ isAdmin NOTIFY changed)
    Q_PROPERTY(bool groupLike READ isGroupLike NOTIFY changed)
    // "members", "links", "requests", in order.
    Q_PROPERTY(QVariantList tabs READ tabList NOTIFY changed)
    Q_PROPERTY(QString tab READ tabName WRITE setTabName NOTIFY changed)
    Q_PROPERTY(QString query READ memberQuery WRITE setMemberQuery NOTIFY changed)
    Q_PROPERTY(bool addOpen READ addMemberOpen WRITE setAddMemberOpen NOTIFY changed)
    Q_PROPERTY(QString addQuery READ addMemberText WRITE setAddMemberText NOTIFY changed)
    Q_PROPERTY(bool loadingColleagues READ colleaguesLoading NOTIFY changed)
    Q_PROPERTY(bool adding READ isAdding NOTIFY changed)
    Q_PROPERTY(QVariantList candidateRows READ candidateRows NOTIFY changed)
    Q_PROPERTY(bool loadingLinks READ linksLoading NOTIFY changed)
    Q_PROPERTY(bool loadingRequests READ requestsLoading NOTIFY changed)
    Q_PROPERTY(int memberCount READ memberCount NOTIFY changed)
    Q_PROPERTY(int requestCount READ requestCount NOTIFY changed)
    Q_PROPERTY(QVariantList memberRows READ memberRows NOTIFY changed)
    Q_PROPERTY(QVariantList linkRows READ linkRows NOTIFY changed)
    Q_PROPERTY(QVariantList requestRows READ requestRows NOTIFY changed)
    Q_PROPERTY(QStringList excludedUserIds READ addableExcludedIds NOTIFY changed)

public:
    explicit ChatRoomInfoPanelState(QObject *parent = nullptr);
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
    QString roomId() const { return room_.id; }
    QString title() const;
    QString subtitle() const;
    QString avatarUrl() const;
    QString headerActionName() const;
    QString headerActionLabelKey() const;
    QStringList tabNames() const;
    QVariantList tabList() const;
    QString tabName() const;
    void setTabName(const QString &name);
    int memberCount() const { return int(members_.size()); }
    int requestCount() const { return int(joinRequests_.size()); }
    QVariantList memberRows() const;
    QVariantList linkRows() const;
    QVariantList requestRows() const;
    QVariantList candidateRows() const;

    // Previews: the room, members, links and requests in their wire form, and the user.
    Q_INVOKABLE void setPreview(const QVariantMap &room, const QVariantList &members,
                                const QVariantList &links, const QVariantList &requests,
                                const QString &currentUserId);
    Q_INVOKABLE void start() { open(); }
    Q_INVOKABLE void approve(const QString &requestId) { reviewRequest(requestId, true); }
    Q_INVOKABLE void reject(const QString &requestId) { reviewRequest(requestId, false); }
    Q_INVOKABLE void addLink() { createLink(); }
    Q_INVOKABLE void revoke(const QString &linkId) { revokeLink(linkId); }
    Q_INVOKABLE void copyLink(const QString &linkId);
    Q_INVOKABLE void addUser(const QString &userId) { addMember(userId); }
    Q_INVOKABLE void toggleMemberRole(const QString &memberId);
    Q_INVOKABLE void toggleMemberPosting(const QString &memberId);
    Q_INVOKABLE void removeMemberById(const QString &memberId);
    // After the confirmation; `left` follows once the server agreed.
    Q_INVOKABLE void leaveOrDeleteRoom();
    Q_INVOKABLE void closePanel() { close(); }
    // The state goes once its dialog has gone (its views read the state until then), or at
    // once when no dialog opened; a leave it started is answered first, so that a refusal is
    // still told.
    Q_INVOKABLE void keepWith(QObject *dialog);
    void release();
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
    // Opening the picker loads the workspace's members once; closing it empties its text.
    void setAddMemberOpen(bool open);
    const QString &addMemberText() const { return addMemberText_; }
    void setAddMemberText(const QString &text);
    bool colleaguesLoading() const { return colleaguesLoading_; }
    bool isAdding() const { return adding_; }
    // The workspace's members the picker offers for the text: neither in the room nor the
    // signed-in user.
    QList<WorkspaceMember> addCandidates() const;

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

    enum ToastKind
    {
        Success,
        Info,
        Error
    };
    Q_ENUM(ToastKind)

Q_SIGNALS:
    void changed();
    void toastRequested(const QString &text, int kind);
    void left();
    // The server refused the leave or delete: the mapped message.
    void leaveFailed(const QString &text);

private:
    void followRoomMembers();
    std::optional<ChatMemberModel> ownMember() const;
    void toast(const char *key, ToastKind kind);
    void replaceMember(const ChatMemberModel &member);
    QCoro::Task<> reloadMembers();
    QCoro::Task<> loadColleagues();

    std::optional<ChatMemberModel> memberById(const QString &memberId) const;
    const TranslationService *translations() const;

    std::optional<ChatRoomInfoPanelServices> services_;
    QString previewUserId_;
    ChatRoomModel room_;
    Tab selectedTab_ = Tab::members;
    QString memberQuery_;
    bool addMemberOpen_ = false;
    QString addMemberText_;
    QList<WorkspaceMember> colleagues_;
    bool colleaguesLoaded_ = false;
    bool colleaguesLoading_ = false;
    // One addition at a time, so that a second click cannot add the person twice.
    bool adding_ = false;
    bool linksLoading_ = false;
    bool requestsLoading_ = false;
    QList<ChatMemberModel> members_;
    // The open room's member list as last seen, to tell what a change of it added or removed.
    QList<ChatMemberModel> roomMembersSeen_;
    QList<ChatInviteLinkModel> inviteLinks_;
    QList<ChatJoinRequestModel> joinRequests_;
    bool closed_ = false;
    bool leaving_ = false;
    bool released_ = false;
};

} // namespace vesk

#pragma once

#include "chat/data/chat_room_model.h"
#include "chat_room_row.h"
#include "chat_sidebar_list.h"
#include "core/providers/provider_container.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace vesk {

class ChatInboxViewModel;
class ChatSelectedRoom;
class ChatShellLink;
class SecureStorageService;
class TranslationService;

// The selected filter chip; it outlives the sidebar.
class ChatFilterCategoryHolder : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    ChatFilterCategory category() const { return category_; }
    void setCategory(ChatFilterCategory category)
    {
        if (category == category_)
            return;
        category_ = category;
        Q_EMIT categoryChanged();
    }

Q_SIGNALS:
    void categoryChanged();

private:
    ChatFilterCategory category_ = ChatFilterCategory::all;
};

extern const Provider<ChatFilterCategoryHolder> chatFilterCategoryProvider;

// What the sidebar uses around it. Empty hooks do nothing.
struct ChatSidebarServices
{
    ChatInboxViewModel &inbox;
    ChatShellLink &shell;
    SecureStorageService &storage;
    const TranslationService &translations;
    ChatSelectedRoom &selectedRoom;
    ChatFilterCategoryHolder &category;
    // The members of a workspace, for the people search.
    std::function<QCoro::Task<QList<WorkspaceMember>>(QString workspaceId)> loadMembers{};
    // The open room's view goes back to no room.
    std::function<void()> resetRoom{};
    // What the room view has open, for the rows.
    std::function<ChatRowOpenRoom()> openRoom{};
};

// The sidebar's state: collapse, person focus, search and the people it searches, the room
// list it shows, and what a tap, the room menu and its confirmations do. The views only draw
// it. Late answers (a created room, loaded members) are dropped once the sidebar is gone.
class ChatSidebarState : public QObject
{
    Q_OBJECT

public:
    explicit ChatSidebarState(ChatSidebarServices services, QObject *parent = nullptr);
    ~ChatSidebarState() override;

    // The entries of the room panel and, during a person focus, of the people rail.
    const ChatSidebarServices &services() const { return services_; }
    const QList<ChatRoomModel> &entries() const { return entries_; }
    const QList<ChatRoomModel> &people() const { return people_; }

    bool isCollapsed() const { return collapse_.isCollapsed; }
    const ChatSidebarCollapse &collapse() const { return collapse_; }
    const std::optional<QString> &focusedPeerId() const { return focusedPeerId_; }
    const QString &searchQuery() const { return searchQuery_; }
    ChatFilterCategory category() const;
    void setCategory(ChatFilterCategory category);

    // The window's width and whether the main navigation is expanded.
    void applyWindowWidth(int windowWidth, bool navigationExpanded);
    void toggleCollapsed();
    void setSearchText(const QString &text);
    void clearSearch();
    // A room being opened: a person's room puts that person in focus, any other ends a focus.
    void openRoom(const ChatRoomModel &room);
    void leavePersonFocus();

    // The entry's name in rows, tooltips and confirmations; `forRow` applies the focus title.
    QString entryTitle(const ChatRoomModel &entry, bool forRow) const;
    std::optional<ChatShellProject> projectOf(const ChatRoomModel &entry) const;
    std::optional<ChatRoomModel> entry(const QString &id) const;

    QCoro::Task<> tapRow(ChatRoomModel entry);
    QCoro::Task<> tapTile(ChatRoomModel entry);

    // The re-open guard of the room menu.
    bool mayOpenMenu(qint64 nowMs) { return menuGuard_.tryOpen(nowMs); }
    // After a confirmed delete or leave: the success text only once the server agreed; a
    // refusal shows the mapped error and leaves the open room alone.
    QCoro::Task<> removeRoom(ChatRoomModel entry);

    // Rebuilds the lists from the inbox, the shell and the search.
    void rebuild();
    // The sidebar has gone: late answers change nothing.
    void dispose();

Q_SIGNALS:
    void changed();
    void roomSelected(const vesk::ChatRoomModel &room);
    void toastRequested(const QString &text, bool isError);

private:
    void loadMembersIfNeeded();
    QCoro::Task<> loadMembers(QString workspaceId);
    void selectProjectOf(const ChatRoomModel &entry);
    QCoro::Task<> openProjectRoom(ChatRoomModel entry);
    bool inboxHolds(const QString &roomId) const;

    ChatSidebarServices services_;
    ChatSidebarCollapse collapse_;
    std::optional<QString> focusedPeerId_;
    std::optional<QString> focusWorkspaceId_;
    bool collapsedBeforeFocus_ = false;
    QString searchQuery_;
    QList<WorkspaceMember> workspaceMembers_;
    std::optional<QString> membersWorkspaceId_;
    bool membersLoading_ = false;
    ChatMenuOpenGuard menuGuard_;
    QList<ChatRoomModel> entries_;
    QList<ChatRoomModel> people_;
    bool disposed_ = false;
    QList<QMetaObject::Connection> connections_;
};

} // namespace vesk

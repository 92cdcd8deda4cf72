#pragma once

#include "projects/project_model.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace vesk {

class ChatInboxViewModel;
class ShellGuards;
class ShellViewModel;

// What the page header shows for a location in a window of a width: which controls stand in
// its three slots, the open project with its progress and its tools, and what the back button,
// the tools switch and the project switcher do. One per window; the header sets the location,
// the width's form, the history and the connectivity.
class ModuleHeaderModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("One per window, made by its start")
    Q_PROPERTY(QString location READ location WRITE setLocation NOTIFY changed)
    Q_PROPERTY(bool compact READ compact WRITE setCompact NOTIFY changed)
    Q_PROPERTY(bool canGoBack READ canGoBack WRITE setCanGoBack NOTIFY changed)
    Q_PROPERTY(bool offline READ offline WRITE setOffline NOTIFY changed)
    // The project of the AI conversation on screen ("" or "global": none).
    Q_PROPERTY(QString conversationProjectId READ conversationProjectId WRITE
                   setConversationProjectId NOTIFY changed)
    // The AI conversation on screen: its id ("" while none is open) and the name and colour of
    // its project, which a project the list does not hold is shown with.
    Q_PROPERTY(QString conversationId READ conversationId WRITE setConversationId NOTIFY changed)
    Q_PROPERTY(QString conversationProjectName READ conversationProjectName WRITE
                   setConversationProjectName NOTIFY changed)
    Q_PROPERTY(QString conversationProjectColor READ conversationProjectColor WRITE
                   setConversationProjectColor NOTIFY changed)
    Q_PROPERTY(bool conversationOpen READ conversationOpen NOTIFY changed)
    Q_PROPERTY(bool isConversation READ isConversation NOTIFY changed)
    Q_PROPERTY(bool globalConversation READ globalConversation NOTIFY changed)
    Q_PROPERTY(bool projectsList READ projectsList NOTIFY changed)
    Q_PROPERTY(bool compactLayout READ compactLayout NOTIFY changed)
    Q_PROPERTY(bool showConversationRow READ showConversationRow NOTIFY changed)
    Q_PROPERTY(bool showCompactTools READ showCompactTools NOTIFY changed)
    Q_PROPERTY(bool showCompactMenu READ showCompactMenu NOTIFY changed)
    Q_PROPERTY(double rowsHeight READ rowsHeight NOTIFY changed)
    Q_PROPERTY(double bottomPadding READ bottomPadding NOTIFY changed)
    Q_PROPERTY(double headerHeight READ headerHeight NOTIFY changed)
    Q_PROPERTY(bool faded READ faded NOTIFY changed)
    Q_PROPERTY(bool showBack READ showBack NOTIFY changed)
    Q_PROPERTY(bool hasProject READ hasProject NOTIFY changed)
    Q_PROPERTY(QString projectId READ projectId NOTIFY changed)
    Q_PROPERTY(QString projectName READ projectName NOTIFY changed)
    Q_PROPERTY(QString projectIcon READ projectIcon NOTIFY changed)
    // Invalid: the theme's text colour.
    Q_PROPERTY(QColor projectColor READ projectColor NOTIFY changed)
    Q_PROPERTY(double projectProgress READ projectProgress NOTIFY changed)
    Q_PROPERTY(int projectPercent READ projectPercent NOTIFY changed)
    Q_PROPERTY(QString currentTool READ currentTool NOTIFY changed)
    Q_PROPERTY(bool showToolsSwitch READ showToolsSwitch NOTIFY changed)
    Q_PROPERTY(bool showTaskTabs READ showTaskTabs NOTIFY changed)
    Q_PROPERTY(bool showTaskTitle READ showTaskTitle NOTIFY changed)
    Q_PROPERTY(bool showChatPill READ showChatPill NOTIFY changed)
    // The chat inbox's rooms with unread messages, for the chat pill.
    Q_PROPERTY(int chatUnreadRooms READ chatUnreadRooms NOTIFY changed)
    Q_PROPERTY(QString titleKey READ titleKey NOTIFY changed)
    Q_PROPERTY(bool showUpgrade READ showUpgrade NOTIFY changed)
    Q_PROPERTY(bool showAssistant READ showAssistant NOTIFY changed)
    Q_PROPERTY(bool showOfflineRefresh READ showOfflineRefresh NOTIFY changed)
    Q_PROPERTY(bool plain READ plain NOTIFY changed)
    Q_PROPERTY(double titleLimit READ titleLimit NOTIFY changed)
    Q_PROPERTY(QString roleLabel READ roleLabel NOTIFY changed)
    Q_PROPERTY(int memberCount READ memberCount NOTIFY changed)
    Q_PROPERTY(QString chipCaption READ chipCaption NOTIFY changed)
    Q_PROPERTY(bool sharesShellMembers READ sharesShellMembers NOTIFY changed)
    Q_PROPERTY(QString userName READ userName NOTIFY changed)
    Q_PROPERTY(QString userAvatar READ userAvatar NOTIFY changed)
    Q_PROPERTY(QString switcherQuery READ switcherQuery WRITE setSwitcherQuery NOTIFY changed)
    // {id, name, icon, color, pinned} of each row of the project switcher.
    Q_PROPERTY(QVariantList switcherRows READ switcherRows NOTIFY changed)

public:
    struct Hooks
    {
        std::function<void(const QString &location)> navigate;
        std::function<void()> goBack;
    };

    ModuleHeaderModel(ShellViewModel &shell, ShellGuards &guards, Hooks hooks,
                      QObject *parent = nullptr);

    QString location() const { return location_; }
    void setLocation(const QString &location);
    bool compact() const { return compact_; }
    void setCompact(bool compact);
    bool canGoBack() const { return canGoBack_; }
    void setCanGoBack(bool canGoBack);
    bool offline() const { return offline_; }
    void setOffline(bool offline);
    QString conversationProjectId() const { return conversationProjectId_; }
    void setConversationProjectId(const QString &projectId);
    QString conversationId() const { return conversationId_; }
    void setConversationId(const QString &conversationId);
    QString conversationProjectName() const { return conversationProjectName_; }
    void setConversationProjectName(const QString &name);
    QString conversationProjectColor() const { return conversationProjectColor_; }
    void setConversationProjectColor(const QString &color);

    bool conversationOpen() const { return !conversationId_.trimmed().isEmpty(); }
    // An AI conversation's page, of the workspace or of a project.
    bool isConversation() const;
    // A conversation of the workspace-wide space: no project to show, on the global route or
    // while the conversation is not known yet or is the global space's.
    bool globalConversation() const;
    bool projectsList() const;
    // The narrow window's taller header: for a project, a conversation or the projects list.
    bool compactLayout() const;
    // The narrow project conversation's second row: its title, actions and new-chat button.
    bool showConversationRow() const;
    // The narrow header's row of the project's tools, in their large size.
    bool showCompactTools() const { return compactLayout() && hasProject(); }
    // The app button of the narrow header; a conversation's and a project's header have none.
    bool showCompactMenu() const;
    // The height of the header's rows, without its padding: 116 for a narrow project
    // conversation, 76 for another narrow project page, 72 for the narrow projects list, else
    // one row of 32.
    double rowsHeight() const;
    double bottomPadding() const;
    static constexpr double kTopPadding = 12;
    double headerHeight() const { return kTopPadding + rowsHeight() + bottomPadding(); }
    // The fade under the rows; a narrow conversation always has it.
    bool faded() const;

    // The pages that are a module's own start: no back button there.
    static bool isTopLevel(const QString &location);
    // The project a location shows: the selected one (never on the task feed), else that of the
    // AI conversation on screen, else the one the location names; one the list does not hold
    // stands in with the projects' title. On a chat location without any of these, the
    // selected room's project when the list holds it.
    std::optional<ProjectModel> project() const;
    // The name a stand-in project shows, as a key.
    static constexpr auto kStandInName = "projects.title";

    bool showBack() const;
    bool hasProject() const { return project().has_value(); }
    QString projectId() const;
    QString projectName() const;
    QString projectIcon() const;
    QColor projectColor() const;
    double projectProgress() const;
    int projectPercent() const;
    // A project's share (0..1, as the server sends it) as a whole percent; beyond an int's
    // range it is held at the range's ends.
    static int percentOf(double share);
    QString currentTool() const;
    bool showToolsSwitch() const { return hasProject() && !compact_; }
    // The task feed's tabs in the middle of the wide header on "/tasks"; the narrow window's
    // task page shows them itself.
    bool showTaskTabs() const;
    // The tasks module's title with its count, in place of the plain title on "/tasks".
    bool showTaskTitle() const;
    bool showChatPill() const;
    int chatUnreadRooms() const;
    // The window's chat inbox, once the window has one; the pill's count follows it.
    void setChatInbox(ChatInboxViewModel *inbox);
    QString titleKey() const;
    bool showUpgrade() const;
    bool showAssistant() const { return !compact_ && !offline_; }
    bool showOfflineRefresh() const { return compact_ && offline_; }
    bool plain() const;
    double titleLimit() const { return compact_ ? 80 : 192; }
    QString roleLabel() const;
    int memberCount() const;
    // The chip's caption: the user's own row among the selected project's members gives its
    // job title, else its role caption; else the project's own caption (a stand-in project's
    // "workspace.manager", as a key).
    QString chipCaption() const;
    // The shown project is the shell's selected one, whose members the shell holds: its share
    // panel works on them through the shell's member operations.
    bool sharesShellMembers() const;
    QString userName() const;
    QString userAvatar() const;

    // Back through the history when it can, else out of the project to the projects list.
    Q_INVOKABLE void back();
    // The tools switch: another tool of the open project; the calendar is not there yet.
    Q_INVOKABLE void selectTool(const QString &tool);
    // The project switcher: the chosen project, in the tool shown now.
    Q_INVOKABLE void selectProject(const QString &projectId);
    Q_INVOKABLE void togglePin(const QString &projectId);
    // The new-chat button: the project's AI start page; in the wide header of a workspace-wide
    // conversation, once the workspace lets the user chat, out of any project to "/ai"; in the
    // narrow one straight to "/ai".
    Q_INVOKABLE void newChat();
    // Before the open conversation is deleted: to its project's AI start page, else to "/ai".
    Q_INVOKABLE void leaveConversation();

    // The project switcher's rows: the workspace's active projects but the current one, those
    // whose name holds the trimmed query (case-insensitively), pinned ones first.
    static QList<ProjectModel> switcherProjects(const QList<ProjectModel> &projects,
                                                const QString &currentId, const QString &query);
    QString switcherQuery() const { return switcherQuery_; }
    void setSwitcherQuery(const QString &query);
    QVariantList switcherRows() const;

    // Where a header panel of preferred width lies under its button in an overlay that wide: at
    // most 24 narrower than the overlay, aligned with the button's nearer half and kept 12 from
    // both edges, 8 below the button.
    Q_INVOKABLE static QRectF placeAnchoredPanel(double overlayWidth, const QRectF &button,
                                                 double preferredWidth);
    // Where across the placed panel (0 its left edge, 1 its right) the point above the
    // button's centre lies: the panel grows out of it.
    Q_INVOKABLE static double anchoredPanelOrigin(const QRectF &panel, const QRectF &button);

Q_SIGNALS:
    void changed();

private:
    // A project made up for a location whose project the shell does not hold.
    bool isStandIn(const ProjectModel &project) const;
    // On a chat location, the selected room's project, when the shell holds it.
    std::optional<ProjectModel> chatRoomProject() const;

    ShellViewModel &shell_;
    ShellGuards &guards_;
    Hooks hooks_;
    QString location_;
    bool compact_ = false;
    bool canGoBack_ = false;
    bool offline_ = false;
    QString conversationProjectId_;
    QString conversationId_;
    QString conversationProjectName_;
    QString conversationProjectColor_;
    QString switcherQuery_;
    QPointer<ChatInboxViewModel> chatInbox_;
    QMetaObject::Connection chatConnection_;
};

} // namespace vesk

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
    Q_PROPERTY(bool showMembersBar READ showMembersBar NOTIFY changed)
    Q_PROPERTY(QVariantList memberAvatars READ memberAvatars NOTIFY changed)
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
    // The members strip beside the chip: only for the shell's selected project, whose members
    // the shell holds.
    bool showMembersBar() const;
    // The selected project's members for the strip: [{name, imageUrl}] (names isolated).
    QVariantList memberAvatars() const;
    QString userName() const;
    QString userAvatar() const;

    // Back through the history when it can, else out of the project to the projects list.
    Q_INVOKABLE void back();
    // The tools switch: another tool of the open project; the calendar is not there yet.
    Q_INVOKABLE void selectTool(const QString &tool);
    // The project switcher: the chosen project, in the tool shown now.
    Q_INVOKABLE void selectProject(const QString &projectId);
    Q_INVOKABLE void togglePin(const QString &projectId);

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
    QString switcherQuery_;
    QPointer<ChatInboxViewModel> chatInbox_;
    QMetaObject::Connection chatConnection_;
};

} // namespace vesk

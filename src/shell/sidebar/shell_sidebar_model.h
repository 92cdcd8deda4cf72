#pragma once

#include "core/navigation/sidebar_module_item.h"
#include "sidebar_entry.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace vesk {

class ChatInboxViewModel;
class MailCountsProvider;
class ShellGuards;
class ShellViewModel;
class TaskBadgeCount;
struct ChatInboxState;

// The sidebar of the wide layout: which module the location belongs to, the entries of its
// three sections (Home and Projects, the module tools, the pinned projects) with their states
// and badges, and what a tap on each does. One per window; the view sets the location.
class ShellSidebarModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("One per window, made by its start")
    Q_PROPERTY(QString location READ location WRITE setLocation NOTIFY changed)
    Q_PROPERTY(QString currentModuleId READ currentModuleId NOTIFY changed)
    Q_PROPERTY(bool expanded READ expanded NOTIFY changed)
    Q_PROPERTY(bool pinnedOpen READ pinnedOpen NOTIFY changed)
    Q_PROPERTY(QVariantList mainEntries READ mainEntries NOTIFY changed)
    Q_PROPERTY(QVariantList toolEntries READ toolEntries NOTIFY changed)
    Q_PROPERTY(QVariantList pinnedEntries READ pinnedEntries NOTIFY changed)

public:
    struct Dependencies
    {
        ShellViewModel &shell;
        ShellGuards &guards;
        // The last known module counts under a badge key ("<user>:<workspace>").
        std::function<QMap<QString, int>(const QString &badgeKey)> cachedBadges{};
        // Whether the mail module found a workspace's mail plan inactive.
        std::function<bool(const QString &workspaceId)> isMailPlanInactive{};
        std::function<void(const QString &location)> navigate;
    };

    // The live counts that win over the cached ones while they are known for the current
    // workspace. Any may be missing (a window that never loads that module).
    struct LiveSources
    {
        QPointer<ChatInboxViewModel> chatInbox;
        QPointer<TaskBadgeCount> ownTasks;
        QPointer<MailCountsProvider> mailCounts;
        // Stores a module's count under a badge key for the next start; none: nothing is kept.
        std::function<void(const QString &badgeKey, const QString &moduleId, int count)>
            storeBadge{};
    };

    explicit ShellSidebarModel(Dependencies dependencies, QObject *parent = nullptr);
    ~ShellSidebarModel() override;

    void setLiveSources(LiveSources sources);
    // The unread messages of an inbox loaded for `workspaceId` without error and not loading;
    // none otherwise (its rooms may be another workspace's, or not all there yet).
    static std::optional<int> chatUnreadSum(const ChatInboxState &inbox,
                                            const QString &workspaceId);

    // The module of a location: "home" for "/", "projects" for the list, a project's module
    // by its segment, else the module whose route the path is or lies under; empty for none.
    static QString resolveModuleId(const QString &location,
                                   const QList<SidebarModuleItem> &modules);

    QString location() const { return location_; }
    void setLocation(const QString &location);
    QString currentModuleId() const;
    bool expanded() const;
    bool pinnedOpen() const;
    bool mailAvailable() const;
    // "<user id>:<workspace id>"; empty when either is unknown.
    QString badgeKey() const;
    QMap<QString, int> badges() const;

    QList<SidebarEntry> mainList() const;
    QList<SidebarEntry> toolList() const;
    QList<SidebarEntry> pinnedList() const;
    QVariantList mainEntries() const { return asVariants(mainList()); }
    QVariantList toolEntries() const { return asVariants(toolList()); }
    QVariantList pinnedEntries() const { return asVariants(pinnedList()); }

    // What a tap on the entry with this id does.
    Q_INVOKABLE void tap(const QString &entryId);
    Q_INVOKABLE void togglePinnedSection();

Q_SIGNALS:
    void changed();

private:
    static QVariantList asVariants(const QList<SidebarEntry> &entries);
    void openModule(const SidebarModuleItem &module);

    QString currentWorkspaceId() const;
    void onChatInboxChanged();

    // What the sidebar last showed of the inbox: the badge key and workspace it was for and
    // the unread sum.
    struct ChatShown
    {
        QString badgeKey;
        QString workspaceId;
        std::optional<int> unread;
        bool operator==(const ChatShown &) const = default;
    };

    Dependencies deps_;
    LiveSources live_;
    std::optional<ChatShown> chatShown_;
    QList<QMetaObject::Connection> liveConnections_;
    QList<SidebarModuleItem> modules_;
    QString location_;
};

} // namespace vesk

/*
 * Turns the shell's state, the current location and the module counts into the sidebar's entries,
 * and turns taps on those entries into selections and navigation. Entry lists, the current module
 * and badges are worked out anew at each read; the one signal changed() tells the views to read
 * again. Counts come in two layers: cached ones under a user and workspace key, then live ones
 * written over them where they are known. A tap changes the shell first and navigates afterwards.
 */
#include "shell_sidebar_model.h"

#include "chat/screens/chat_inbox_view_model.h"
#include "core/navigation/route_table.h"
#include "mail/data/mail_counts.h"
#include "mail/mail_counts_provider.h"
#include "shell/shell_guards.h"
#include "shell/shell_view_model.h"
#include "tasks/feed/task_badge_count.h"
#include "ui_kit/images/app_icons.h"
#include "ui_kit/theme/app_colors.h"
#include "ui_kit/theme/color_parsing.h"

#include <QRegularExpression>
#include <QUrl>

#include <algorithm>
#include <limits>

namespace vesk {

namespace {

// pinnedList puts this before a project's id and tap strips it again, so a project whose id equals
// a module's id still gets its own entry id.
constexpr auto kProjectPrefix = "project:";

// Keeps an id within one path segment: "a/b" becomes "a%2Fb", so the pattern in resolveModuleId
// still finds the module in the segment after it. Percent-encoding yields ASCII only, so the
// Latin-1 conversion loses nothing.
QString encoded(const QString &segment)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(segment));
}

// The icon colour of a module, also the colour of its dot.
int moduleRole(const QString &id)
{
    if (id == QLatin1String("ai"))
        return ColorRole::Primary;
    if (id == QLatin1String("chat"))
        return ColorRole::Info;
    if (id == QLatin1String("tasks"))
        return ColorRole::Success;
    if (id == QLatin1String("mail"))
        return ColorRole::Error;
    if (id == QLatin1String("cloud"))
        return ColorRole::Warning;
    if (id == QLatin1String("notes"))
        return ColorRole::Accent;
    return SidebarEntry::kNoRole;
}

// The digit is the module's place in this fixed list, not in modules_: "ai" at index 0 gives "Ctrl
// 1", "notes" at index 5 gives "Ctrl 6". Reordering the list changes the captions; a module
// outside it gets an empty one.
QString shortcutCaption(const SidebarModuleItem &module)
{
    static const QStringList ids{QStringLiteral("ai"),    QStringLiteral("chat"),
                                 QStringLiteral("tasks"), QStringLiteral("mail"),
                                 QStringLiteral("cloud"), QStringLiteral("notes")};
    const qsizetype at = ids.indexOf(module.id);
    return at < 0 ? QString() : QStringLiteral("Ctrl %1").arg(at + 1);
}

int badgeRole(const QString &variant)
{
    if (variant == QLatin1String("warning"))
        return ColorRole::Warning;
    if (variant == QLatin1String("info"))
        return ColorRole::Info;
    if (variant == QLatin1String("success"))
        return ColorRole::Success;
    if (variant == QLatin1String("error"))
        return ColorRole::Error;
    // An unknown or empty variant ends here too, so a badge has a tone in every case.
    return ColorRole::Neutral;
}

} // namespace

// deps_ holds the shell and the guards by reference, so both must outlive this object. The module
// list is taken once and keeps its order from then on.
ShellSidebarModel::ShellSidebarModel(Dependencies dependencies, QObject *parent)
    : QObject(parent), deps_(std::move(dependencies)), modules_(sortedSidebarModules())
{
    connect(&deps_.shell, &ShellViewModel::stateChanged, this, &ShellSidebarModel::changed);
}

ShellSidebarModel::~ShellSidebarModel() = default;

void ShellSidebarModel::setLiveSources(LiveSources sources)
{
    // The old connections go first; otherwise setting the same source twice would run its handler
    // twice per change. The handles are kept because the lambda below has no method pointer by
    // which it alone could be disconnected.
    for (const QMetaObject::Connection &connection : std::as_const(liveConnections_))
        disconnect(connection);
    liveConnections_.clear();
    live_ = std::move(sources);
    if (live_.chatInbox)
        liveConnections_.append(connect(live_.chatInbox, &ChatInboxViewModel::stateChanged, this,
                                        &ShellSidebarModel::onChatInboxChanged));
    if (live_.ownTasks)
        liveConnections_.append(
            connect(live_.ownTasks, &TaskBadgeCount::changed, this, &ShellSidebarModel::changed));
    if (live_.mailCounts)
        liveConnections_.append(connect(live_.mailCounts, &MailCountsProvider::countsChanged, this,
                                        [this](const QString &workspaceId) {
                                            // The workspace is looked up when the signal arrives,
                                            // not when it is connected, so the filter follows a
                                            // later switch of workspace.
                                            if (workspaceId == currentWorkspaceId())
                                                Q_EMIT changed();
                                        }));
    // With no remembered value the call below cannot return early. It therefore emits changed()
    // even when the chat sum is the same, which the views need because the task and mail sources
    // may have been replaced as well.
    chatShown_.reset();
    onChatInboxChanged();
}

std::optional<int> ShellSidebarModel::chatUnreadSum(const ChatInboxState &inbox,
                                                    const QString &workspaceId)
{
    if (workspaceId.isEmpty() || inbox.workspaceId != workspaceId || inbox.isLoading || inbox.error)
        return std::nullopt;
    // Summed in 64 bits so that many rooms cannot overflow an int. Rooms without a membership are
    // skipped and a negative count adds 0: counts of 3, -1 and no membership give 3.
    qint64 sum = 0;
    for (const ChatRoomModel &room : inbox.rooms)
        if (room.membership)
            sum += std::max<qint64>(0, room.membership->unreadCount);
    // Capped rather than wrapped: a sum of 3000000000 becomes 2147483647.
    return int(std::min<qint64>(sum, std::numeric_limits<int>::max()));
}

QString ShellSidebarModel::currentWorkspaceId() const
{
    const std::optional<WorkspaceModel> &workspace = deps_.shell.state().currentWorkspace;
    return workspace ? workspace->id : QString();
}

// The chat count is kept for the next start here; the task and mail counts keep their own.
// The inbox changes with every message of a busy room (its newest line, its read marks), but
// the sidebar shows only the unread sum: anything else leaves the sidebar's entries, and the
// views built from them, alone.
void ShellSidebarModel::onChatInboxChanged()
{
    const QString key = badgeKey();
    const QString workspaceId = currentWorkspaceId();
    const std::optional<int> sum =
        live_.chatInbox ? chatUnreadSum(live_.chatInbox->state(), workspaceId) : std::nullopt;
    // The key and workspace are compared along with the sum, so 4 unread in one workspace and 4 in
    // the next count as a change and the second is stored under its own key.
    const ChatShown shown{key, workspaceId, sum};
    if (chatShown_ && *chatShown_ == shown)
        return;
    // Remembered before the callback and the signal, so a nested call caused by either one sees
    // the new value and stops at the comparison above.
    chatShown_ = shown;
    // An unknown sum is not stored, so the last count survives while the inbox loads. A known 0 is
    // stored and replaces an older count.
    if (live_.chatInbox && live_.storeBadge && !key.isEmpty() && sum)
        live_.storeBadge(key, QStringLiteral("chat"), *sum);
    Q_EMIT changed();
}

QString ShellSidebarModel::resolveModuleId(const QString &location,
                                           const QList<SidebarModuleItem> &modules)
{
    const QString path = RouteTable::pathOf(location);
    if (path == QLatin1String("/"))
        return QStringLiteral("home");
    if (path == QLatin1String("/projects"))
        return QStringLiteral("projects");
    // Captures the segment after the project id: "/projects/42/chat/7" gives "chat".
    // "/projects/42" does not match and goes on to the route loop below, as does a segment that no
    // module claims.
    static const QRegularExpression insideProject(QStringLiteral("^/projects/[^/]+/([^/]+)"));
    const QRegularExpressionMatch match = insideProject.match(path);
    if (match.hasMatch()) {
        const QString segment = match.captured(1);
        for (const SidebarModuleItem &module : modules)
            if (module.id == segment || module.route == QLatin1Char('/') + segment)
                return module.id;
    }
    // The added slash keeps routes apart: "/mail" covers "/mail/x" but not "/mailbox". The first
    // match in list order wins.
    for (const SidebarModuleItem &module : modules)
        if (path == module.route || path.startsWith(module.route + QLatin1Char('/')))
            return module.id;
    return {};
}

void ShellSidebarModel::setLocation(const QString &location)
{
    // Setting the same location again stays silent, which spares the views a rebuild of all three
    // lists.
    if (location == location_)
        return;
    location_ = location;
    Q_EMIT changed();
}

QString ShellSidebarModel::currentModuleId() const
{
    return resolveModuleId(location_, modules_);
}

bool ShellSidebarModel::expanded() const
{
    return deps_.shell.state().isSidebarExpanded;
}

bool ShellSidebarModel::pinnedOpen() const
{
    return deps_.shell.state().isPinnedProjectsOpen;
}

bool ShellSidebarModel::mailAvailable() const
{
    const std::optional<WorkspaceModel> &workspace = deps_.shell.state().currentWorkspace;
    // Without a workspace there is nothing to refuse, so mail is not shown as locked before one is
    // known.
    if (!workspace)
        return true;
    // The callback may be unset, and calling an empty std::function throws, hence the test first.
    // An inactive plan wins over a granted permission.
    if (deps_.isMailPlanInactive && deps_.isMailPlanInactive(workspace->id))
        return false;
    return workspace->permissions.canMail;
}

QString ShellSidebarModel::badgeKey() const
{
    const ShellState &state = deps_.shell.state();
    // Both ids must be present, so a half key such as "u1:" never reaches the cache.
    if (!state.currentUser || state.currentUser->id.isEmpty() || !state.currentWorkspace ||
        state.currentWorkspace->id.isEmpty())
        return {};
    return state.currentUser->id + QLatin1Char(':') + state.currentWorkspace->id;
}

// Starts from the cached counts and replaces each one whose live count is known. With a cached
// chat count of 5, a loaded inbox with nothing unread gives 0, while one still loading leaves the
// 5.
QMap<QString, int> ShellSidebarModel::badges() const
{
    const QString key = badgeKey();
    QMap<QString, int> counts;
    if (!key.isEmpty() && deps_.cachedBadges)
        counts = deps_.cachedBadges(key);
    const QString workspaceId = currentWorkspaceId();
    if (live_.chatInbox)
        if (const std::optional<int> sum = chatUnreadSum(live_.chatInbox->state(), workspaceId))
            counts.insert(QStringLiteral("chat"), *sum);
    // A missing value or an error leaves the cached task count in place.
    if (live_.ownTasks && live_.ownTasks->value() && !live_.ownTasks->error())
        counts.insert(
            TaskBadgeCount::kModuleId,
            int(std::min<qint64>(*live_.ownTasks->value(), std::numeric_limits<int>::max())));
    if (live_.mailCounts && !workspaceId.isEmpty() && mailAvailable())
        if (const std::optional<MailCounts> mail = live_.mailCounts->current(workspaceId))
            counts.insert(
                QStringLiteral("mail"),
                int(std::min<qint64>(mail->inboxUnread, std::numeric_limits<int>::max())));
    return counts;
}

QList<SidebarEntry> ShellSidebarModel::mainList() const
{
    const QString current = currentModuleId();
    SidebarEntry home;
    home.id = QStringLiteral("home");
    home.labelKey = QStringLiteral("sidebar.home");
    home.icon = QStringLiteral("assets/icons/common/home_outline.svg");
    home.activeIcon = QStringLiteral("assets/icons/common/home_bold.svg");
    // Home is never marked as selected, and tap answers it with a toast instead of navigating.
    home.enabled = false;
    home.badgeTextKey = QString::fromLatin1(SidebarModuleItem::kComingSoonKey);
    home.badgeTone = ColorRole::Warning;

    SidebarEntry projects;
    projects.id = QStringLiteral("projects");
    projects.labelKey = QStringLiteral("sidebar.projects");
    projects.icon = QStringLiteral("assets/icons/common/folder_file_outline.svg");
    projects.activeIcon = QStringLiteral("assets/icons/common/folder_file_bold.svg");
    projects.selected = current == QLatin1String("projects");
    projects.badgeCount = int(deps_.shell.state().projects.size());
    projects.badgeTone = ColorRole::Neutral;
    return {home, projects};
}

QList<SidebarEntry> ShellSidebarModel::toolList() const
{
    const QString current = currentModuleId();
    const QMap<QString, int> counts = badges();
    const bool mail = mailAvailable();
    QList<SidebarEntry> entries;
    for (const SidebarModuleItem &module : modules_) {
        SidebarEntry entry;
        entry.id = module.id;
        entry.labelKey = module.labelKey;
        entry.icon = module.icon;
        entry.activeIcon = module.activeIcon;
        entry.colorRole = moduleRole(module.id);
        entry.shortcutCaption = shortcutCaption(module);
        // A locked entry skips the rest, so it has neither selection nor badge, even if a cached
        // mail count exists.
        if (module.id == QLatin1String("mail") && !mail) {
            entry.locked = true;
            entries.append(entry);
            continue;
        }
        entry.selected = current == module.id;
        entry.enabled = !module.isComingSoon();
        // The module's own count is used only when the map has no entry for it; a known 0 wins
        // over it.
        entry.badgeCount = counts.value(module.id, module.badgeCount);
        entry.badgeTextKey = module.badgeKeyText();
        const bool live = module.id == QLatin1String("mail") ||
                          module.id == QLatin1String("tasks") || module.id == QLatin1String("chat");
        entry.badgeTone = live ? moduleRole(module.id) : badgeRole(module.badgeVariantName());
        entry.badgeFilled = live;
        // Four unread chats give a dot; a count of 0 or a badge text gives none.
        entry.showsDot = live && entry.badgeCount > 0 && entry.badgeTextKey.isEmpty();
        entries.append(entry);
    }
    return entries;
}

QList<SidebarEntry> ShellSidebarModel::pinnedList() const
{
    const ShellState &state = deps_.shell.state();
    const QString selectedId = state.selectedProject ? state.selectedProject->id : QString();
    QList<SidebarEntry> entries;
    for (const ProjectModel &project : state.pinnedProjects) {
        SidebarEntry entry;
        entry.id = QString::fromLatin1(kProjectPrefix) + project.id;
        entry.label = project.name;
        const QString icon = AppIcons::itemIconAsset(project.icon.value_or(QString()),
                                                     isDefaultColor(project.color));
        entry.icon = icon;
        entry.activeIcon = icon;
        // The neutral default follows the theme's text colour.
        if (!isDefaultColor(project.color))
            entry.color = *project.color;
        entry.alwaysUseColor = true;
        // The first test keeps a project with an empty id from looking selected when no project
        // is.
        entry.selected = !selectedId.isEmpty() && project.id == selectedId;
        entries.append(entry);
    }
    return entries;
}

QVariantList ShellSidebarModel::asVariants(const QList<SidebarEntry> &entries)
{
    QVariantList list;
    list.reserve(entries.size());
    for (const SidebarEntry &entry : entries)
        list.append(QVariant::fromValue(entry));
    return list;
}

void ShellSidebarModel::tap(const QString &entryId)
{
    if (entryId == QLatin1String("home")) {
        deps_.guards.showComingSoonToast();
        return;
    }
    if (entryId == QLatin1String("projects")) {
        deps_.shell.selectModule(QStringLiteral("projects"));
        // navigate is called without a test, unlike the optional callbacks, so whoever builds the
        // Dependencies must set it.
        deps_.navigate(QStringLiteral("/projects"));
        return;
    }
    if (entryId.startsWith(QLatin1String(kProjectPrefix))) {
        // Drops the eight characters of the prefix: "project:42" gives "42". The shell gets the
        // raw id, only the path the encoded one.
        const QString projectId = entryId.mid(qsizetype(qstrlen(kProjectPrefix)));
        deps_.shell.selectProjectById(projectId);
        deps_.navigate(QStringLiteral("/projects/") + encoded(projectId) + QStringLiteral("/ai"));
        return;
    }
    for (const SidebarModuleItem &module : modules_)
        if (module.id == entryId)
            openModule(module);
}

void ShellSidebarModel::openModule(const SidebarModuleItem &module)
{
    // The same condition under which toolList disables or locks an entry. It is tested again here
    // because a locked entry stays enabled and its tap arrives.
    if (module.isComingSoon() || (module.id == QLatin1String("mail") && !mailAvailable())) {
        deps_.guards.showComingSoonToast();
        return;
    }
    // The assistant and the task feed have pages of their own outside any project.
    if (module.id == QLatin1String("ai") || module.id == QLatin1String("tasks")) {
        // Without this the project would stay selected, and its pinned entry highlighted, on a
        // page outside it.
        deps_.shell.clearSelectedProject();
        deps_.shell.selectModule(module.id);
        deps_.navigate(module.route);
        return;
    }
    deps_.shell.selectModule(module.id);
    // Chat stays inside a selected project: with project 42 it opens "/projects/42/chat", which
    // resolveModuleId maps back to chat. Other modules open their own route even then.
    const std::optional<ProjectModel> &project = deps_.shell.state().selectedProject;
    if (project && module.id == QLatin1String("chat"))
        deps_.navigate(QStringLiteral("/projects/") + encoded(project->id) +
                       QStringLiteral("/chat"));
    else
        deps_.navigate(module.route);
}

void ShellSidebarModel::togglePinnedSection()
{
    // Emits nothing itself: pinnedOpen reads the shell's state, and the views hear of a change
    // through the shell's stateChanged.
    deps_.shell.togglePinnedProjectsOpen();
}

} // namespace vesk

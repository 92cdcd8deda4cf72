/*
 * Works out what the module header shows from the shell's state, the current location and a few
 * values set from outside, such as width and conversation. Hardly anything derived is stored:
 * getters compute their answer when asked, and the single changed signal tells the view to ask
 * again. Most of them rest on project(), which decides the project the header stands for, and on
 * the location tests built around it. User actions go the other way, to the shell, the guards or
 * the navigation hooks, and the new location comes back through setLocation.
 */
#include "module_header_model.h"

#include "chat/screens/chat_inbox_view_model.h"
#include "core/locale/bidi_text.h"

#include "core/navigation/route_table.h"
#include "shell/app_frame_layout.h"
#include "shell/layout/main_layout_rules.h"
#include "shell/shell_guards.h"
#include "shell/shell_view_model.h"
#include "ui_kit/images/app_icons.h"
#include "ui_kit/theme/color_parsing.h"

#include <QRegularExpression>
#include <QUrl>
#include <QVariantMap>

#include <algorithm>
#include <cmath>
#include <limits>

namespace vesk {

namespace {

// The id is encoded so that it stays one path segment: "a/b" becomes "a%2Fb". Encoded text is
// plain ASCII, so reading it as Latin-1 loses nothing.
QString projectPath(const QString &projectId, const QString &tool)
{
    return QStringLiteral("/projects/") + QString::fromLatin1(QUrl::toPercentEncoding(projectId)) +
           QLatin1Char('/') + tool;
}

} // namespace

ModuleHeaderModel::ModuleHeaderModel(ShellViewModel &shell, ShellGuards &guards, Hooks hooks,
                                     QObject *parent)
    : QObject(parent), shell_(shell), guards_(guards), hooks_(std::move(hooks))
{
    // Shell changes are passed on as changed, since the getters read the shell's state directly.
    connect(&shell_, &ShellViewModel::stateChanged, this, &ModuleHeaderModel::changed);
}

void ModuleHeaderModel::setLocation(const QString &location)
{
    // The setters return on an equal value, so that a view writing back what it has just read does
    // not set off another round of changed.
    if (location == location_)
        return;
    location_ = location;
    Q_EMIT changed();
}

void ModuleHeaderModel::setCompact(bool compact)
{
    if (compact == compact_)
        return;
    compact_ = compact;
    Q_EMIT changed();
}

void ModuleHeaderModel::setCanGoBack(bool canGoBack)
{
    if (canGoBack == canGoBack_)
        return;
    canGoBack_ = canGoBack;
    Q_EMIT changed();
}

// Stored as given; the readers trim it and treat "global" as a conversation without a project.
void ModuleHeaderModel::setConversationProjectId(const QString &projectId)
{
    if (projectId == conversationProjectId_)
        return;
    conversationProjectId_ = projectId;
    Q_EMIT changed();
}

void ModuleHeaderModel::setConversationId(const QString &conversationId)
{
    if (conversationId == conversationId_)
        return;
    conversationId_ = conversationId;
    Q_EMIT changed();
}

void ModuleHeaderModel::setConversationProjectName(const QString &name)
{
    if (name == conversationProjectName_)
        return;
    conversationProjectName_ = name;
    Q_EMIT changed();
}

void ModuleHeaderModel::setConversationProjectColor(const QString &color)
{
    if (color == conversationProjectColor_)
        return;
    conversationProjectColor_ = color;
    Q_EMIT changed();
}

void ModuleHeaderModel::setOffline(bool offline)
{
    if (offline == offline_)
        return;
    offline_ = offline;
    Q_EMIT changed();
}

// An empty path counts as a root too, for instance when the location is empty or holds just a
// query. Inside a project the "ai" and "chat" pages are roots, while "/projects/42/board" is not.
bool ModuleHeaderModel::isTopLevel(const QString &location)
{
    const QString path = AppFrameLayout::headerPath(location);
    static const QStringList roots{QString(),
                                   QStringLiteral("/"),
                                   QStringLiteral("/projects"),
                                   QStringLiteral("/ai"),
                                   QStringLiteral("/profile"),
                                   QStringLiteral("/search"),
                                   QStringLiteral("/chat"),
                                   QStringLiteral("/tasks"),
                                   QStringLiteral("/mail"),
                                   QStringLiteral("/cloud")};
    static const QRegularExpression projectRoot(QStringLiteral("^/projects/[^/]+/(ai|chat)$"));
    return roots.contains(path) || projectRoot.match(path).hasMatch();
}

// Tries its sources in a fixed order: the shell's selected project, the project of the open
// conversation, the one named in the location, then that of the selected chat room. The first that
// gives an id decides. Other getters call this again each time, so their answers agree for the
// same state.
std::optional<ProjectModel> ModuleHeaderModel::project() const
{
    const QString path = AppFrameLayout::headerPath(location_);
    // The tasks page stands for no project, even while the shell still has one selected.
    if (path == QLatin1String("/tasks"))
        return std::nullopt;
    const ShellState &state = shell_.state();
    if (state.selectedProject)
        return state.selectedProject;
    std::optional<QString> id;
    const QString conversation = conversationProjectId_.trimmed();
    // All three conditions are needed: a project id left over from an earlier conversation must
    // not be used on other pages, and "global" is no project id.
    const bool fromConversation =
        isConversation() && !conversation.isEmpty() && conversation != QLatin1String("global");
    if (fromConversation)
        id = conversation;
    else
        id = MainLayoutRules::projectIdOf(location_);
    // The chat room is asked last, when neither the conversation nor the location names a project.
    if (!id)
        return chatRoomProject();
    for (const ProjectModel &project : state.projects)
        if (project.id == *id)
            return project;
    // A project the list does not hold (yet): shown with the conversation's name and colour
    // of it when they are known, else under the projects' title.
    ProjectModel placeholder;
    placeholder.id = *id;
    placeholder.workspaceId = state.currentWorkspace ? state.currentWorkspace->id : QString();
    const QString name = fromConversation ? conversationProjectName_.trimmed() : QString();
    placeholder.name = name.isEmpty() ? QString::fromLatin1(kStandInName) : name;
    if (fromConversation) {
        // An empty or unreadable colour text gives an invalid QColor, and the placeholder's colour
        // is then left unset by this step.
        const QColor color(conversationProjectColor_.trimmed());
        if (color.isValid())
            placeholder.color = color;
    }
    return placeholder;
}

// Finds the project of the room selected in the inbox, on chat pages alone. Without an inbox, a
// selected room or a project id in it the answer is none.
std::optional<ProjectModel> ModuleHeaderModel::chatRoomProject() const
{
    if (!chatInbox_ || !location_.contains(QLatin1String("/chat")))
        return std::nullopt;
    const std::optional<ChatRoomModel> room = chatInbox_->state().selectedRoom();
    if (!room || !room->projectId)
        return std::nullopt;
    const QString id = room->projectId->trimmed();
    if (id.isEmpty())
        return std::nullopt;
    // Only a project the workspace's list holds: a room of another one shows none.
    for (const ProjectModel &project : shell_.state().projects)
        if (project.id == id)
            return project;
    return std::nullopt;
}

// True for a project that neither the shell's list nor its selection holds, which is the
// placeholder made by project(). The comparison goes by id, so the answer changes once the list
// arrives with the real entry.
bool ModuleHeaderModel::isStandIn(const ProjectModel &project) const
{
    for (const ProjectModel &held : shell_.state().projects)
        if (held.id == project.id)
            return false;
    return !shell_.state().selectedProject || shell_.state().selectedProject->id != project.id;
}

bool ModuleHeaderModel::showTaskTabs() const
{
    return !compact_ && AppFrameLayout::headerPath(location_) == QLatin1String("/tasks");
}

bool ModuleHeaderModel::showTaskTitle() const
{
    return AppFrameLayout::headerPath(location_) == QLatin1String("/tasks");
}

bool ModuleHeaderModel::showBack() const
{
    if (!compact_)
        return false;
    // Inside a project and in a conversation the way out is always offered.
    return hasProject() || globalConversation() || (canGoBack_ && !isTopLevel(location_));
}

bool ModuleHeaderModel::isConversation() const
{
    return location_.contains(QLatin1String("/conversation")) ||
           location_.startsWith(QLatin1String("/ai/conversation"));
}

// A project always rules this out. Without one, a location under "/ai/conversation" is enough;
// other conversation locations count when no conversation is open or when its project id is
// "global".
bool ModuleHeaderModel::globalConversation() const
{
    if (hasProject())
        return false;
    if (location_.startsWith(QLatin1String("/ai/conversation")))
        return true;
    return isConversation() &&
           (!conversationOpen() || conversationProjectId_.trimmed() == QLatin1String("global"));
}

bool ModuleHeaderModel::projectsList() const
{
    return !hasProject() && AppFrameLayout::headerPath(location_) == QLatin1String("/projects");
}

// A narrow window alone is not enough: a page such as "/cloud" without a project keeps the
// ordinary layout.
bool ModuleHeaderModel::compactLayout() const
{
    return compact_ && (hasProject() || isConversation() || projectsList());
}

bool ModuleHeaderModel::showConversationRow() const
{
    return compactLayout() && hasProject() && isConversation();
}

bool ModuleHeaderModel::showCompactMenu() const
{
    if (!compact_)
        return false;
    // The second half can hold only on the projects list, as that is what remains of the compact
    // layout without a project or a conversation.
    return !compactLayout() || (!isConversation() && !hasProject());
}

// Adds up rows of 32 or 36 with gaps of 8. A project's conversation has three rows, 32 + 8 + 32 +
// 8 + 36 = 116; a project without one has two, 76; the projects list has 72. Rows added to the
// compact layout must be counted here as well.
double ModuleHeaderModel::rowsHeight() const
{
    if (!compactLayout())
        return 32;
    if (hasProject())
        return isConversation() ? 32 + 8 + 32 + 8 + 36 : 32 + 8 + 36;
    if (projectsList())
        return 32 + 8 + 32;
    return 32;
}

double ModuleHeaderModel::bottomPadding() const
{
    if (compactLayout()) {
        // Asked before plain(), because a conversation without a project can count as plain and
        // would then lose its 16.
        if (isConversation())
            return 16;
        if (plain())
            return 0;
        return projectsList() ? 16 : 28;
    }
    return plain() ? 0 : 28;
}

bool ModuleHeaderModel::faded() const
{
    return !plain() || (compactLayout() && isConversation());
}

QString ModuleHeaderModel::projectId() const
{
    const std::optional<ProjectModel> shown = project();
    return shown ? shown->id : QString();
}

QString ModuleHeaderModel::projectName() const
{
    const std::optional<ProjectModel> shown = project();
    return shown ? shown->name : QString();
}

QString ModuleHeaderModel::projectIcon() const
{
    const std::optional<ProjectModel> shown = project();
    if (!shown)
        return {};
    return AppIcons::itemIconAsset(shown->icon.value_or(QString()), isDefaultColor(shown->color));
}

QColor ModuleHeaderModel::projectColor() const
{
    const std::optional<ProjectModel> shown = project();
    // Returning an invalid colour lets the view tell "default" from a chosen colour. The
    // dereference below relies on isDefaultColor being true for an absent colour.
    if (!shown || isDefaultColor(shown->color))
        return {};
    return *shown->color;
}

double ModuleHeaderModel::projectProgress() const
{
    const std::optional<ProjectModel> shown = project();
    // Limited to the range 0 to 1, unlike projectPercent: a progress of 1.25 gives 1.0 here and
    // 125 there.
    return shown ? std::clamp(shown->progress, 0.0, 1.0) : 0.0;
}

int ModuleHeaderModel::projectPercent() const
{
    // The real share, also above 100.
    const std::optional<ProjectModel> shown = project();
    return shown ? percentOf(shown->progress) : 0;
}

// Rounds to the nearest whole percent: 0.456 gives 45.6 and then 46.
int ModuleHeaderModel::percentOf(double share)
{
    const double percent = std::round(share * 100);
    // NaN is caught first, because clamp would let it through and casting it to int is undefined
    // as well. An infinite share is left to clamp and ends at the limit of int.
    if (std::isnan(percent))
        return 0;
    // A cast of a double past an int's range is undefined.
    return int(std::clamp(percent, double(std::numeric_limits<int>::min()),
                          double(std::numeric_limits<int>::max())));
}

// Cuts a query off the segment, so "tasks?view=1" counts as "tasks". A segment outside the list
// gives "ai", which also makes it the tool selectProject opens from a page without one.
QString ModuleHeaderModel::currentTool() const
{
    const QString segment =
        MainLayoutRules::moduleSegmentOf(location_).section(QLatin1Char('?'), 0, 0);
    static const QStringList tools{QStringLiteral("ai"), QStringLiteral("chat"),
                                   QStringLiteral("tasks"), QStringLiteral("board"),
                                   QStringLiteral("calendar")};
    return tools.contains(segment) ? segment : QStringLiteral("ai");
}

bool ModuleHeaderModel::showChatPill() const
{
    return !hasProject() && location_.contains(QLatin1String("/chat"));
}

// Counts rooms, not messages: unread counts of 3, 0 and 5 give 2. A room without a membership is
// not counted.
int ModuleHeaderModel::chatUnreadRooms() const
{
    if (!chatInbox_)
        return 0;
    const QList<ChatRoomModel> &rooms = chatInbox_->state().rooms;
    return int(std::count_if(rooms.cbegin(), rooms.cend(), [](const ChatRoomModel &room) {
        return room.membership && room.membership->unreadCount > 0;
    }));
}

void ModuleHeaderModel::setChatInbox(ChatInboxViewModel *inbox)
{
    if (inbox == chatInbox_)
        return;
    // The old connection is cut first, or the former inbox would go on raising changed. With no
    // connection made yet this does nothing. Passing null detaches the inbox, and the chat getters
    // then answer as if there were none.
    disconnect(chatConnection_);
    chatInbox_ = inbox;
    if (inbox)
        chatConnection_ =
            connect(inbox, &ChatInboxViewModel::stateChanged, this, &ModuleHeaderModel::changed);
    Q_EMIT changed();
}

QString ModuleHeaderModel::titleKey() const
{
    return AppFrameLayout::moduleTitleKey(location_);
}

bool ModuleHeaderModel::showUpgrade() const
{
    const std::optional<WorkspaceModel> &workspace = shell_.state().currentWorkspace;
    // A missing workspace counts as the base plan, so the offer can show before one is known.
    const bool basePlan = !workspace || workspace->isBasePlan();
    // Being offline hides the offer in the narrow header alone.
    if (!basePlan || (compact_ && offline_))
        return false;
    // The narrow header of a project or a conversation has its own buttons at the end.
    return !compactLayout() || (!hasProject() && !globalConversation());
}

// A page is plain when none of the exceptions applies: a project's module page, tasks, a project's
// conversation or chat, the projects list, and mail. The mail test compares the whole path, so
// "/mail?x=1" is caught but a page below "/mail" is not. bottomPadding and faded build on the
// answer.
bool ModuleHeaderModel::plain() const
{
    const QString path = AppFrameLayout::headerPath(location_);
    const bool projectPage =
        MainLayoutRules::isProjectModulePage(shell_.state().selectedProject.has_value(), location_);
    const bool projectContent =
        hasProject() && (isConversation() || location_.contains(QLatin1String("/chat")));
    return !projectPage && !location_.contains(QLatin1String("/tasks")) && !projectContent &&
           !projectsList() && path != QLatin1String("/mail");
}

// Falls back to the owner's name when the role is missing or blank.
QString ModuleHeaderModel::roleLabel() const
{
    const std::optional<ProjectModel> shown = project();
    if (!shown)
        return {};
    const QString role = shown->currentUserRole.value_or(QString()).trimmed();
    return role.isEmpty() ? shown->ownerName.value_or(QString()).trimmed() : role;
}

// Gives either finished text or a translation key: the current user's job title, else their role,
// both isolated for mixed writing directions, and for a placeholder project the key at the end. A
// known project without such an entry gives an empty caption.
QString ModuleHeaderModel::chipCaption() const
{
    const std::optional<ProjectModel> shown = project();
    if (!shown)
        return {};
    const ShellState &state = shell_.state();
    // The shell's member list belongs to its selected project, so it is used only when that is the
    // project shown.
    if (state.selectedProject && state.selectedProject->id == shown->id)
        for (const AppProjectMember &member : state.selectedProjectMembers) {
            if (!member.isCurrentUser)
                continue;
            const QString jobTitle = member.jobTitle.value_or(QString()).trimmed();
            if (!jobTitle.isEmpty())
                return isolatedText(jobTitle);
            const QString role = member.roleLabel.value_or(QString()).trimmed();
            if (!role.isEmpty())
                return isolatedText(role);
            // The first entry of the current user decides; with both texts blank the search ends
            // here.
            break;
        }
    return isStandIn(*shown) ? QStringLiteral("workspace.manager") : QString();
}

// True when the member list held by the shell belongs to the shown project. A project taken from
// the conversation or the location while nothing is selected gives false.
bool ModuleHeaderModel::sharesShellMembers() const
{
    const std::optional<ProjectModel> shown = project();
    const ShellState &state = shell_.state();
    return shown && state.selectedProject && state.selectedProject->id == shown->id;
}

int ModuleHeaderModel::memberCount() const
{
    const std::optional<ProjectModel> shown = project();
    return shown ? int(shown->membersCount) : 0;
}

QString ModuleHeaderModel::userName() const
{
    const std::optional<UserProfile> &user = shell_.state().currentUser;
    return user ? user->displayName : QString();
}

QString ModuleHeaderModel::userAvatar() const
{
    const std::optional<UserProfile> &user = shell_.state().currentUser;
    return user ? user->avatarUrl : QString();
}

void ModuleHeaderModel::back()
{
    if (canGoBack_) {
        hooks_.goBack();
        return;
    }
    // Reached without history to go back to. The selection must go before the navigation, since
    // project() prefers it over the location and "/projects" would otherwise still show the
    // project.
    shell_.clearSelectedProject();
    hooks_.navigate(QStringLiteral("/projects"));
}

void ModuleHeaderModel::selectTool(const QString &tool)
{
    // The calendar shows a notice and leaves the location as it is. Other tools need a shown
    // project; without one the call does nothing.
    if (tool == QLatin1String("calendar")) {
        guards_.showComingSoonToast();
        return;
    }
    const QString id = projectId();
    if (!id.isEmpty())
        hooks_.navigate(projectPath(id, tool));
}

void ModuleHeaderModel::selectProject(const QString &projectId)
{
    // Read while the location is still that of the old project, so that the switch keeps the tool:
    // from the tasks of project 1 the user lands on the tasks of project 2.
    const QString tool = currentTool();
    shell_.selectProjectById(projectId);
    hooks_.navigate(projectPath(projectId, tool));
}

void ModuleHeaderModel::togglePin(const QString &projectId)
{
    shell_.togglePinProject(projectId);
}

void ModuleHeaderModel::newChat()
{
    const QString id = projectId();
    // With a project shown, a new chat opens on that project's "ai" page and the guard below is
    // not asked.
    if (!id.isEmpty()) {
        hooks_.navigate(projectPath(id, QStringLiteral("ai")));
        return;
    }
    if (!compact_) {
        // A refusal says so itself and leaves the selection and the location as they are.
        if (!guards_.ensureCanUseChat())
            return;
        // A selection can exist although projectId() is empty, as on "/tasks". Left in place, it
        // would make the header show that project again on "/ai".
        shell_.clearSelectedProject();
    }
    hooks_.navigate(QStringLiteral("/ai"));
}

void ModuleHeaderModel::leaveConversation()
{
    const QString id = projectId();
    // Leads to the "ai" page of the conversation's project, or to the general one when no project
    // is shown.
    hooks_.navigate(id.isEmpty() ? QStringLiteral("/ai") : projectPath(id, QStringLiteral("ai")));
}

// Lists the projects one can switch to: archived ones and the current one are left out, and pinned
// ones come first. Both groups keep the given order, so A, B (pinned), C, D (pinned) become B, D,
// A, C. The query is trimmed, and a blank one keeps them all.
QList<ProjectModel> ModuleHeaderModel::switcherProjects(const QList<ProjectModel> &projects,
                                                        const QString &currentId,
                                                        const QString &query)
{
    const QString needle = query.trimmed().toLower();
    QList<ProjectModel> pinned;
    QList<ProjectModel> others;
    for (const ProjectModel &project : projects) {
        if (project.isArchived() || project.id == currentId)
            continue;
        if (!needle.isEmpty() && !project.name.toLower().contains(needle))
            continue;
        (project.isPinned ? pinned : others).append(project);
    }
    return pinned + others;
}

void ModuleHeaderModel::setSwitcherQuery(const QString &query)
{
    if (query == switcherQuery_)
        return;
    switcherQuery_ = query;
    Q_EMIT changed();
}

// Builds the rows anew from the shell's list on each call. Names are isolated so that their
// writing direction does not disturb the text around them, and a default colour is handed over as
// an empty value rather than as a colour.
QVariantList ModuleHeaderModel::switcherRows() const
{
    QVariantList rows;
    for (const ProjectModel &project :
         switcherProjects(shell_.state().projects, projectId(), switcherQuery_)) {
        rows.append(QVariantMap{
            {QStringLiteral("id"), project.id},
            {QStringLiteral("name"), isolatedText(project.name)},
            {QStringLiteral("icon"), AppIcons::itemIconAsset(project.icon.value_or(QString()),
                                                             isDefaultColor(project.color))},
            {QStringLiteral("color"),
             isDefaultColor(project.color) ? QVariant() : QVariant(*project.color)},
            {QStringLiteral("pinned"), project.isPinned}});
    }
    return rows;
}

QRectF ModuleHeaderModel::placeAnchoredPanel(double overlayWidth, const QRectF &button,
                                             double preferredWidth)
{
    // Never negative: a window narrower than the two margins gets an empty panel.
    const double width = std::max(0.0, std::min(preferredWidth, overlayWidth - 24));
    // A button in the right half lines the panel up with its right edge, otherwise with its left.
    // With an overlay of 400, a button from 340 to 380 and a preferred width of 300, the centre
    // 360 is past 200, so the panel starts at 380 - 300 = 80.
    const double preferredLeft =
        button.center().x() >= overlayWidth / 2 ? button.right() - width : button.left();
    // Keeps 12 free on both sides: a button starting at 4 gets its panel at 12. The inner max is
    // needed because clamp requires its lower bound not to exceed the upper; an overlay of 20
    // would give 20 - 0 - 12 = 8.
    const double left = std::clamp(preferredLeft, 12.0, std::max(12.0, overlayWidth - width - 12));
    return QRectF(left, button.bottom() + 8, width, 0);
}

// Gives the button's centre as a share of the panel's width. With a panel from 80 to 380 and a
// button centred at 360 that is 280 / 300, about 0.93. An empty panel gets the middle, which
// avoids dividing by zero.
double ModuleHeaderModel::anchoredPanelOrigin(const QRectF &panel, const QRectF &button)
{
    if (panel.width() <= 0)
        return 0.5;
    return std::clamp((button.center().x() - panel.left()) / panel.width(), 0.0, 1.0);
}

} // namespace vesk

// The page header over the demo account's shell: which controls a location shows in a wide and
// a narrow window, online and offline, what its back button and tools do; the project
// switcher's rows; where a header panel opens.

#include "shell/header/module_header_model.h"
#include "shell/layout/layout_fixture.h"

#include <QtNumeric>

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

using namespace vesk;
using namespace vesk::test;

namespace {

class ModuleHeaderTest : public LayoutTest
{
protected:
    ModuleHeaderModel &header(const QString &location, bool compact = false, bool offline = false)
    {
        ModuleHeaderModel &model = *layout().header();
        model.setLocation(location);
        model.setCompact(compact);
        model.setOffline(offline);
        return model;
    }
};

TEST_F(ModuleHeaderTest, ControlsOfALocationInEachWidth)
{
    layout();
    // The own workspace is on a paid plan: no upgrade button.
    ModuleHeaderModel &ai = header(QStringLiteral("/ai"));
    EXPECT_FALSE(ai.hasProject());
    EXPECT_FALSE(ai.showBack());
    EXPECT_TRUE(ai.showAssistant());
    EXPECT_FALSE(ai.showUpgrade());
    EXPECT_EQ(ai.titleKey(), QStringLiteral("sidebar.ai"));

    selectProject(website());
    const QString tasks = QStringLiteral("/projects/%1/tasks").arg(website());
    ModuleHeaderModel &wide = header(tasks);
    EXPECT_TRUE(wide.hasProject());
    EXPECT_TRUE(wide.showToolsSwitch());
    EXPECT_EQ(wide.currentTool(), QStringLiteral("tasks"));
    EXPECT_EQ(wide.titleLimit(), 192);
    EXPECT_FALSE(wide.showBack());
    // Narrow: the way out of the project is always there, the tools switch is not.
    ModuleHeaderModel &narrow = header(tasks, true);
    EXPECT_TRUE(narrow.showBack());
    EXPECT_FALSE(narrow.showToolsSwitch());
    EXPECT_EQ(narrow.titleLimit(), 80);
    EXPECT_FALSE(narrow.showAssistant());

    // The task feed ignores the selected project; its tabs sit in the wide header only (a
    // project's task page and the narrow window show them on the page).
    EXPECT_FALSE(header(QStringLiteral("/tasks")).hasProject());
    EXPECT_TRUE(header(QStringLiteral("/tasks?task=t1")).showTaskTabs());
    EXPECT_FALSE(header(QStringLiteral("/tasks"), true).showTaskTabs());
    EXPECT_FALSE(header(tasks).showTaskTabs());
    // The module's title with its count stands at the start of the feed's header, wide or not.
    EXPECT_TRUE(header(QStringLiteral("/tasks"), true).showTaskTitle());
    EXPECT_TRUE(header(QStringLiteral("/tasks?task=t1")).showTaskTitle());
    EXPECT_FALSE(header(tasks).showTaskTitle());
    shell().clearSelectedProject();
    EXPECT_TRUE(header(QStringLiteral("/chat")).showChatPill());

    // Offline in a narrow window the refresh pill replaces the plan button.
    ModuleHeaderModel &offline = header(QStringLiteral("/ai"), true, true);
    EXPECT_TRUE(offline.showOfflineRefresh());
    EXPECT_FALSE(offline.showUpgrade());
}

// The chip's caption is the user's own row in the selected project (job title, else role); a
// stand-in project's caption is the workspace manager's. Only the selected project is shared
// over the shell's own members.
TEST_F(ModuleHeaderTest, ChipCaptionAndSharedMembers)
{
    layout();
    // The layout follows the route's project.
    router().go(QStringLiteral("/projects/%1/ai").arg(website()));
    settle();
    ASSERT_TRUE(waitUntil([&] { return selectedProjectId() == website(); }));
    ASSERT_TRUE(runTask(shell().refreshProjectMembers()));
    ASSERT_FALSE(shell().state().selectedProjectMembers.isEmpty());
    const QList<AppProjectMember> members = shell().state().selectedProjectMembers;
    const auto own = std::find_if(members.cbegin(), members.cend(),
                                  [](const AppProjectMember &m) { return m.isCurrentUser; });
    ASSERT_NE(own, members.cend());
    ASSERT_TRUE(own->roleLabel && !own->roleLabel->trimmed().isEmpty());

    ModuleHeaderModel &open = header(QStringLiteral("/projects/%1/ai").arg(website()));
    EXPECT_TRUE(open.sharesShellMembers());
    if (!own->jobTitle || own->jobTitle->trimmed().isEmpty()) {
        EXPECT_EQ(open.chipCaption(), QChar(0x2068) + own->roleLabel->trimmed() + QChar(0x2069));
    }
    ASSERT_TRUE(
        runTask(shell().updateProjectMember(own->id, std::nullopt, QStringLiteral("Designer"))));
    EXPECT_EQ(open.chipCaption(), QChar(0x2068) + QStringLiteral("Designer") + QChar(0x2069));

    router().go(QStringLiteral("/projects/not-held/ai"));
    settle();
    shell().clearSelectedProject();
    ModuleHeaderModel &standIn = header(QStringLiteral("/projects/not-held/ai"));
    EXPECT_TRUE(standIn.hasProject());
    EXPECT_FALSE(standIn.sharesShellMembers());
    EXPECT_EQ(standIn.chipCaption(), QStringLiteral("workspace.manager"));
}

// An open AI conversation of a project shows that project, or a stand-in for one the shell
// does not hold; a global conversation shows none.
TEST_F(ModuleHeaderTest, TheAiConversationsProjectWithoutASelectedOne)
{
    layout();
    shell().clearSelectedProject();
    ModuleHeaderModel &model = header(QStringLiteral("/ai/conversation/c1"));
    model.setConversationProjectId(website());
    EXPECT_TRUE(model.hasProject());
    EXPECT_EQ(model.projectId(), website());
    EXPECT_NE(model.projectName(), QString::fromLatin1(ModuleHeaderModel::kStandInName));
    EXPECT_TRUE(model.chipCaption().isEmpty());

    model.setConversationProjectId(QStringLiteral("not-held"));
    EXPECT_EQ(model.projectId(), QStringLiteral("not-held"));
    EXPECT_EQ(model.projectName(), QString::fromLatin1(ModuleHeaderModel::kStandInName));
    EXPECT_EQ(model.chipCaption(), QStringLiteral("workspace.manager"));

    // A project the list does not hold takes the conversation's name and colour of it.
    model.setConversationId(QStringLiteral("c1"));
    model.setConversationProjectName(QStringLiteral("Trip"));
    model.setConversationProjectColor(QStringLiteral("#AA3355"));
    EXPECT_EQ(model.projectName(), QStringLiteral("Trip"));
    EXPECT_EQ(model.projectColor(), QColor(QStringLiteral("#AA3355")));
    EXPECT_EQ(model.chipCaption(), QStringLiteral("workspace.manager"));
    // Without a colour (or with a colour that is none) it is drawn in the theme's text colour.
    model.setConversationProjectColor(QStringLiteral("not a colour"));
    EXPECT_FALSE(model.projectColor().isValid());

    model.setConversationProjectId(QStringLiteral("global"));
    EXPECT_FALSE(model.hasProject());
    // Away from the conversation its project no longer counts.
    model.setConversationProjectId(website());
    EXPECT_FALSE(header(QStringLiteral("/ai")).hasProject());
    model.setConversationProjectId(QString());
    model.setConversationId(QString());
    model.setConversationProjectName(QString());
    model.setConversationProjectColor(QString());
}

// Which controls and rows a location gives, wide and narrow: the conversation's title and
// actions, the rows of the narrow header and its height.
TEST_F(ModuleHeaderTest, FormsOfTheHeaderByLocationAndWidth)
{
    layout();
    const QString site = website();
    const QString projectConversation = QStringLiteral("/projects/%1/ai/conversation/c1").arg(site);
    enum Selected
    {
        None,
        Website
    };
    const struct Case
    {
        const char *name;
        QString location;
        bool compact;
        Selected selected;
        // The open conversation: its id ("" none) and project id.
        const char *conversationId;
        QString conversationProject;
        bool hasProject;
        bool global;
        bool compactLayout;
        bool conversationRow;
        bool compactTools;
        bool menu;
        bool back;
        double rows;
        double bottom;
        bool faded;
    } cases[] = {
        {"global conversation, wide", "/ai/conversation/c1", false, None, "c1", "global", false,
         true, false, false, false, false, false, 32, 0, false},
        {"global conversation, narrow", "/ai/conversation/c1", true, None, "c1", "global", false,
         true, true, false, false, false, true, 32, 16, true},
        {"draft not yet known, narrow", "/ai/conversation/new", true, None, "", "", false, true,
         true, false, false, false, true, 32, 16, true},
        {"project taken from the conversation, narrow", "/ai/conversation/c1", true, None, "c1",
         site, true, false, true, true, true, false, true, 116, 16, true},
        {"project conversation, narrow", projectConversation, true, Website, "c1", site, true,
         false, true, true, true, false, true, 116, 16, true},
        {"project conversation, wide", projectConversation, false, Website, "c1", site, true, false,
         false, false, false, false, false, 32, 28, true},
        {"project tasks, narrow", QStringLiteral("/projects/%1/tasks").arg(site), true, Website, "",
         "", true, false, true, false, true, false, true, 76, 28, true},
        {"project AI start, narrow", QStringLiteral("/projects/%1/ai").arg(site), true, Website, "",
         "", true, false, true, false, true, false, true, 76, 0, false},
        {"projects list, narrow", "/projects", true, None, "", "", false, false, true, false, false,
         true, false, 72, 16, true},
        {"projects list with a slash, narrow", "/projects/", true, None, "", "", false, false, true,
         false, false, true, false, 72, 16, true},
        {"projects list, wide", "/projects", false, None, "", "", false, false, false, false, false,
         false, false, 32, 28, true},
        {"chat, narrow", "/chat", true, None, "", "", false, false, false, false, false, true,
         false, 32, 0, false},
        {"task feed ignores the project, narrow", "/tasks", true, Website, "", "", false, false,
         false, false, false, true, false, 32, 28, true},
    };
    for (const Case &c : cases) {
        if (c.selected == Website)
            selectProject(site);
        else
            shell().clearSelectedProject();
        ModuleHeaderModel &model = header(c.location, c.compact);
        model.setCanGoBack(false);
        model.setConversationId(QString::fromLatin1(c.conversationId));
        model.setConversationProjectId(c.conversationProject);
        EXPECT_EQ(model.hasProject(), c.hasProject) << c.name;
        EXPECT_EQ(model.isConversation(), c.location.contains(QLatin1String("/conversation")))
            << c.name;
        EXPECT_EQ(model.globalConversation(), c.global) << c.name;
        EXPECT_EQ(model.compactLayout(), c.compactLayout) << c.name;
        EXPECT_EQ(model.showConversationRow(), c.conversationRow) << c.name;
        EXPECT_EQ(model.showCompactTools(), c.compactTools) << c.name;
        EXPECT_EQ(model.showCompactMenu(), c.menu) << c.name;
        EXPECT_EQ(model.showBack(), c.back) << c.name;
        EXPECT_EQ(model.rowsHeight(), c.rows) << c.name;
        EXPECT_EQ(model.bottomPadding(), c.bottom) << c.name;
        EXPECT_EQ(model.headerHeight(), 12 + c.rows + c.bottom) << c.name;
        EXPECT_EQ(model.faded(), c.faded) << c.name;
        // The wide tools switch and the narrow tools row are never both there.
        EXPECT_FALSE(model.showToolsSwitch() && model.showCompactTools()) << c.name;
    }
    header(QStringLiteral("/ai")).setConversationId(QString());
    header(QStringLiteral("/ai")).setConversationProjectId(QString());
}

// The plan button on the base plan: not in the narrow header of a project or a conversation,
// whose ends hold their own buttons, nor offline there.
TEST_F(ModuleHeaderTest, UpgradeButtonOfTheNarrowHeader)
{
    layout();
    WorkspaceModel base = *shell().state().currentWorkspace;
    base.plan = QStringLiteral("base");
    shell().updateWorkspace(base);
    shell().clearSelectedProject();
    EXPECT_TRUE(header(QStringLiteral("/projects"), true).showUpgrade());
    EXPECT_FALSE(header(QStringLiteral("/projects"), true, true).showUpgrade());
    EXPECT_TRUE(header(QStringLiteral("/ai/conversation/c1")).showUpgrade());
    EXPECT_FALSE(header(QStringLiteral("/ai/conversation/c1"), true).showUpgrade());
    EXPECT_FALSE(header(QStringLiteral("/projects/%1/tasks").arg(website()), true).showUpgrade());
    EXPECT_TRUE(header(QStringLiteral("/projects/%1/tasks").arg(website())).showUpgrade());
}

// New chat: the project's AI start page; from a workspace-wide conversation in a wide window
// out of any project to "/ai" once the workspace lets the user chat, never when it does not;
// in a narrow one straight to "/ai". Deleting leaves for the same start pages.
TEST_F(ModuleHeaderTest, NewChatAndLeavingADeletedConversation)
{
    layout();
    const QString site = website();
    selectProject(site);
    ModuleHeaderModel &project =
        header(QStringLiteral("/projects/%1/ai/conversation/c1").arg(site), true);
    project.newChat();
    EXPECT_EQ(location(), QStringLiteral("/projects/%1/ai").arg(site));
    EXPECT_EQ(selectedProjectId(), site);
    router().go(QStringLiteral("/projects/%1/ai/conversation/c1").arg(site));
    settle();
    project.leaveConversation();
    EXPECT_EQ(location(), QStringLiteral("/projects/%1/ai").arg(site));

    shell().clearSelectedProject();
    router().go(QStringLiteral("/ai/conversation/c2"));
    settle();
    ModuleHeaderModel &global = header(QStringLiteral("/ai/conversation/c2"));
    global.setConversationProjectId(QStringLiteral("global"));
    global.setConversationId(QStringLiteral("c2"));
    global.leaveConversation();
    EXPECT_EQ(location(), QStringLiteral("/ai"));

    router().go(QStringLiteral("/ai/conversation/c2"));
    settle();
    WorkspaceModel denied = *shell().state().currentWorkspace;
    denied.permissions.canChat = false;
    shell().updateWorkspace(denied);
    toasts.clear();
    global.newChat();
    EXPECT_EQ(location(), QStringLiteral("/ai/conversation/c2"));
    EXPECT_EQ(toasts, QStringList{QStringLiteral("workspace.permissions.chat_denied")});
    // The narrow header goes without asking.
    header(QStringLiteral("/ai/conversation/c2"), true).newChat();
    EXPECT_EQ(location(), QStringLiteral("/ai"));

    router().go(QStringLiteral("/ai/conversation/c2"));
    settle();
    denied.permissions.canChat = true;
    shell().updateWorkspace(denied);
    header(QStringLiteral("/ai/conversation/c2")).newChat();
    EXPECT_EQ(location(), QStringLiteral("/ai"));
    EXPECT_EQ(selectedProjectId(), QString());
    global.setConversationId(QString());
    global.setConversationProjectId(QString());
}

TEST_F(ModuleHeaderTest, BackButtonAndToolsSwitch)
{
    layout();
    ModuleHeaderModel &model = header(QStringLiteral("/chat/thread"), true);
    model.setCanGoBack(true);
    EXPECT_TRUE(model.showBack());
    // Top-level pages offer no way back, also written with a trailing slash.
    EXPECT_FALSE(header(QStringLiteral("/mail/"), true).showBack());

    selectProject(website());
    ModuleHeaderModel &project = header(QStringLiteral("/projects/%1/ai").arg(website()));
    project.selectTool(QStringLiteral("calendar"));
    EXPECT_EQ(toasts, QStringList{QStringLiteral("sidebar.coming_soon")});
    project.selectTool(QStringLiteral("chat"));
    EXPECT_EQ(location(), QStringLiteral("/projects/%1/chat").arg(website()));

    // With an empty history the back button leaves the project for the projects list.
    project.setCanGoBack(false);
    project.back();
    EXPECT_EQ(location(), QStringLiteral("/projects"));
    EXPECT_EQ(selectedProjectId(), QString());
}

TEST_F(ModuleHeaderTest, ProjectShownFromTheLocation)
{
    layout();
    ModuleHeaderModel &known = header(QStringLiteral("/projects/%1/chat").arg(app()));
    EXPECT_EQ(known.projectName(), QStringLiteral("Mobile app"));
    EXPECT_EQ(known.projectColor(), QColor(QStringLiteral("#1565C0")));
    // A project the list does not hold stands in under the projects' title.
    ModuleHeaderModel &unknown = header(QStringLiteral("/projects/gone/ai"));
    EXPECT_TRUE(unknown.hasProject());
    EXPECT_EQ(unknown.projectName(), QStringLiteral("projects.title"));
    EXPECT_FALSE(unknown.projectColor().isValid());

    // Choosing another project keeps the tool shown.
    header(QStringLiteral("/projects/%1/tasks").arg(app())).selectProject(website());
    EXPECT_EQ(location(), QStringLiteral("/projects/%1/tasks").arg(website()));
    EXPECT_EQ(selectedProjectId(), website());
}

// The header's percent is the server's share as it is, also past 100, but never a cast's
// garbage for a share no int holds.
TEST(ModuleHeaderPercentTest, ShareBecomesAWholePercentWithinAnInt)
{
    const struct
    {
        double share;
        int percent;
    } cases[] = {
        {0.456, 46},
        {2.5, 250},
        {-0.2, -20},
        {1e300, std::numeric_limits<int>::max()},
        {-1e300, std::numeric_limits<int>::min()},
        {qInf(), std::numeric_limits<int>::max()},
        {qQNaN(), 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ModuleHeaderModel::percentOf(c.share), c.percent) << c.share;
}

TEST(ProjectSwitcherTest, RowsOfTheSwitcher)
{
    const auto project = [](const char *id, const char *name, bool pinned,
                            const char *status = "active") {
        ProjectModel p;
        p.id = QString::fromLatin1(id);
        p.name = QString::fromUtf8(name);
        p.isPinned = pinned;
        p.status = QString::fromLatin1(status);
        return p;
    };
    const QList<ProjectModel> projects{
        project("a", "Alpha", false), project("b", "abc", false), project("c", "Current", true),
        project("d", "Done", true, "archived"), project("e", "Echo 12", true)};
    const auto ids = [&](const char *query) {
        QStringList list;
        for (const ProjectModel &p : ModuleHeaderModel::switcherProjects(
                 projects, QStringLiteral("c"), QString::fromUtf8(query)))
            list.append(p.id);
        return list.join(u',');
    };
    // Pinned first, then the list's order; never the current or an archived project.
    EXPECT_EQ(ids(""), QStringLiteral("e,a,b"));
    EXPECT_EQ(ids("   "), QStringLiteral("e,a,b"));
    EXPECT_EQ(ids("ABC"), QStringLiteral("b"));
    EXPECT_EQ(ids("current"), QString());
    // No mapping between digit scripts.
    EXPECT_EQ(ids("۱۲"), QString());
}

TEST(AnchoredPanelTest, PanelsStayInsideTheWindow)
{
    struct Case
    {
        const char *name;
        double overlay;
        QRectF button;
        double preferred;
        QRectF panel;
        // Where across the panel it grows from: above the button's centre.
        double origin;
    };
    const Case cases[] = {
        {"start half: left edges", 1000, {100, 10, 24, 24}, 320, {100, 42, 320, 0}, 12.0 / 320},
        {"end half: right edges", 1000, {900, 10, 24, 24}, 320, {604, 42, 320, 0}, 308.0 / 320},
        {"12 from the end edge", 1000, {980, 10, 24, 24}, 320, {668, 42, 320, 0}, 1},
        {"12 from the start edge", 1000, {2, 10, 24, 24}, 320, {12, 42, 320, 0}, 2.0 / 320},
        {"narrow window", 300, {200, 10, 24, 24}, 320, {12, 42, 276, 0}, 200.0 / 276},
        {"narrower than its margins", 20, {2, 10, 24, 24}, 320, {12, 42, 0, 0}, 0.5},
    };
    for (const Case &c : cases) {
        const QRectF panel =
            ModuleHeaderModel::placeAnchoredPanel(c.overlay, c.button, c.preferred);
        EXPECT_EQ(panel, c.panel) << c.name;
        EXPECT_DOUBLE_EQ(ModuleHeaderModel::anchoredPanelOrigin(panel, c.button), c.origin)
            << c.name;
    }
}

} // namespace

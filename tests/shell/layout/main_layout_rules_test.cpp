// What the main layout makes of a location: the chrome a narrow window leaves out, the header's
// module segment, the selected project following the location, and the placeholder pages.

#include "shell/layout/main_layout_rules.h"
#include "shell/layout/module_placeholders.h"
#include "ui_kit/theme/app_colors.h"

#include <gtest/gtest.h>

using namespace vesk;
using namespace vesk::MainLayoutRules;

namespace {

// The table says what stays visible while the functions say what to hide, hence the negations in
// the loop. An open chat or conversation drops the navigation bar, with or without a project
// prefix or a query; profile pages drop the header instead. No row drops both.
TEST(MainLayoutRulesTest, NarrowChromeFollowsTheLocation)
{
    struct Case
    {
        const char *location;
        bool navBar;
        bool header;
    };
    const Case cases[] = {
        {"/ai", true, true},
        {"/chat", false, true},
        {"/chat?room=r9", false, true},
        {"/projects/p1/chat", false, true},
        {"/ai/conversation/c1", false, true},
        {"/projects/p1/ai/conversation/new", false, true},
        {"/profile", true, false},
        {"/profile/sessions", true, false},
        {"/mail", true, true},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(!hideNavBar(QString::fromLatin1(c.location)), c.navBar) << c.location;
        EXPECT_EQ(!hideHeader(QString::fromLatin1(c.location)), c.header) << c.location;
    }
}

// Under "/projects/<id>/" the segment is the piece after the id, so
// "/projects/p1/ai/conversation/c" gives "ai". Elsewhere it is what follows the leading slash,
// query included: "/chat?room=1" gives "chat?room=1". An empty path, a bare slash or a path
// without a leading slash falls back to "ai".
TEST(MainLayoutRulesTest, ModuleSegmentForTheHeader)
{
    const std::pair<const char *, const char *> cases[] = {
        {"/projects/p1/tasks", "tasks"},
        {"/projects/p1/ai/conversation/c", "ai"},
        {"/chat?room=1", "chat?room=1"},
        {"/mail", "mail"},
        {"/projects", "projects"},
        {"/", "ai"},
        {"", "ai"},
        {"relative", "ai"},
    };
    for (const auto &[location, segment] : cases)
        EXPECT_EQ(moduleSegmentOf(QString::fromLatin1(location)), QString::fromLatin1(segment))
            << location;
}

// A project id in the location wins: it is selected when it differs from the current one or none
// is set, and kept when it already matches, even with a query behind it. Without an id, "/tasks"
// clears p1 but yields Keep when nothing is selected, as there is nothing to clear.
TEST(MainLayoutRulesTest, SelectedProjectFollowsTheLocation)
{
    struct Case
    {
        const char *location;
        // An empty optional means that no project is selected.
        std::optional<QString> selected;
        ProjectSync expected;
    };
    const QString p1 = QStringLiteral("p1");
    const Case cases[] = {
        {"/projects/p1/tasks", QStringLiteral("p2"), ProjectSync::Select},
        {"/projects/p1/tasks", std::nullopt, ProjectSync::Select},
        {"/projects/p1", p1, ProjectSync::Keep},
        {"/projects/p1?tab=x", p1, ProjectSync::Keep},
        // A conversation outside "/projects/" keeps the project it was opened from.
        {"/ai/conversation/c1", p1, ProjectSync::Keep},
        {"/tasks", p1, ProjectSync::Clear},
        {"/projects", p1, ProjectSync::Clear},
        {"/tasks", std::nullopt, ProjectSync::Keep},
    };
    for (const Case &c : cases)
        EXPECT_EQ(projectSync(QString::fromLatin1(c.location), c.selected), c.expected)
            << c.location;
    // The id is cut out before it is decoded: the escaped slash in "a%2Fb" does not end it, and
    // the result is "a/b".
    EXPECT_EQ(projectIdOf(QStringLiteral("/projects/a%2Fb/ai")), QStringLiteral("a/b"));
}

TEST(MainLayoutRulesTest, ProjectModulePagesAndTheNoWorkspaceScreen)
{
    // The flag alone does not decide: with it set, a project's board is still refused, and without
    // it a project's tasks page is accepted.
    EXPECT_TRUE(isProjectModulePage(false, QStringLiteral("/projects/p1/tasks")));
    EXPECT_TRUE(isProjectModulePage(true, QStringLiteral("/ai/conversation/c")));
    EXPECT_FALSE(isProjectModulePage(false, QStringLiteral("/tasks")));
    EXPECT_FALSE(isProjectModulePage(true, QStringLiteral("/projects/p1/board")));

    // Only once the shell knows its user and has loaded an empty list.
    EXPECT_TRUE(showsNoWorkspaceScreen(false, true, 0));
    // Each of these calls changes one argument of the accepted one (false, true, 0), so each
    // condition is shown to matter by itself.
    EXPECT_FALSE(showsNoWorkspaceScreen(true, true, 0));
    EXPECT_FALSE(showsNoWorkspaceScreen(false, false, 0));
    EXPECT_FALSE(showsNoWorkspaceScreen(false, true, 1));
}

// Announced features carry their own title and accent colour, while modules still to be built
// share the neutral colour and one description. The lookup ignores the query and the project id,
// so "/chat?room=r1" gets the chat title.
TEST(ModulePlaceholdersTest, AnnouncedFeaturesAndModulesNotBuiltYet)
{
    struct Case
    {
        const char *location;
        bool announced;
        const char *titleKey;
        int role;
    };
    const Case cases[] = {
        {"/cloud", true, "modules.cloud.title", ColorRole::Warning},
        // Whatever project the calendar belongs to.
        {"/projects/any-id/calendar", true, "modules.tasks.title", ColorRole::Success},
        {"/search", true, "sidebar.search", ColorRole::Info},
        {"/chat?room=r1", false, "sidebar.chat", ColorRole::Neutral},
        {"/projects/p1/tasks", false, "sidebar.tasks", ColorRole::Neutral},
        {"/mail", false, "sidebar.mail", ColorRole::Neutral},
        {"/projects", false, "sidebar.projects", ColorRole::Neutral},
    };
    for (const Case &c : cases) {
        const ModulePlaceholder shown =
            ModulePlaceholders::forLocation(QString::fromLatin1(c.location));
        EXPECT_EQ(shown.announced, c.announced) << c.location;
        EXPECT_EQ(shown.titleKey, QString::fromLatin1(c.titleKey)) << c.location;
        EXPECT_EQ(shown.colorRole, c.role) << c.location;
        // A module not built yet says so.
        if (!c.announced) {
            // The description is checked for unannounced rows only, so announced pages may word
            // theirs freely without failing here.
            EXPECT_EQ(shown.descriptionKey, QStringLiteral("common.pending_view")) << c.location;
        }
    }
}

} // namespace

// The shell's permission guards, the coming-soon notices, what the shell adds to the module
// catalogue and the title bar's geometry.

#include "core/navigation/sidebar_module_item.h"
#include "shell/shell_guards.h"
#include "shell/shell_modules.h"
#include "shell/title_bar_layout.h"
#include "ui_kit/theme/app_colors.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

using namespace vesk;

namespace {

// The id and name are fixed, so two workspaces built here differ in nothing but their three
// permission flags.
WorkspaceModel workspace(bool canChat, bool canMail, bool canManageProjects)
{
    WorkspaceModel w;
    w.id = QStringLiteral("w1");
    w.name = QStringLiteral("Acme");
    w.permissions.canChat = canChat;
    w.permissions.canMail = canMail;
    w.permissions.canManageProjects = canManageProjects;
    return w;
}

// A guard set over a current workspace and a mail-plan flag of the test's choosing, recording
// the notices it shows.
struct GuardFixture
{
    // Empty stands for no workspace yet. The guards read it at call time, so a test may change it
    // after guards() has been called.
    std::optional<WorkspaceModel> current;
    bool mailPlanInactive = false;
    // When set, the workspace lookup throws before `current` is read, whatever `current` holds.
    bool stateUnreadable = false;
    QStringList toasts;

    // The callbacks are, in order, the workspace lookup, the mail-plan question and the notice
    // sink. They hold a pointer to this fixture, so it must outlive the returned guards and stay
    // in place while they are in use.
    ShellGuards guards()
    {
        return ShellGuards({[this]() -> std::optional<WorkspaceModel> {
                                if (stateUnreadable)
                                    throw std::runtime_error("disposed");
                                return current;
                            },
                            [this](const QString &) { return mailPlanInactive; },
                            [this](const QString &key) { toasts.append(key); }});
    }
};

// Runs one guard per row and checks both its answer and the notices it left, since a guard could
// return the right bool and still show the wrong text or none.
TEST(ShellGuards, AllowOrStopWithTheirNotice)
{
    enum Guard
    {
        Chat,
        Mail,
        ManageProjects,
        ManageProjectsSilently
    };
    struct Case
    {
        const char *what;
        Guard guard;
        std::optional<WorkspaceModel> current;
        bool mailPlanInactive;
        bool allowed;
        // The notice shown, empty for none.
        const char *toast;
    };
    const auto all = workspace(true, true, true);
    const auto none = workspace(false, false, false);
    // The second row sets the plan flag with no workspace and still expects mail to be allowed,
    // which pins that the missing workspace decides first. With a workspace present, the
    // permission and the plan flag each suffice to refuse mail, and both refusals give the same
    // notice.
    const Case cases[] = {
        // No workspace yet (signed in, list still loading): everything goes, silently.
        {"chat, no workspace", Chat, std::nullopt, false, true, ""},
        {"mail, no workspace, plan flagged", Mail, std::nullopt, true, true, ""},
        {"projects, no workspace", ManageProjects, std::nullopt, false, true, ""},
        {"chat allowed", Chat, all, false, true, ""},
        {"chat denied", Chat, none, false, false, "workspace.permissions.chat_denied"},
        {"mail allowed", Mail, all, false, true, ""},
        // Mail refused reads "coming soon", not a permission text.
        {"mail denied", Mail, none, false, false, "sidebar.coming_soon"},
        {"mail plan inactive", Mail, all, true, false, "sidebar.coming_soon"},
        {"projects allowed", ManageProjects, all, false, true, ""},
        {"projects denied", ManageProjects, none, false, false,
         "workspace.permissions.manage_projects_denied"},
        {"projects denied, no notice asked", ManageProjectsSilently, none, false, false, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        GuardFixture fixture;
        fixture.current = c.current;
        fixture.mailPlanInactive = c.mailPlanInactive;
        const ShellGuards guards = fixture.guards();
        bool allowed = false;
        switch (c.guard) {
        case Chat:
            allowed = guards.ensureCanUseChat();
            break;
        case Mail:
            allowed = guards.ensureCanUseMail();
            break;
        case ManageProjects:
            allowed = guards.ensureCanManageProjects();
            break;
        case ManageProjectsSilently:
            allowed = guards.ensureCanManageProjects(false);
            break;
        }
        EXPECT_EQ(allowed, c.allowed);
        const QString toast = QString::fromLatin1(c.toast);
        // The whole list is compared, so a notice shown twice fails too; an empty expected text
        // means an empty list, not a list holding one empty string.
        EXPECT_EQ(fixture.toasts, toast.isEmpty() ? QStringList() : QStringList{toast});
    }
}

TEST(ShellGuards, AGivenWorkspaceWinsAndAnUnreadableStateCountsAsNone)
{
    GuardFixture fixture;
    fixture.current = workspace(true, true, true);
    // `current` allows chat, so the refusal can come only from the workspace passed as the
    // argument.
    EXPECT_FALSE(fixture.guards().ensureCanUseChat(workspace(false, true, true)));
    EXPECT_EQ(fixture.toasts, QStringList({"workspace.permissions.chat_denied"}));

    // Each call shows its notice again: the user asked again.
    fixture.toasts.clear();
    fixture.current = workspace(false, true, true);
    EXPECT_FALSE(fixture.guards().ensureCanUseChat());
    EXPECT_FALSE(fixture.guards().ensureCanUseChat());
    EXPECT_EQ(fixture.toasts.size(), 2);

    fixture.toasts.clear();
    // `current` still refuses chat here, so the allowed answer below shows that the exception was
    // caught and treated as no workspace, rather than `current` being used.
    fixture.stateUnreadable = true;
    EXPECT_TRUE(fixture.guards().ensureCanUseChat());
    EXPECT_TRUE(fixture.toasts.isEmpty());
}

// Opening a module from the catalogue: coming-soon modules and refused mail stay put with
// "coming soon"; every other module opens at its route.
TEST(ShellGuards, ComingSoonModulesShowTheirNoticeInsteadOfOpening)
{
    struct Case
    {
        const char *module;
        bool mailAllowed;
        const char *target;
        const char *toast;
    };
    // An empty target does not imply a notice: "board" yields neither a route nor a toast, while
    // "cloud" and "notes" yield the toast even though all three permissions are granted.
    const Case cases[] = {
        {"ai", true, "/ai", ""},
        {"tasks", true, "/tasks", ""},
        {"mail", true, "/mail", ""},
        {"mail", false, "", "sidebar.coming_soon"},
        {"cloud", true, "", "sidebar.coming_soon"},
        {"notes", true, "", "sidebar.coming_soon"},
        {"board", true, "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.module) + (c.mailAllowed ? "" : ", mail refused"));
        GuardFixture fixture;
        fixture.current = workspace(true, c.mailAllowed, true);
        EXPECT_EQ(fixture.guards().moduleTarget(QString::fromLatin1(c.module)),
                  QString::fromLatin1(c.target));
        const QString toast = QString::fromLatin1(c.toast);
        EXPECT_EQ(fixture.toasts, toast.isEmpty() ? QStringList() : QStringList{toast});
    }
    // The notice is the catalogue's coming-soon badge key.
    EXPECT_EQ(findSidebarModule("cloud")->badgeKeyText(), "sidebar.coming_soon");
}

TEST(ShellModules, AccentColoursAndModuleLocations)
{
    const AppColors &colors = AppColors::light();
    EXPECT_EQ(ShellModules::accentColor(colors, "ai"), colors.primary);
    EXPECT_EQ(ShellModules::accentColor(colors, "chat"), colors.info);
    EXPECT_EQ(ShellModules::accentColor(colors, "tasks"), colors.success);
    EXPECT_EQ(ShellModules::accentColor(colors, "cloud"), colors.warning);
    EXPECT_EQ(ShellModules::accentColor(colors, "notes"), colors.accent);
    EXPECT_EQ(ShellModules::accentColor(colors, "mail"), colors.text);
    EXPECT_EQ(ShellModules::accentColor(colors, "board"), colors.text);

    // A project's own chat and a route with a query count as module locations; "/mail" and a bare
    // "/projects" do not.
    for (const char *location : {"/ai", "/projects/p1/chat", "/tasks?view=list", "/cloud"})
        EXPECT_TRUE(ShellModules::isModuleLocation(QString::fromLatin1(location))) << location;
    for (const char *location : {"/", "/mail", "/projects", "/profile"})
        EXPECT_FALSE(ShellModules::isModuleLocation(QString::fromLatin1(location))) << location;
}

TEST(TitleBarLayout, SpacerFollowsTheSidebarAndTheSearchBoxStaysBesideIt)
{
    EXPECT_EQ(TitleBarLayout::spacerWidth(TitleBarLayout::sidebarWidth(true)), 182);
    EXPECT_EQ(TitleBarLayout::spacerWidth(TitleBarLayout::sidebarWidth(false)), 4);
    // 128 lies midway between the collapsed 32 and expanded 224 used in the table below, and 93 is
    // midway between 4 and 182, so the spacer grows in proportion to the sidebar.
    EXPECT_EQ(TitleBarLayout::spacerWidth(128), 93);
    // An overshooting curve never takes the spacer past its ends.
    EXPECT_EQ(TitleBarLayout::spacerWidth(240), 182);
    EXPECT_EQ(TitleBarLayout::spacerWidth(10), 4);

    struct Case
    {
        const char *what;
        // Widths of the whole bar, the start group, the end group, the search box and the sidebar;
        // `x` is the expected left edge of the box, also when mirrored.
        double bar, start, end, center, sidebar;
        bool rtl;
        double x;
    };
    // In the pushed row, centring would give (224 + 20 + 800 - 280) / 2 = 382, but the box may
    // start no further than 800 - 200 - 280 - 8 = 312. In the first narrow row the same limit is
    // 600 - 100 - 280 - 8 = 212, and it wins even though the start group reaches to 300.
    const Case cases[] = {
        // Centred over the content beside the sidebar: (224 + 20 + 1000 - 280) / 2.
        {"wide, expanded", 1000, 300, 100, 280, 224, false, 482},
        {"wide, collapsed", 1000, 120, 100, 280, 32, false, 386},
        // Mirrored: (1000 - 224 - 20 - 280) / 2.
        {"wide, expanded, rtl", 1000, 300, 100, 280, 224, true, 238},
        // Too far towards the end: kept 8 px from the end group.
        {"pushed by the end group", 800, 300, 200, 280, 224, false, 312},
        // Not room for both gaps: against the end group.
        {"too narrow", 600, 300, 100, 280, 224, false, 212},
        {"too narrow, rtl", 600, 300, 100, 280, 224, true, 108},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(TitleBarLayout::centerX(c.bar, c.start, c.end, c.center, c.sidebar, c.rtl), c.x);
    }
    // 600 - 300 - 100 leaves 200, and an 8 px gap on each side makes it 184; where the groups
    // alone overfill the bar, the result stops at 0 instead of going negative.
    EXPECT_EQ(TitleBarLayout::centerMaxWidth(600, 300, 100), 184);
    EXPECT_EQ(TitleBarLayout::centerMaxWidth(300, 300, 100), 0);
}

TEST(TitleBarLayout, MouseSideButtonsMoveOnlyWhereTheHistoryAllows)
{
    using L = TitleBarLayout;
    // The two flags say whether the history can go back and whether it can go forward, in that
    // order; a button whose own direction is closed does nothing.
    EXPECT_EQ(L::mouseHistoryMove(Qt::BackButton, true, true), L::Back);
    EXPECT_EQ(L::mouseHistoryMove(Qt::BackButton, false, true), L::NoMove);
    EXPECT_EQ(L::mouseHistoryMove(Qt::ForwardButton, true, true), L::Forward);
    EXPECT_EQ(L::mouseHistoryMove(Qt::ForwardButton, true, false), L::NoMove);
    // Both pressed: back wins when it can, else forward.
    EXPECT_EQ(L::mouseHistoryMove(Qt::BackButton | Qt::ForwardButton, false, true), L::Forward);
    EXPECT_EQ(L::mouseHistoryMove(Qt::LeftButton, true, true), L::NoMove);
}

} // namespace

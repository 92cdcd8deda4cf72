// The compact bar: which module its tools button stands for, what its items select and what a
// panel row does.

#include "shell/layout/mobile_nav_state.h"
#include "shell/shell_guards.h"
#include "ui_kit/theme/app_colors.h"

#include <gtest/gtest.h>

using namespace vesk;

namespace {

class MobileNavStateTest : public ::testing::Test
{
protected:
    QStringList toasts;
    QStringList visited;
    ShellGuards guards{{[] { return std::optional<WorkspaceModel>(); },
                        {},
                        [this](const QString &key) { toasts.append(key); }}};
    MobileNavState nav{guards, [this](const QString &location) { visited.append(location); }};
};

TEST_F(MobileNavStateTest, TheToolsButtonFollowsTheLocationAndTheLastChoice)
{
    struct Step
    {
        const char *location;
        const char *activeModule;
        const char *icon;
        int accent;
    };
    const Step steps[] = {
        {"/projects", "", "assets/icons/common/widget_4_outline.svg", -1},
        {"/chat", "chat", "assets/icons/modules/circle_messages_3_bold.svg", ColorRole::Info},
        // Coming-soon modules and non-module pages leave the last one in place.
        {"/cloud", "chat", "assets/icons/modules/circle_messages_3_bold.svg", ColorRole::Info},
        {"/mail", "chat", "assets/icons/modules/circle_messages_3_outline.svg", ColorRole::Info},
        // The assistant's pages always show it, whatever was chosen.
        {"/projects/p1/ai", "ai", "assets/icons/modules/stars_2_bold.svg", ColorRole::Primary},
        {"/tasks", "tasks", "assets/icons/modules/clipboard_check_bold.svg", ColorRole::Success},
    };
    for (const Step &s : steps) {
        const QString location = QString::fromLatin1(s.location);
        nav.syncFromLocation(location);
        EXPECT_EQ(nav.activeToolModule(), QString::fromLatin1(s.activeModule)) << s.location;
        EXPECT_EQ(nav.toolsIcon(location), QString::fromLatin1(s.icon)) << s.location;
        EXPECT_EQ(nav.toolAccentRole(location), s.accent) << s.location;
    }
}

TEST_F(MobileNavStateTest, PrimaryItemsAndPanelRows)
{
    EXPECT_EQ(nav.selectedPrimary(QStringLiteral("/")), MobileNavState::Home);
    EXPECT_EQ(nav.selectedPrimary(QStringLiteral("/profile/sessions")), MobileNavState::Profile);
    EXPECT_EQ(nav.selectedPrimary(QStringLiteral("/mail")), MobileNavState::NoItem);

    nav.setToolsOpen(true);
    nav.tapPrimary(MobileNavState::Search);
    EXPECT_FALSE(nav.isToolsOpen());
    nav.tapPrimary(MobileNavState::Profile);
    EXPECT_EQ(toasts, QStringList{QStringLiteral("sidebar.coming_soon")});
    EXPECT_EQ(visited, QStringList{QStringLiteral("/profile")});

    // A "global" project has no assistant page of its own.
    const auto aiRoute = [](const char *project) {
        return MobileNavState::toolRowList(QStringLiteral("/chat"), QString::fromLatin1(project))
            .first()
            .route;
    };
    EXPECT_EQ(aiRoute("global"), QStringLiteral("/ai"));
    EXPECT_EQ(aiRoute(""), QStringLiteral("/ai"));
    EXPECT_EQ(aiRoute("p1"), QStringLiteral("/projects/p1/ai"));

    toasts.clear();
    visited.clear();
    nav.setToolsOpen(true);
    nav.tapToolRow(QStringLiteral("notes"), QStringLiteral("/chat"), QString());
    EXPECT_FALSE(nav.isToolsOpen());
    EXPECT_EQ(toasts, QStringList{QStringLiteral("sidebar.coming_soon")});
    EXPECT_TRUE(visited.isEmpty());
    EXPECT_EQ(nav.activeToolModule(), QString());
    nav.tapToolRow(QStringLiteral("tasks"), QStringLiteral("/chat"), QString());
    EXPECT_EQ(visited, QStringList{QStringLiteral("/tasks")});
    EXPECT_EQ(nav.activeToolModule(), QStringLiteral("tasks"));

    // A narrow window has no sidebar: the panel is its only way to mail, which is no module
    // location, so the tools button stays plain there.
    QStringList ids;
    for (const MobileNavToolRow &row : MobileNavState::toolRowList(QStringLiteral("/mail"), {}))
        ids << row.id;
    EXPECT_EQ(ids, QStringList({"ai", "tasks", "chat", "mail", "cloud", "notes"}));
    nav.tapToolRow(QStringLiteral("mail"), QStringLiteral("/tasks"), QString());
    EXPECT_EQ(visited.last(), QStringLiteral("/mail"));
    EXPECT_FALSE(nav.moduleRouteActive(QStringLiteral("/mail")));
}

} // namespace

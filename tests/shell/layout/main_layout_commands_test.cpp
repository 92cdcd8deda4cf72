// The main layout's keyboard commands and the selected project following the location, over
// the demo account's shell on the stand-in.

#include "layout_fixture.h"
#include "shell/layout/main_layout_commands.h"

#include <gtest/gtest.h>

using namespace vesk;
using namespace vesk::test;
using namespace std::chrono_literals;

namespace {

class MainLayoutCommandsTest : public LayoutTest
{
protected:
    void run(const char *id)
    {
        layout().commands()->run(QString::fromLatin1(id));
        settle();
    }
};

TEST_F(MainLayoutCommandsTest, EachCommandGoesWhereItSays)
{
    layout();
    struct Case
    {
        const char *command;
        const char *location;
    };
    const Case cases[] = {
        {"all_projects", "/projects"},
        {"view_all_ai_chats", "/ai"},
        {"new_ai_chat", "/ai/conversation/new"},
        {"module_chat", "/chat"},
        {"module_tasks", "/tasks"},
        {"focus_ai_prompt", "/ai"},
        {"module_ai", "/ai"},
        {"new_action", "/ai"},
    };
    for (const Case &c : cases) {
        router().go(QStringLiteral("/projects"));
        run(c.command);
        EXPECT_EQ(location(), QString::fromLatin1(c.location)) << c.command;
    }
    EXPECT_TRUE(toasts.isEmpty()) << qPrintable(toasts.join(u','));
}

TEST_F(MainLayoutCommandsTest, ComingSoonAndUnbuiltDialogsSayTheyAreNotThere)
{
    layout();
    router().go(QStringLiteral("/mail"));
    // Ctrl+O on the mail page writes a letter; the composer is not built yet.
    for (const char *command : {"module_cloud", "module_notes", "search", "upload_cloud",
                                "new_action", "new_chat", "new_task"}) {
        toasts.clear();
        run(command);
        EXPECT_EQ(toasts, QStringList{QStringLiteral("sidebar.coming_soon")}) << command;
        EXPECT_EQ(location(), QStringLiteral("/mail")) << command;
    }
    toasts.clear();
    run("no_such_command");
    EXPECT_TRUE(toasts.isEmpty());
}

TEST_F(MainLayoutCommandsTest, ModuleNumbersOpenTheSelectedProjectsModule)
{
    layout();
    selectProject(website());
    run("module_chat");
    EXPECT_EQ(location(), QStringLiteral("/projects/%1/chat").arg(website()));
    run("module_tasks");
    EXPECT_EQ(location(), QStringLiteral("/projects/%1/tasks").arg(website()));
    // Mail has no project page.
    run("module_mail");
    EXPECT_EQ(location(), QStringLiteral("/mail"));
}

TEST_F(MainLayoutCommandsTest, WindowSidebarAndHistoryCommands)
{
    layout();
    const bool expanded = shell().isSidebarExpanded();
    run("toggle_sidebar");
    EXPECT_EQ(shell().isSidebarExpanded(), !expanded);
    run("toggle_sidebar");
    EXPECT_EQ(shell().isSidebarExpanded(), expanded);

    run("new_window");
    run("move_window_top");
    run("move_window_bottom");
    EXPECT_EQ(windowCalls, (QStringList{"new window", "top", "bottom"}));

    router().go(QStringLiteral("/chat"));
    router().go(QStringLiteral("/tasks"));
    run("navigate_back");
    EXPECT_EQ(location(), QStringLiteral("/chat"));
    // History moves closer together than its guard count as one.
    spin(350ms);
    run("navigate_forward");
    EXPECT_EQ(location(), QStringLiteral("/tasks"));

    // Esc closes what stands above the page, and nothing when nothing does.
    router().push(QStringLiteral("/mail"));
    run("escape");
    EXPECT_EQ(location(), QStringLiteral("/tasks"));
    run("escape");
    EXPECT_EQ(location(), QStringLiteral("/tasks"));
}

TEST_F(MainLayoutCommandsTest, TheSelectedProjectFollowsTheLocation)
{
    layout();
    selectProject(website());
    router().go(QStringLiteral("/projects/%1/tasks").arg(app()));
    settle();
    EXPECT_EQ(selectedProjectId(), app());
    // A conversation outside "/projects/" keeps it; the task feed clears it.
    router().go(QStringLiteral("/ai/conversation/c1"));
    settle();
    EXPECT_EQ(selectedProjectId(), app());
    router().go(QStringLiteral("/tasks"));
    settle();
    EXPECT_EQ(selectedProjectId(), QString());
}

TEST_F(MainLayoutCommandsTest, EveryCommandHasItsOwnKeys)
{
    QStringList sequences;
    for (const MainLayoutCommands::Shortcut &shortcut : MainLayoutCommands::shortcutList())
        sequences.append(shortcut.sequence);
    EXPECT_EQ(sequences.size(), QSet<QString>(sequences.cbegin(), sequences.cend()).size());
    // Ctrl+Q stays with the root view, which binds it on every page.
    EXPECT_FALSE(sequences.contains(QStringLiteral("Ctrl+Q")));
}

} // namespace

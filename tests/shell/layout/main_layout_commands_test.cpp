// The main layout's keyboard commands and the selected project following the location, over
// the demo account's shell on the stand-in.

#include "core/navigation/navigation_history_view_model.h"
#include "layout_fixture.h"
#include "shell/layout/main_layout_commands.h"

#include <QKeyEvent>
#include <QQmlComponent>
#include <QQuickView>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>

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

// The conversation page keeps an open conversation with messages under "new": the fresh draft
// must be there before the page sees the route.
TEST_F(MainLayoutCommandsTest, NewAiChatOpensAFreshDraftBeforeGoingToIt)
{
    layout();
    router().go(QStringLiteral("/ai/conversation/42"));
    run("new_ai_chat");
    EXPECT_EQ(windowCalls,
              QStringList{QStringLiteral("new AI conversation from /ai/conversation/42")});
    EXPECT_EQ(location(), QStringLiteral("/ai/conversation/new"));
}

TEST_F(MainLayoutCommandsTest, ComingSoonAndUnbuiltDialogsSayTheyAreNotThere)
{
    layout();
    router().go(QStringLiteral("/mail"));
    for (const char *command :
         {"module_cloud", "module_notes", "search", "upload_cloud", "new_task"}) {
        toasts.clear();
        run(command);
        EXPECT_EQ(toasts, QStringList{QStringLiteral("sidebar.coming_soon")}) << command;
        EXPECT_EQ(location(), QStringLiteral("/mail")) << command;
    }
    // Ctrl+O on the mail page, and the new-letter command, ask the page for its composer.
    for (const char *command : {"new_action", "new_mail"}) {
        router().go(QStringLiteral("/mail"));
        run(command);
        EXPECT_EQ(location(), QStringLiteral("/mail?compose=1")) << command;
    }
    // The new-chat command asks the window for the chat module's dialog.
    QSignalSpy newChat(&layout(), &ShellLayout::newChatRequested);
    toasts.clear();
    run("new_chat");
    EXPECT_EQ(newChat.count(), 1);
    EXPECT_TRUE(toasts.isEmpty());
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

// The system back request takes the first step that applies; with nothing left, the first
// request shows the exit hint and only a second one within two seconds leaves.
TEST_F(MainLayoutCommandsTest, SystemBackTakesTheFirstStepThatApplies)
{
    using Step = MainLayoutCommands::BackStep;
    MainLayoutCommands &commands = *layout().commands();
    const auto back = [&](bool inField = false) {
        const Step step = commands.systemBack(inField);
        settle();
        return step;
    };
    router().go(QStringLiteral("/chat"));
    router().go(QStringLiteral("/tasks"));

    EXPECT_EQ(back(true), Step::LeaveField);
    EXPECT_EQ(location(), QStringLiteral("/tasks"));
    // History moves closer together than its guard count as one.
    spin(350ms);
    ASSERT_EQ(back(), Step::GoBack);
    EXPECT_EQ(location(), QStringLiteral("/chat"));
    router().push(QStringLiteral("/mail"));
    EXPECT_EQ(back(), Step::ClosePage);
    EXPECT_EQ(location(), QStringLiteral("/chat"));
    // Walk the rest of the history.
    for (int i = 0; i < 8 && router().history()->canGoBack(); ++i) {
        spin(350ms);
        EXPECT_EQ(back(), Step::GoBack);
    }
    ASSERT_FALSE(router().history()->canGoBack());
    const QString first = location();

    struct Case
    {
        const char *what;
        qint64 after;
        Step step;
    };
    const Case cases[] = {
        {"first request", 0, Step::ExitHint},
        {"a second within two seconds", 1999, Step::Exit},
        {"the next one starts over", 10, Step::ExitHint},
        {"a second after more than two seconds", 2001, Step::ExitHint},
        {"and one soon after that", 500, Step::Exit},
    };
    for (const Case &c : cases) {
        clockMs += c.after;
        EXPECT_EQ(back(), c.step) << c.what;
    }
    EXPECT_EQ(windowCalls.count(QStringLiteral("exit")), 2);
    EXPECT_EQ(location(), first);

    // A dialog closed by a request in between drops the pending hint: the next request soon
    // after does not leave.
    EXPECT_EQ(back(), Step::ExitHint);
    router().push(QStringLiteral("/mail"));
    EXPECT_EQ(back(), Step::ClosePage);
    clockMs += 100;
    EXPECT_NE(back(), Step::Exit);
    EXPECT_EQ(windowCalls.count(QStringLiteral("exit")), 2);

    // Escape leaves a field or closes what is on top, and never goes back or leaves.
    router().go(QStringLiteral("/tasks"));
    settle();
    EXPECT_EQ(commands.escape(true), Step::LeaveField);
    router().push(QStringLiteral("/mail"));
    EXPECT_EQ(commands.escape(false), Step::ClosePage);
    settle();
    EXPECT_EQ(location(), QStringLiteral("/tasks"));
    for (int i = 0; i < 3; ++i) {
        clockMs += 100;
        EXPECT_EQ(commands.escape(false), Step::None);
    }
    settle();
    EXPECT_EQ(location(), QStringLiteral("/tasks"));
    EXPECT_EQ(windowCalls.count(QStringLiteral("exit")), 2);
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
    // The Back key is the platform's back request, not a plain move back.
    const QList<MainLayoutCommands::Shortcut> shortcuts = MainLayoutCommands::shortcutList();
    const auto back = std::find_if(shortcuts.cbegin(), shortcuts.cend(), [](const auto &s) {
        return s.sequence == QLatin1String("Back");
    });
    ASSERT_NE(back, shortcuts.cend());
    EXPECT_EQ(back->id, QStringLiteral("system_back"));
}

} // namespace

// The commands' keys as the layout binds them (a QML Shortcut each): a press runs the command
// whose row names exactly the held modifiers, never one that names fewer, and Num Lock's keypad
// flag does not count.
TEST(MainLayoutShortcutKeys, runOnlyTheCommandWithExactlyTheHeldModifiers)
{
    QVariantList shortcuts;
    for (const MainLayoutCommands::Shortcut &shortcut : MainLayoutCommands::shortcutList())
        shortcuts.append(QVariantMap{{QStringLiteral("id"), shortcut.id},
                                     {QStringLiteral("sequence"), shortcut.sequence}});
    QQuickView view;
    QQmlComponent component(view.engine());
    component.setData(R"(
        import QtQuick
        Item {
            id: root
            property var shortcuts: []
            signal ran(string id)
            width: 100
            height: 100
            Instantiator {
                model: root.shortcuts
                delegate: Shortcut {
                    required property var modelData
                    sequence: modelData.sequence
                    onActivated: root.ran(modelData.id)
                }
            }
        })",
                      QUrl());
    std::unique_ptr<QObject> root(
        component.createWithInitialProperties({{QStringLiteral("shortcuts"), shortcuts}}));
    ASSERT_TRUE(root) << component.errorString().toStdString();
    view.setContent(QUrl(), &component, root.get());
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    view.requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));

    QSignalSpy spy(root.get(), SIGNAL(ran(QString)));
    const auto fired = [&](int key, Qt::KeyboardModifiers held) {
        spy.clear();
        QKeyEvent down(QEvent::KeyPress, key, held);
        QKeyEvent up(QEvent::KeyRelease, key, held);
        QCoreApplication::sendEvent(&view, &down);
        QCoreApplication::sendEvent(&view, &up);
        QStringList ids;
        for (const QList<QVariant> &call : spy)
            ids << call.at(0).toString();
        return ids;
    };

    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
    const Qt::KeyboardModifiers alt = Qt::AltModifier;
    const Qt::KeyboardModifiers meta = Qt::MetaModifier;
    const struct
    {
        const char *name;
        int key;
        Qt::KeyboardModifiers held;
        QStringList expected;
    } cases[] = {
        {"ctrlN", Qt::Key_N, ctrl, {"new_window"}},
        {"ctrlShiftN", Qt::Key_N, ctrl | shift, {"new_ai_chat"}},
        {"ctrlAltN", Qt::Key_N, ctrl | alt, {}},
        {"metaCtrlN", Qt::Key_N, ctrl | meta, {}},
        {"ctrlP", Qt::Key_P, ctrl, {"all_projects"}},
        {"ctrlShiftP", Qt::Key_P, ctrl | shift, {"new_project"}},
        {"ctrlSlash", Qt::Key_Slash, ctrl, {"help"}},
        {"ctrlAltLeft", Qt::Key_Left, ctrl | alt, {"navigate_back"}},
        {"ctrlLeft", Qt::Key_Left, ctrl, {}},
        {"ctrlBracket", Qt::Key_BracketLeft, ctrl, {"navigate_back"}},
        {"metaBracket", Qt::Key_BracketRight, meta, {"navigate_forward"}},
        // The Back key is the platform's back request.
        {"browserBack", Qt::Key_Back, Qt::NoModifier, {"system_back"}},
        {"browserForward", Qt::Key_Forward, Qt::NoModifier, {"navigate_forward"}},
        {"ctrl1", Qt::Key_1, ctrl, {"module_ai"}},
        {"ctrlKeypad1", Qt::Key_1, ctrl | Qt::KeypadModifier, {"module_ai"}},
        // Listed in the dialog only, or bound by the root view.
        {"ctrlAltF", Qt::Key_F, ctrl | alt, {}},
        {"ctrlQ", Qt::Key_Q, ctrl, {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(fired(c.key, c.held), c.expected) << c.name;
}

/*
 * Builds the main layout's models on first use over a loaded shell and lets tests watch what they
 * do. The hooks passed to the layout append to one list instead of touching a window, and its
 * clock reads a field that tests advance. A test calls the layout, moves the router or runs a
 * command, lets queued work run, then compares the location, the selected project and the recorded
 * calls.
 */
#pragma once

#include "shell/layout/shell_layout.h"
#include "shell/shell_fixture.h"
#include "support/run_task.h"

#include <QCoreApplication>

#include <memory>

namespace vesk::test {

// The main layout's models over the demo account's loaded shell, with the window's own steps
// (new window, snapping) recorded.
class LayoutTest : public ShellTest
{
protected:
    void TearDown() override
    {
        // The models were built on the container, so they go before the base fixture tears down.
        layoutModels.reset();
        ShellTest::TearDown();
    }

    ShellLayout &layout()
    {
        if (!layoutModels) {
            shellContainer();
            // The shell's data is loaded before the layout is built on it.
            runTask(shell().loadInitialData());
            ShellLayout::Hooks hooks;
            hooks.openNewWindow = [this] { windowCalls.append(QStringLiteral("new window")); };
            hooks.snapToTopHalf = [this] { windowCalls.append(QStringLiteral("top")); };
            hooks.snapToBottomHalf = [this] { windowCalls.append(QStringLiteral("bottom")); };
            hooks.startNewAiConversation = [this] {
                // The location is read when the hook runs, so the entry shows whether navigation
                // had already happened.
                windowCalls.append(QStringLiteral("new AI conversation from ") + location());
            };
            hooks.exitApplication = [this] { windowCalls.append(QStringLiteral("exit")); };
            hooks.now = [this] { return clockMs; };
            layoutModels = std::make_unique<ShellLayout>(*container, std::move(hooks));
        }
        return *layoutModels;
    }

    // Lets the steps decided for a new location (the project following it) run.
    static void settle()
    {
        // Work queued while one pass runs can be handled by a later one.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    QString location() { return router().location(); }

    QString selectedProjectId()
    {
        const std::optional<ProjectModel> &project = shell().state().selectedProject;
        return project ? project->id : QString();
    }

    void selectProject(const QString &id)
    {
        shell().selectProjectById(id);
        // A failed assertion returns from this helper only; the test body goes on.
        ASSERT_EQ(selectedProjectId(), id);
    }

    static QString website() { return QString::fromLatin1(Store::kWebsiteProjectId); }
    static QString app() { return QString::fromLatin1(Store::kAppProjectId); }

    QStringList windowCalls;
    // The layout's clock, moved by hand.
    qint64 clockMs = 1000;
    std::unique_ptr<ShellLayout> layoutModels;
};

} // namespace vesk::test

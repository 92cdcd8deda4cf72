#pragma once

#include "data/shell_repository_fixture.h"
#include "fake_workspace_shell.h"

#include "ui_kit/theme/app_colors.h"
#include "workspaces/workspace_screen_services.h"

#include <QTest>

namespace vesk::test {

// The stand-in's demo account behind the real repository, a shell of the test's own, and the
// window's toasts recorded as "<tone> <text>".
class ScreensTest : public ShellRepositoryTest
{
protected:
    WorkspaceScreenServices services()
    {
        return {shell, *repository, translations, *logger, [this](const QString &text, int tone) {
                    toasts.append(QString::number(tone) + QLatin1Char(' ') + text);
                }};
    }

    // The workspace as the server sends it to the demo user.
    WorkspaceModel serverWorkspace(const QString &id)
    {
        return WorkspaceModel::fromJson(store().workspaceFor(id, Store::kDemoUserId));
    }

    QString toast(int tone, const char *key) const
    {
        return QString::number(tone) + QLatin1Char(' ') +
               translations.translate(QString::fromLatin1(key));
    }

    static bool waitFor(const std::function<bool()> &condition)
    {
        return QTest::qWaitFor(condition, 10000);
    }

    FakeWorkspaceShell shell;
    QStringList toasts;
};

} // namespace vesk::test

// The logout dialog's confirm: the sign-out always runs to its end; only a dialog still open
// hears that it finished, and a second press sends nothing more.

#include "profile/logout_controller.h"

#include "support/run_task.h"

#include <gtest/gtest.h>

#include <QCoro/QCoroTimer>
#include <QSignalSpy>
#include <QTimer>

using namespace vesk;
using namespace std::chrono_literals;

namespace {

struct SignOutRecorder
{
    int started = 0;
    int finished = 0;

    ProfileShellAccess access()
    {
        ProfileShellAccess shell;
        shell.signOut = [this]() -> QCoro::Task<> {
            ++started;
            QTimer timer;
            timer.setSingleShot(true);
            timer.start(50);
            co_await timer;
            ++finished;
        };
        return shell;
    }
};

TEST(LogoutController, AnOpenDialogHearsTheFinishedSignOut)
{
    SignOutRecorder recorder;
    LogoutController controller(recorder.access());
    QSignalSpy done(&controller, &LogoutController::signedOut);
    auto first = controller.confirmLogout();
    EXPECT_TRUE(controller.isBusy());
    test::runTask(controller.confirmLogout());
    test::runTask(std::move(first));
    EXPECT_EQ(recorder.started, 1);
    EXPECT_EQ(done.count(), 1);
    // Busy stays: the dialog closes once the sign-out has run.
    EXPECT_TRUE(controller.isBusy());
}

TEST(LogoutController, ADismissedDialogStillSignsOutButHearsNothing)
{
    SignOutRecorder recorder;
    LogoutController controller(recorder.access());
    QSignalSpy done(&controller, &LogoutController::signedOut);
    auto running = controller.confirmLogout();
    controller.dismiss();
    test::runTask(std::move(running));
    EXPECT_EQ(recorder.finished, 1);
    EXPECT_EQ(done.count(), 0);

    // Even when the dialog and its controller are gone meanwhile.
    auto owned = std::make_unique<LogoutController>(recorder.access());
    auto orphan = owned->confirmLogout();
    owned.reset();
    test::runTask(std::move(orphan));
    EXPECT_EQ(recorder.finished, 2);
}

TEST(LogoutController, LeavingForSignInResetsTheHistoryFirst)
{
    QStringList steps;
    ProfileShellAccess shell;
    shell.resetHistory = [&] { steps << QStringLiteral("reset"); };
    shell.showSignIn = [&] { steps << QStringLiteral("/login"); };
    LogoutController controller(shell);
    controller.leaveForSignIn();
    EXPECT_EQ(steps, QStringList({"reset", "/login"}));
}

} // namespace

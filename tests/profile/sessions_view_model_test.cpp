// The sessions tab's view model over the stand-in's seeded devices: loading once, removals one
// at a time, and what stays listed after a failure.

#include "profile/profile_network_fixture.h"

#include "core/locale/bidi_text.h"
#include "profile/sessions/sessions_view_model.h"
#include "support/bidi_contained.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>

using namespace vesk;
using namespace vesk::test;

namespace {

class SessionsViewModelTest : public ProfileNetworkTest
{
protected:
    void SetUp() override
    {
        // The base set-up has to come first, since the view model is built from the repository.
        ProfileNetworkTest::SetUp();
        viewModel = std::make_unique<SessionsViewModel>(*repository, translations);
    }

    // Ids in the order the state holds them, the current device included, so this list is one
    // longer than others() when a current session is listed.
    QStringList ids() const
    {
        QStringList list;
        for (const DeviceSession &session : viewModel->state().sessions)
            list << session.id;
        return list;
    }

    std::unique_ptr<SessionsViewModel> viewModel;
};

TEST_F(SessionsViewModelTest, LoadsOnceUnlessForcedAndKeepsTheListAfterAFailure)
{
    runTask(viewModel->loadSessions());
    EXPECT_TRUE(viewModel->hasLoaded());
    // The seeded desktop is the current device, which is why four sessions give three others.
    EXPECT_EQ(ids(), QStringList({"dev-desktop", "dev-pixel", "dev-web", "dev-tablet"}));
    EXPECT_EQ(viewModel->others().size(), 3);
    // A second load without force must not reach the server, so the call count stays at one.
    runTask(viewModel->loadSessions());
    EXPECT_EQ(server.callCount(QStringLiteral("auth/devices/")), 1);

    // A scripted reply answers one call and is then used up; the forced load further down succeeds
    // without any clean-up.
    server.script(QStringLiteral("auth/devices/"), {.status = 500, .body = R"({"detail":"x"})"});
    runTask(viewModel->loadSessions(true));
    EXPECT_EQ(server.callCount(QStringLiteral("auth/devices/")), 2);
    // After the failure the error is set, the loading flag is down again and the four sessions
    // from the first load are still listed.
    EXPECT_TRUE(viewModel->hasError());
    EXPECT_FALSE(viewModel->isLoading());
    EXPECT_EQ(ids().size(), 4);

    runTask(viewModel->loadSessions(true));
    EXPECT_FALSE(viewModel->hasError());
}

TEST_F(SessionsViewModelTest, AFailedFirstLoadShowsItsError)
{
    // A failed first load does not count as loaded. With nothing listed, the error takes the place
    // of the list.
    server.script(QStringLiteral("auth/devices/"), {.status = 503, .body = R"({"detail":"x"})"});
    runTask(viewModel->loadSessions());
    EXPECT_FALSE(viewModel->hasLoaded());
    EXPECT_FALSE(viewModel->errorMessage().isEmpty());
    EXPECT_TRUE(viewModel->state().sessions.isEmpty());
    EXPECT_TRUE(viewModel->showsError());
}

// A list that came back empty and then a failed reload: there is nothing to show, so the
// error view with its retry stands in, although a load succeeded before. A failure beside a
// kept list leaves the list.
TEST_F(SessionsViewModelTest, ALaterFailureWithNothingListedShowsTheError)
{
    server.script(QStringLiteral("auth/devices/"), {.status = 200, .body = R"({"devices": []})"});
    runTask(viewModel->loadSessions());
    // An empty answer is still a successful load, so it shows no error. These are assertions
    // because the steps below mean nothing without an empty, loaded list.
    ASSERT_TRUE(viewModel->hasLoaded());
    ASSERT_TRUE(viewModel->state().sessions.isEmpty());
    EXPECT_FALSE(viewModel->showsError());
    server.script(QStringLiteral("auth/devices/"), {.status = 500, .body = R"({"detail":"x"})"});
    runTask(viewModel->loadSessions(true));
    EXPECT_TRUE(viewModel->showsError());

    // The scripts are spent, so this load brings the seeded devices back. The next failure then
    // sets hasError() but not showsError(), since there is a list to keep.
    runTask(viewModel->loadSessions(true));
    EXPECT_FALSE(viewModel->showsError());
    server.script(QStringLiteral("auth/devices/"), {.status = 500, .body = R"({"detail":"x"})"});
    runTask(viewModel->loadSessions(true));
    EXPECT_TRUE(viewModel->hasError());
    EXPECT_FALSE(viewModel->showsError());
}

TEST_F(SessionsViewModelTest, EndingOneSession)
{
    runTask(viewModel->loadSessions());
    server.script(QStringLiteral("auth/devices/dev-pixel/"),
                  {.status = 500, .body = R"({"detail":"x"})"});
    // The failure reaches the caller as an exception. The session stays listed and its removing
    // mark is cleared, so the row does not remain busy.
    EXPECT_THROW(runTask(viewModel->terminateSession(QStringLiteral("dev-pixel"))), std::exception);
    EXPECT_EQ(ids().size(), 4);
    EXPECT_FALSE(viewModel->isRemoving(QStringLiteral("dev-pixel")));

    // A second press while the first removal runs sends nothing more.
    server.script(QStringLiteral("auth/devices/dev-pixel/"), {.delayMs = 150, .passThrough = true});
    // Without this reset the failed DELETE above would show up in the list of sent requests
    // checked at the end.
    server.resetCounters();
    // The removal starts as soon as it is called, before anything waits for it: the marks below
    // are already set. The 150 ms delay keeps it running while the second call is made.
    auto first = viewModel->terminateSession(QStringLiteral("dev-pixel"));
    EXPECT_TRUE(viewModel->isRemoving(QStringLiteral("dev-pixel")));
    // The desktop is the current device, so the Pixel is the first of the others. Its row must
    // carry the busy mark too.
    EXPECT_TRUE(viewModel->others().at(0).toMap().value(QStringLiteral("busy")).toBool());
    // This call finishes without an error and without a request of its own while the first is
    // still pending.
    runTask(viewModel->terminateSession(QStringLiteral("dev-pixel")));
    runTask(std::move(first));
    EXPECT_EQ(sent(QStringLiteral("DELETE")), QStringList({"DELETE auth/devices/dev-pixel/"}));
    EXPECT_EQ(ids(), QStringList({"dev-desktop", "dev-web", "dev-tablet"}));
}

TEST_F(SessionsViewModelTest, EndingOtherSessionsGoesOneAtATimeAndStopsAtTheFirstFailure)
{
    runTask(viewModel->loadSessions());
    // The web session is the second of the three others. The Pixel is therefore removed before the
    // failure, and the tablet after it is never tried.
    server.script(QStringLiteral("auth/devices/dev-web/"),
                  {.status = 500, .body = R"({"detail":"x"})"});
    EXPECT_THROW(runTask(viewModel->terminateOtherSessions()), std::exception);
    EXPECT_EQ(sent(QStringLiteral("DELETE")),
              QStringList({"DELETE auth/devices/dev-pixel/", "DELETE auth/devices/dev-web/"}));
    // Until the next load the list shows every session, the removed one included.
    EXPECT_EQ(ids().size(), 4);
    // The flag has to come down on failure as well, or the action would look as if it were still
    // running.
    EXPECT_FALSE(viewModel->isEndingOthers());

    server.resetCounters();
    // The reload is needed because the list still names the Pixel, which the server has already
    // removed. After it, just the web session and the tablet are left to end, and the failure
    // script for the former is used up.
    runTask(viewModel->loadSessions(true));
    runTask(viewModel->terminateOtherSessions());
    EXPECT_EQ(sent(QStringLiteral("DELETE")),
              QStringList({"DELETE auth/devices/dev-web/", "DELETE auth/devices/dev-tablet/"}));
    EXPECT_EQ(ids(), QStringList({"dev-desktop"}));
}

TEST_F(SessionsViewModelTest, EndingOtherSessionsNeverEndsTheOneShownAsThisDevice)
{
    // No session flagged current: the first is shown as this device and stays.
    server.script(QStringLiteral("auth/devices/"),
                  {.body = R"({"devices":[{"id":"dev-desktop"},{"id":"dev-pixel"}]})"});
    runTask(viewModel->loadSessions());
    // What stays is decided by which session is shown as this device, not by the server's flag,
    // which neither entry carries here.
    runTask(viewModel->terminateOtherSessions());
    EXPECT_EQ(sent(QStringLiteral("DELETE")), QStringList({"DELETE auth/devices/dev-pixel/"}));
    EXPECT_EQ(ids(), QStringList({"dev-desktop"}));
}

TEST_F(SessionsViewModelTest, TheTabsOperationsReportThroughSignals)
{
    runTask(viewModel->loadSessions());
    // The spies are attached before the first call so that no signal can be missed.
    QSignalSpy ended(viewModel.get(), &SessionsViewModel::sessionTerminated);
    QSignalSpy failed(viewModel.get(), &SessionsViewModel::terminateFailed);
    // Unlike terminateSession(), this returns no task to wait on and throws nothing to the caller,
    // so the test waits until the signal has arrived.
    viewModel->terminate(QStringLiteral("dev-tablet"));
    ASSERT_TRUE(waitUntil([&] { return ended.count() == 1; }));
    viewModel->terminate(QStringLiteral("no-such-session"));
    // An assertion, because the next line reads the first recorded signal and needs one to exist.
    // Its first argument is the message, which must not be empty.
    ASSERT_TRUE(waitUntil([&] { return failed.count() == 1; }));
    EXPECT_FALSE(failed.first().first().toString().isEmpty());
}

// A device's name, browser and address are the server's: each comes isolated on the row, also
// inside the detail line that joins them, so that an override in one cannot reorder the rest.
TEST_F(SessionsViewModelTest, DeviceTextsOnTheRowsAreIsolated)
{
    const QString hostile = hostileBidiText();
    const QJsonObject device{{"id", "dev-x"},           {"device_name", hostile},
                             {"browser_name", hostile}, {"ip_address", hostile},
                             {"platform", "web"},       {"is_current", false}};
    // A flagged current session keeps the hostile device among the others, where its row can be
    // read.
    const QJsonObject current{{"id", "dev-me"}, {"device_name", "This one"}, {"is_current", true}};
    server.script(QStringLiteral("auth/devices/"),
                  {.status = 200,
                   .body = QJsonDocument(QJsonObject{{"devices", QJsonArray{current, device}}})
                               .toJson(QJsonDocument::Compact)});
    runTask(viewModel->loadSessions(true));
    ASSERT_EQ(viewModel->others().size(), 1);
    const QVariantMap row = viewModel->others().first().toMap();
    // These three hold one server text each, so the whole value must be a single isolate. The
    // override character appears spelled out as [U+202E], which keeps it visible without letting
    // it act.
    for (const char *key : {"title", "subtitle", "ipAddress"}) {
        const QString shown = row.value(QString::fromLatin1(key)).toString();
        EXPECT_TRUE(firstStrongIsolated(shown)) << key;
        EXPECT_TRUE(shown.contains(QStringLiteral("[U+202E]gpj.exe"))) << key;
    }
    // These are texts put together from parts, so they are checked for containing their direction
    // marks rather than for being one isolate.
    for (const char *key : {"detail", "lastActive"})
        EXPECT_TRUE(bidiContained(row.value(QString::fromLatin1(key)).toString())) << key;
    // The browser comes first in the detail line and is isolated by itself, before the address is
    // joined on.
    EXPECT_TRUE(row.value("detail").toString().startsWith(isolatedText(hostile)));
}

} // namespace

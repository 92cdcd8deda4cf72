// The release check, its gate and the in-app update against the stand-in release service
// and backend over loopback.

#include "core/app/app_paths.h"
#include "core/i18n/json_translator.h"
#include "core/i18n/translation_service.h"
#include "core/logging/app_logger.h"
#include "core/logging/crash_report_client.h"
#include "core/network/api_client.h"
#include "core/network/connectivity_service.h"
#include "core/network/release_gate.h"
#include "desktop/release/app_auto_update_service.h"
#include "desktop/release/app_release_panel.h"
#include "desktop/release/app_release_view_model.h"
#include "desktop/release/release_address.h"
#include "desktop/release/zendaril_release_repository.h"
#include "devserver/dev_server.h"
#include "devserver/release_service.h"
#include "support/captured_log.h"
#include "support/loopback.h"
#include "support/run_task.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>

using namespace vesk;
using namespace std::chrono_literals;
using dev::DevReleaseService;
using test::runTask;
using test::spin;
using test::waitUntil;

namespace {

// Records what would have been started; installs nothing. It stands for the Windows program's
// launcher unless a test says otherwise.
struct FakeLauncher : InstallerLauncher
{
    // What canInstall answers. True plays the Windows program; false plays a build whose updates
    // come from a package manager.
    bool installs = true;
    // Empty means that the signature is accepted; a text is the reason it is refused.
    std::optional<QString> signatureFailure;
    std::optional<QString> launchFailure;
    QStringList launched;
    QStringList launchArguments;
    // Atomic, as are the verifications, because verifySignature writes them on a pool thread while
    // the test reads them on its own.
    std::atomic<bool> verifiedOffTheGuiThread = false;
    std::atomic<int> verifications = 0;
    // Asked once the installer has arrived, before it is checked.
    std::function<void()> arrived;

    // Runs the arrived hook on each call before answering, which lets a test act at exactly that
    // moment of an update, for example to cancel it.
    bool canInstall() const override
    {
        if (arrived)
            arrived();
        return installs;
    }
    // Asked on the file pool (the Windows check can take seconds); the test reads it after.
    std::optional<QString> verifySignature(const QString &) override
    {
        ++verifications;
        // Records whether the check left the GUI thread, where a check lasting seconds would
        // freeze the window.
        verifiedOffTheGuiThread = QThread::currentThread() != qApp->thread();
        return signatureFailure;
    }
    // Notes the path and arguments even when it reports a failure, so an empty launched list means
    // that no start was attempted.
    std::optional<QString> launch(const QString &path, const QStringList &arguments) override
    {
        launched.append(path);
        launchArguments = arguments;
        return launchFailure;
    }
};

// Wires the real repository, gate, view model and update service to two loopback servers: one
// plays the release service, the other the backend whose requests the gate holds, cancels or lets
// through. Only the launcher, the download folder and the program's end are replaced.
class ReleaseCheckTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        qputenv("VESK_TEST_MODE", "1");
        // Log lines go to the captured sink and not to the console; TearDown switches printing on
        // again, since the log facility is one for the whole process.
        LogFacility::instance().setPrinting(false);
        log = std::make_shared<test::CapturedLog>();
        logHandle = LogFacility::instance().addSink(log);
        // Both servers must be listening before anything below is built, because the services take
        // their addresses, ports included, on construction.
        ASSERT_NE(backend.listenLocal(0), 0);
        ASSERT_NE(releases.listenLocal(0), 0);
        connectivity = std::make_unique<ConnectivityService>(QUrl(backend.baseAddress()), logger);
        api = std::make_unique<ApiClient>(apiBaseUrlFor(backend.baseAddress()), gate, *connectivity,
                                          translations, logger);
        repository = std::make_unique<ZendarilReleaseRepository>(logger, releases.baseAddress());
        // The view model holds the repository and the gate by reference and counts into
        // heartbeatStops whenever it has the heartbeat stopped.
        viewModel = std::make_unique<AppReleaseViewModel>(
            AppReleaseViewModel::Services{*repository, gate, translations, logger,
                                          connectivity.get(), [this] { ++heartbeatStops; }});
        launcher = std::make_shared<FakeLauncher>();
        // The platform's three parts are the launcher, the folder to download into and the call
        // that ends the program, which here just counts.
        updates = std::make_unique<AppAutoUpdateService>(
            *api, AppAutoUpdateService::Platform{launcher,
                                                 [this] { return std::optional(folder.path()); },
                                                 [this] { ++programEnds; }});
    }

    void TearDown() override
    {
        // The facility outlives the fixture, so the sink has to be taken out or it would go on
        // collecting the lines of later tests.
        LogFacility::instance().removeSink(logHandle);
        LogFacility::instance().setPrinting(true);
    }

    // A backend request made now; its outcome comes later.
    QCoro::Task<ApiResponse> backendCall() { return api->get(QStringLiteral("health/")); }

    QString installerPath() const
    {
        return QDir(folder.path()).filePath(QStringLiteral("Vesk-Setup-0.1.3-x64.exe"));
    }

    // The in-app update as the panel starts it.
    std::unique_ptr<AppReleasePanel> panelFor(bool forced)
    {
        // The panel gets plain pointers to the fixture's view model and update service, so it must
        // not outlive them; a test that replaces either one needs a new panel.
        auto panel = std::make_unique<AppReleasePanel>();
        panel->setViewModel(viewModel.get());
        panel->setUpdates(updates.get());
        panel->setForced(forced);
        return panel;
    }

    // Runs one update to its end, whether it succeeds or fails. A release check must have found an
    // update first, because the panel takes the address and checksum from the view model's state.
    void runUpdate()
    {
        AppReleasePanel panel;
        panel.setViewModel(viewModel.get());
        panel.setUpdates(updates.get());
        // Stops here when nothing is on offer; otherwise the address and checksum below would be
        // empty and the update would fail for an unrelated reason.
        ASSERT_TRUE(panel.canUpdateInApp());
        runTask(viewModel->runUserUpdate(*updates, panel.inAppAddress(), QStringLiteral("0.1.3"),
                                         panel.expectedChecksum()));
    }

    std::shared_ptr<AppLogger> logger = AppLogger::create();
    TranslationService translations;
    dev::DevServer backend;
    DevReleaseService releases;
    // Holds requests for 400 ms in place of the regular 25 s, so that the hold limit can run out
    // within a test.
    ReleaseGate gate{400ms};
    std::unique_ptr<ConnectivityService> connectivity;
    std::unique_ptr<ApiClient> api;
    std::unique_ptr<ZendarilReleaseRepository> repository;
    std::unique_ptr<AppReleaseViewModel> viewModel;
    std::shared_ptr<FakeLauncher> launcher;
    // Removed with everything in it when the fixture ends. Declared before the update service, so
    // it still exists while that service is destroyed.
    QTemporaryDir folder;
    std::unique_ptr<AppAutoUpdateService> updates;
    std::shared_ptr<test::CapturedLog> log;
    int logHandle = 0;
    int heartbeatStops = 0;
    int programEnds = 0;
};

// For each kind of answer the test starts a check, sends a backend request into it and then
// compares the status, the screen, the gate and the fate of that request. An approval lets it
// through; a block cancels it before it reaches the backend.
TEST_F(ReleaseCheckTest, EachAnswerDecidesTheGate)
{
    struct Case
    {
        const char *name;
        DevReleaseService::Mode mode;
        AppReleaseStatus status;
        QString screen;
        ReleaseGateStatus gateStatus;
        // Whether the update dialog opens by itself: of the four answers, only an optional update
        // does that.
        bool popup;
        bool backendReached;
    } cases[] = {
        {"allowed", DevReleaseService::Mode::allowed, AppReleaseStatus::upToDate, "content",
         ReleaseGateStatus::approved, false, true},
        {"update available", DevReleaseService::Mode::updateAvailable,
         AppReleaseStatus::updateAvailable, "content", ReleaseGateStatus::approved, true, true},
        {"forced update", DevReleaseService::Mode::forcedUpdate, AppReleaseStatus::forceUpdate,
         "forceUpdate", ReleaseGateStatus::blocked, false, false},
        {"maintenance", DevReleaseService::Mode::maintenance, AppReleaseStatus::maintenance,
         "maintenance", ReleaseGateStatus::blocked, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        releases.setMode(c.mode);
        // The check takes 100 ms and is looked at after 50 ms, so the checks on the waiting state
        // fall in the middle of it.
        releases.setCheckDelayMs(100);
        gate.reset();
        // The status and the automatic popup live in the view model, so each case starts with a
        // new one and with the gate set back to undecided.
        viewModel = std::make_unique<AppReleaseViewModel>(
            AppReleaseViewModel::Services{*repository, gate, translations, logger,
                                          connectivity.get(), [this] { ++heartbeatStops; }});
        backend.resetCounters();
        heartbeatStops = 0;

        // A request made while the check runs waits for its decision.
        auto check = viewModel->checkRelease();
        auto call = backendCall();
        spin(50ms);
        EXPECT_EQ(viewModel->state().status, AppReleaseStatus::checking);
        // The request is held in the gate and not at the server: the backend has not seen it yet.
        EXPECT_EQ(backend.callCount(QStringLiteral("health/")), 0);
        runTask(std::move(check));

        EXPECT_EQ(viewModel->state().status, c.status);
        EXPECT_EQ(viewModel->screen(), c.screen);
        EXPECT_EQ(gate.status(), c.gateStatus);
        // Taking the popup uses it up, which is why the second call must answer false even for an
        // optional update.
        EXPECT_EQ(viewModel->takeAutomaticPopup(), c.popup);
        EXPECT_FALSE(viewModel->takeAutomaticPopup()) << "the dialog opens by itself only once";
        // Only a block stops the heartbeat, and it does so once.
        EXPECT_EQ(heartbeatStops, c.backendReached ? 0 : 1);
        if (c.backendReached) {
            EXPECT_EQ(runTask(std::move(call)).status, 200);
        } else {
            // The held request ends with an error of its own kind, cancelled, and does not wait on
            // without an answer.
            try {
                runTask(std::move(call));
                ADD_FAILURE() << "the held request went through";
            } catch (const ApiError &error) {
                EXPECT_EQ(error.type(), ApiErrorType::cancelled);
            }
            EXPECT_EQ(backend.callCount(QStringLiteral("health/")), 0);
        }
    }
    // The reason belongs to the last case of the table, the maintenance one. Moving another case
    // to the end would change this expectation.
    EXPECT_EQ(gate.reason(), QStringLiteral("System maintenance: ") +
                                 QString::fromLatin1(DevReleaseService::kMaintenanceMessage));
    EXPECT_EQ(releases.lastCheckQuery().toString(),
              "platform=windows&version=0.1.2&architecture=x64&build_number=60");
}

TEST_F(ReleaseCheckTest, HeldRequestsGoOnWhenTheServiceDoesNotAnswerInTime)
{
    // The real limit is checked here as a constant, since the fixture's gate runs with 400 ms.
    EXPECT_EQ(ReleaseGate::kHoldLimit, 25s);
    releases.setCheckDelayMs(3000);
    auto check = viewModel->checkRelease();
    QElapsedTimer held;
    held.start();
    EXPECT_EQ(runTask(backendCall()).status, 200);
    // The lower bound leaves 50 ms of slack under the 400 ms limit. The upper one stays well below
    // the 3000 ms answer, so it was the limit and not the decision that let the request go.
    EXPECT_GE(held.elapsed(), 350);
    EXPECT_LT(held.elapsed(), 2500);
    // Running out of time decides nothing: the request went on, but the gate still waits for the
    // check, whose answer approves it afterwards.
    EXPECT_EQ(gate.status(), ReleaseGateStatus::pending);
    runTask(std::move(check));
    EXPECT_EQ(gate.status(), ReleaseGateStatus::approved);
}

TEST_F(ReleaseCheckTest, AnUnusableAnswerLetsTheProgramStart)
{
    // Each row is an answer that cannot be used, along with the warning it must leave in the log.
    // The length of 15 in the first row is the byte count of its body.
    struct Case
    {
        const char *name;
        int status;
        QByteArray body;
        QByteArray contentType;
        QString warning;
    } cases[] = {
        {"html page", 200, "<html>hi</html>", "text/html",
         "Non-JSON response received from " + repository->checkUrl().toString() +
             " (content length: 15)"},
        {"a list", 200, "[1]", "application/json", "Unexpected payload format from"},
        {"server error", 503, "{}", "application/json", "Failed to verify release version"},
        {"no content", 204, "", "application/json", "Unexpected response status code: 204"},
        {"wrong kind", 200, R"({"latest_release":{"show_popup":"yes"}})", "application/json",
         "Failed to verify release version"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        releases.scriptCheck(c.status, c.body, c.contentType);
        const ReleaseCheckResponse answer =
            runTask(repository->checkReleaseStatus(ReleaseIdentity::running()));
        // None of these throws. The caller gets a fallback answer marked as such, which lets the
        // view model tell it from a real one.
        EXPECT_TRUE(answer.isFallback);
        EXPECT_TRUE(log->contains(c.warning)) << qPrintable(c.warning);
    }

    // A plain-http service on another host is never asked; nor is an unreachable one heard.
    ZendarilReleaseRepository insecure(logger, QStringLiteral("http://releases.example.com"));
    EXPECT_TRUE(runTask(insecure.checkReleaseStatus(ReleaseIdentity::running())).isFallback);
    EXPECT_TRUE(log->contains(QStringLiteral("only https is used")));
    ZendarilReleaseRepository closed(logger,
                                     QStringLiteral("127.0.0.1:%1").arg(test::closedPort()));
    // An address without a scheme gets https, even for a loopback host; plain http has to be
    // written out.
    EXPECT_EQ(closed.checkUrl().scheme(), "https");

    // The view model soft-fails into the program.
    releases.scriptCheck(500, "{}");
    // At startup a failing release service counts as up to date, so an outage there does not lock
    // anyone out of the program.
    runTask(viewModel->checkRelease());
    EXPECT_EQ(viewModel->state().status, AppReleaseStatus::upToDate);
    EXPECT_TRUE(viewModel->state().isStartupApproved);
    EXPECT_EQ(gate.status(), ReleaseGateStatus::approved);
}

TEST_F(ReleaseCheckTest, AddressRules)
{
    // Surrounding spaces are trimmed, a missing scheme becomes https and the fixed path is added.
    // In the next case a loopback http address keeps its scheme, and its trailing slash is not
    // doubled.
    EXPECT_EQ(releaseCheckUrlFor(QStringLiteral(" releases.example.com ")).toString(),
              "https://releases.example.com/api/v1/morvantel/vesk/releases/check/");
    EXPECT_EQ(releaseCheckUrlFor(QStringLiteral("http://127.0.0.1:9/")).toString(),
              "http://127.0.0.1:9/api/v1/morvantel/vesk/releases/check/");
    struct Case
    {
        const char *address;
        bool secure;
    } cases[] = {{"https://cdn.example.com/a.exe", true}, {"http://cdn.example.com/a.exe", false},
                 {"http://127.0.0.1:8/a.exe", true},      {"http://localhost/a.exe", true},
                 {"http://[::1]:8/a.exe", true},          {"file:///tmp/a.exe", false},
                 {"ftp://cdn.example.com/a.exe", false},  {"https:///a.exe", false}};
    for (const Case &c : cases)
        EXPECT_EQ(isSecureReleaseAddress(QUrl(QString::fromLatin1(c.address))), c.secure)
            << c.address;
}

TEST_F(ReleaseCheckTest, UpdateDownloadsWithProgressAndVerifies)
{
    // The refused signature ends the update after the whole download, which leaves the transfer's
    // figures to be read without anything being launched or the program ending.
    launcher->signatureFailure = QStringLiteral("stop before the start");
    releases.setMode(DevReleaseService::Mode::updateAvailable);
    // Qt reports download progress at most every 100 ms.
    releases.setInstallerPacing(40);
    runTask(viewModel->checkRelease());
    QList<qint64> received;
    // Collects the byte counts of the download stage alone, leaving out the announcement made
    // before the first byte.
    QObject::connect(updates.get(), &AppAutoUpdateService::stateChanged, [&] {
        if (updates->state().status == AutoUpdateStatus::Downloading &&
            updates->state().receivedBytes > 0)
            received.append(updates->state().receivedBytes);
    });
    runUpdate();

    EXPECT_EQ(releases.installerRequests(), 1);
    // The installer is fetched without the Authorization header, so a session's credentials do not
    // go to the host that serves downloads.
    EXPECT_FALSE(releases.lastInstallerHadAuthorization());
    EXPECT_GT(received.size(), 2) << "progress came in steps";
    EXPECT_EQ(updates->state().totalBytes, releases.installer().size());
    EXPECT_EQ(updates->state().progress, 1.0);
    EXPECT_EQ(updates->state().filePath, installerPath());
    // The ".part" file is gone once the transfer is complete.
    EXPECT_FALSE(QFile::exists(installerPath() + ".part"));
    EXPECT_TRUE(launcher->launched.isEmpty());
    EXPECT_EQ(programEnds, 0);
    // The update is over, so the gate lets traffic through again.
    EXPECT_EQ(gate.status(), ReleaseGateStatus::approved);

    // Without a length the panel shows the received size alone and an empty bar.
    releases.setInstallerPacing(40, false);
    const auto panel = panelFor(false);
    QStringList texts;
    QList<double> fractions;
    QObject::connect(updates.get(), &AppAutoUpdateService::stateChanged, [&] {
        if (updates->state().status == AutoUpdateStatus::Downloading &&
            updates->state().receivedBytes > 0) {
            fractions.append(updates->state().progress);
            texts.append(panel->progressText());
        }
    });
    runUpdate();
    // Qt announces the size it counted with the last piece.
    ASSERT_GT(fractions.size(), 1);
    // Without a known total the fraction stays 0. The last value is left out because the total
    // becomes known with the final piece, and then the fraction is 1.
    EXPECT_TRUE(
        std::all_of(fractions.begin(), fractions.end() - 1, [](double f) { return f == 0; }));
    // The slash separates the received size from the total, so its absence means that the received
    // size stands alone.
    EXPECT_FALSE(texts.first().contains('/'));
    EXPECT_EQ(updates->state().progress, 1.0);
    // Sizes are counted in steps of 1024: 1536 / 1024 is 1.5.
    EXPECT_EQ(AppReleasePanel::formatSize(1536, "en"), "1.5 KB");
}

TEST_F(ReleaseCheckTest, OnWindowsAVerifiedInstallerRunsSilentlyAndTheProgramEnds)
{
    launcher->installs = true;
    releases.setMode(DevReleaseService::Mode::updateAvailable);
    runTask(viewModel->checkRelease());
    runUpdate();
    EXPECT_EQ(launcher->launched, QStringList{installerPath()});
    EXPECT_TRUE(launcher->verifiedOffTheGuiThread);
    // The arguments are compared whole and in order; they make the installer run without windows
    // or questions and without restarting the machine.
    EXPECT_EQ(launcher->launchArguments,
              QStringList({"/VERYSILENT", "/SUPPRESSMSGBOXES", "/NORESTART", "/SP-"}));
    EXPECT_EQ(updates->state().status, AutoUpdateStatus::Installing);
    // After a successful start the gate stays shut on purpose, unlike after a failure, where the
    // user goes on working and needs the backend.
    EXPECT_EQ(gate.status(), ReleaseGateStatus::blocked) << "nothing runs while it installs";
    // The program does not end in the same moment as the launch, so up to 2 s are allowed for it.
    EXPECT_TRUE(waitUntil([&] { return programEnds == 1; }, 2s));

    // An installer whose signature Windows does not trust is never started.
    launcher->launched.clear();
    // The second run uses the same services with a launcher that refuses the signature: the
    // installer is deleted and the gate opens again.
    launcher->signatureFailure = QStringLiteral("not signed");
    runUpdate();
    EXPECT_TRUE(launcher->launched.isEmpty());
    EXPECT_EQ(updates->state().status, AutoUpdateStatus::Failed);
    EXPECT_FALSE(QFile::exists(installerPath()));
    EXPECT_EQ(gate.status(), ReleaseGateStatus::approved);
}

TEST_F(ReleaseCheckTest, AChecksumMismatchRunsNothingAndRemovesTheFile)
{
    launcher->installs = true;
    releases.setMode(DevReleaseService::Mode::updateAvailable);
    // The release service now announces a checksum that does not fit the file it serves.
    releases.setChecksumMatches(false);
    runTask(viewModel->checkRelease());
    // An installer left behind by an earlier attempt is replaced, then removed with it.
    QFile old(installerPath());
    // A file already stands under the final name, so the download has to replace it. Its absence
    // afterwards shows that neither the old nor the new one stays behind.
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();

    runUpdate();
    EXPECT_EQ(updates->state().status, AutoUpdateStatus::Failed);
    EXPECT_TRUE(launcher->launched.isEmpty());
    EXPECT_FALSE(QFile::exists(installerPath()));
    EXPECT_FALSE(QFile::exists(installerPath() + ".part"));
    // The panel is created after the failure and still shows it, because it reads the update
    // service's state and does not depend on having watched the signals.
    const auto panel = panelFor(false);
    EXPECT_EQ(panel->progressKind(), "failed");
    EXPECT_EQ(panel->failure(), "app_update.error.checksum_mismatch");
    // After a failed update the browser is offered as the other way to get the release.
    EXPECT_TRUE(panel->offersBrowser());
    EXPECT_EQ(gate.status(), ReleaseGateStatus::approved);
    EXPECT_EQ(runTask(backendCall()).status, 200);
}

TEST_F(ReleaseCheckTest, CancellingStopsTheDownloadAndOpensTheGateAgain)
{
    releases.setMode(DevReleaseService::Mode::updateAvailable);
    // Pacing stretches the transfer so that there is time to look at it and cancel it midway.
    releases.setInstallerPacing(40);
    runTask(viewModel->checkRelease());
    const auto panel = panelFor(false);
    // Started but not awaited: the download runs on while the test looks at the panel and the
    // gate.
    auto update = viewModel->runUserUpdate(*updates, panel->inAppAddress(), "0.1.3",
                                           panel->expectedChecksum());
    // Waits for the first bytes, so that the cancel below hits a transfer already writing its
    // file.
    ASSERT_TRUE(waitUntil([&] { return updates->state().receivedBytes > 0; }));
    EXPECT_TRUE(panel->busy());
    EXPECT_FALSE(panel->closable());
    EXPECT_EQ(gate.status(), ReleaseGateStatus::blocked);
    EXPECT_EQ(gate.reason(), "Application update initiated by user");
    // Meanwhile the backend is out of reach.
    try {
        // During an update a backend request is refused at once as cancelled; it is not held as it
        // would be during a check.
        runTask(backendCall());
        ADD_FAILURE() << "a backend request passed the update's block";
    } catch (const ApiError &error) {
        EXPECT_EQ(error.type(), ApiErrorType::cancelled);
    }
    panel->cancel();
    // The cancel is only a request; the update must have wound up before the state, the folder and
    // the gate are looked at.
    runTask(std::move(update));

    // A cancel is no failure: the state goes back to Idle, and the panel has no error to show.
    EXPECT_EQ(updates->state().status, AutoUpdateStatus::Idle);
    EXPECT_TRUE(QDir(folder.path()).isEmpty()) << "no partial file is left";
    EXPECT_EQ(gate.status(), ReleaseGateStatus::approved);
    EXPECT_EQ(runTask(backendCall()).status, 200);
}

// Cancelled once the installer is in, the download asks Windows nothing about it: the answer
// would be thrown away, and a quit would wait seconds for the check.
TEST_F(ReleaseCheckTest, ACancelAfterTheInstallerArrivedChecksNoSignature)
{
    launcher->installs = true;
    // The hook runs inside canInstall, which puts the cancel between the end of the download and
    // the signature check.
    launcher->arrived = [this] { updates->cancel(); };
    releases.setMode(DevReleaseService::Mode::updateAvailable);
    runTask(viewModel->checkRelease());
    runUpdate();
    // Not asked at all, which is more than a verdict being ignored: the counter would show even a
    // check whose answer was dropped.
    EXPECT_EQ(launcher->verifications, 0);
    EXPECT_TRUE(launcher->launched.isEmpty());
    EXPECT_EQ(updates->state().status, AutoUpdateStatus::Idle);
    EXPECT_EQ(gate.status(), ReleaseGateStatus::approved);
}

TEST_F(ReleaseCheckTest, AFailedForcedUpdateKeepsTheForcedBlock)
{
    releases.setMode(DevReleaseService::Mode::forcedUpdate);
    releases.setChecksumMatches(false);
    runTask(viewModel->checkRelease());
    // The reason is kept to be compared after the update. The update puts its own block on the
    // gate meanwhile, so the status alone would not show whether the forced one came back.
    const std::optional<QString> forced = gate.reason();
    EXPECT_EQ(forced, "Force update required to 0.1.3");
    runUpdate();
    EXPECT_EQ(updates->state().status, AutoUpdateStatus::Failed);
    // The gate returns to what it was before the update, and that was blocked. Opening it here
    // would let a program that must be updated reach the backend.
    EXPECT_EQ(gate.status(), ReleaseGateStatus::blocked);
    EXPECT_EQ(gate.reason(), forced);
    EXPECT_EQ(viewModel->screen(), "forceUpdate");
}

// The panel updates in the app only with an artifact for this platform and architecture, served
// over https and carrying a checksum. For the other rows it offers the browser instead.
TEST_F(ReleaseCheckTest, OnlyThisBuildsArtifactWithAChecksumIsInstalled)
{
    struct Case
    {
        const char *name;
        QJsonObject artifact;
        bool inApp;
    } cases[] = {
        {"this build",
         {{"platform", "windows"},
          {"architecture", "x64"},
          {"download_url", "https://cdn.example.com/storage/v.exe"},
          {"checksum_sha256", "ab"}},
         true},
        {"another architecture",
         {{"platform", "windows"},
          {"architecture", "arm64"},
          {"download_url", "https://cdn.example.com/storage/v.exe"},
          {"checksum_sha256", "ab"}},
         false},
        {"no checksum",
         {{"platform", "windows"},
          {"architecture", "x64"},
          {"download_url", "https://cdn.example.com/storage/v.exe"}},
         false},
        {"plain http",
         {{"platform", "windows"},
          {"architecture", "x64"},
          {"download_url", "http://cdn.example.com/storage/v.exe"},
          {"checksum_sha256", "ab"}},
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QJsonObject answer = releases.checkAnswer();
        QJsonObject release = answer["latest_release"].toObject();
        release["artifacts"] = QJsonArray{c.artifact};
        answer["latest_release"] = release;
        releases.scriptCheck(200, QJsonDocument(answer).toJson());
        // No connectivity service and no heartbeat callback: the view model also works without
        // them.
        viewModel = std::make_unique<AppReleaseViewModel>(
            AppReleaseViewModel::Services{*repository, gate, translations, logger, nullptr});
        runTask(viewModel->checkRelease());
        const auto panel = panelFor(false);
        EXPECT_EQ(panel->canUpdateInApp(), c.inApp);
        EXPECT_EQ(panel->offersBrowser(), !c.inApp);
    }

    // Called anyway, the service refuses what the panel would not offer.
    for (const auto &[address, checksum] : std::vector<std::pair<QString, std::optional<QString>>>{
             {"http://cdn.example.com/storage/v.exe", "ab"},
             {releases.installerAddress(), std::nullopt},
             {"", "ab"}}) {
        // The service applies the rules itself and does not rely on the panel. Each of the three
        // is refused for one reason: plain http, no checksum, no address.
        runTask(updates->downloadAndInstall(address, "0.1.3", checksum));
        EXPECT_EQ(updates->state().status, AutoUpdateStatus::Failed) << qPrintable(address);
    }
    // Nothing in this test reached the installer, so the refusals came before any transfer.
    EXPECT_EQ(releases.installerRequests(), 0);
}

// The name comes from an address the server chose, so it is cut down to one plain file name. An
// encoded "../../evil.exe" leaves just evil.exe, ".." falls back to a name made from the version,
// a missing extension is added, and a space or semicolon becomes an underscore.
TEST_F(ReleaseCheckTest, InstallerNamesStayInTheirFolder)
{
    struct Case
    {
        const char *address;
        const char *name;
    } cases[] = {
        {"https://h/storage/Vesk-Setup.EXE", "Vesk-Setup.EXE"},
        {"https://h/storage/download", "download.exe"},
        {"https://h", "Vesk-Update-0.1.3.exe"},
        {"https://h/storage/..%2F..%2Fevil.exe", "evil.exe"},
        {"https://h/storage/%2E%2E", "Vesk-Update-0.1.3.exe"},
        {"https://h/storage/a%20b;c.exe", "a_b_c.exe"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(AppAutoUpdateService::installerFileName(QUrl(QString::fromLatin1(c.address)),
                                                          QStringLiteral("0.1.3")),
                  QString::fromLatin1(c.name))
            << c.address;
}

TEST_F(ReleaseCheckTest, ManualCheckAndMaintenanceRetry)
{
    QSignalSpy toasts(viewModel.get(), &AppReleaseViewModel::toastRequested);
    QSignalSpy dialogs(viewModel.get(), &AppReleaseViewModel::updateDialogRequested);
    // A first good check opens the gate, which the steps below then expect to find as it was.
    runTask(viewModel->checkRelease());
    ASSERT_EQ(gate.status(), ReleaseGateStatus::approved);

    // An update without a popup still opens the dialog when the user asked.
    releases.setMode(DevReleaseService::Mode::updateAvailable);
    runTask(viewModel->checkForUpdatesManually());
    EXPECT_EQ(dialogs.count(), 1);
    EXPECT_EQ(viewModel->state().status, AppReleaseStatus::updateAvailable);

    // Maintenance found by hand shows the screen but leaves the gate as it was.
    releases.setMode(DevReleaseService::Mode::maintenance);
    // A check by hand differs from the one at startup, where the same answer blocks the gate: here
    // just the screen changes.
    runTask(viewModel->checkForUpdatesManually());
    EXPECT_EQ(viewModel->screen(), "maintenance");
    EXPECT_EQ(gate.status(), ReleaseGateStatus::approved);
    EXPECT_EQ(toasts.last().at(0).toString(),
              QString::fromLatin1(DevReleaseService::kMaintenanceMessage));

    // A failed retry keeps the maintenance screen; a good one lifts it.
    releases.scriptCheck(503, "{}");
    runTask(viewModel->retryFromMaintenance());
    // A retry that gets no usable answer proves nothing about the maintenance, so the screen stays
    // and a toast tells the user that the check failed.
    EXPECT_EQ(viewModel->screen(), "maintenance");
    EXPECT_EQ(toasts.last().at(0).toString(), translations.translate("app_update.check_failed"));
    releases.setMode(DevReleaseService::Mode::allowed);
    runTask(viewModel->retryFromMaintenance());
    EXPECT_EQ(viewModel->screen(), "content");
    EXPECT_EQ(gate.status(), ReleaseGateStatus::approved);
    EXPECT_EQ(toasts.last().at(0).toString(), translations.translate("app_update.already_latest"));

    // A failed manual check says so.
    releases.scriptCheck(500, "{}");
    runTask(viewModel->checkForUpdatesManually());
    // At startup the same 500 passes as up to date. Here the user asked and is waiting for an
    // answer, so it becomes an error with a message.
    EXPECT_EQ(viewModel->state().status, AppReleaseStatus::error);
    EXPECT_EQ(viewModel->state().message, translations.translate("app_update.check_failed"));
}

TEST_F(ReleaseCheckTest, OfflineStartAndReconnect)
{
    QDateTime now = QDateTime::currentDateTime();
    // The view model reads the time through this callback, so moving now moves the cooldown
    // without any waiting.
    viewModel = std::make_unique<AppReleaseViewModel>(AppReleaseViewModel::Services{
        *repository, gate, translations, logger, connectivity.get(), {}, [&] { return now; }});
    connectivity->markOffline();
    runTask(viewModel->checkRelease());
    // Offline the program starts without asking the release service; the status stays initial
    // because nothing was learned.
    EXPECT_EQ(gate.status(), ReleaseGateStatus::approved);
    EXPECT_EQ(viewModel->state().status, AppReleaseStatus::initial);
    EXPECT_EQ(releases.checkCount(), 0);

    // Back online: a silent check at once, which still blocks on maintenance.
    releases.setMode(DevReleaseService::Mode::maintenance);
    connectivity->markOnline();
    ASSERT_TRUE(waitUntil([&] { return releases.checkCount() == 1; }));
    ASSERT_TRUE(waitUntil([&] { return viewModel->screen() == "maintenance"; }));
    // The approval given offline was provisional: the first answer after reconnecting can still
    // shut the gate.
    EXPECT_EQ(gate.status(), ReleaseGateStatus::blocked);

    // Two minutes later: within the cooldown.
    now = now.addSecs(120);
    connectivity->markOffline();
    connectivity->markOnline();
    // Leaves time for a request that should not come; without it the unchanged count would prove
    // nothing.
    spin(100ms);
    EXPECT_EQ(releases.checkCount(), 1);
    EXPECT_TRUE(log->contains(QStringLiteral("skipped due to 5m cooldown")));
}

// Every way an update can fail is told in the window's language: the service hands the panel a
// key that each language's file has, never an English sentence.
TEST_F(ReleaseCheckTest, FailuresAreTranslationKeysInEveryLanguage)
{
    // Runs one update that has to fail and returns the key it left. The state is checked too, so a
    // key left over from the run before cannot pass for a new one after a success.
    const auto failureOf = [&](const QString &address, std::optional<QString> checksum) {
        runTask(updates->downloadAndInstall(address, QStringLiteral("0.1.3"), checksum));
        EXPECT_EQ(updates->state().status, AutoUpdateStatus::Failed) << address.toStdString();
        return updates->errorText();
    };
    releases.setMode(DevReleaseService::Mode::updateAvailable);
    runTask(viewModel->checkRelease());
    // The elements of a braced list are evaluated from left to right, so each key is read before
    // the next run replaces it. The last two runs do go to the server: one gets a file that does
    // not match "ab", the other asks for an address that is not there.
    QStringList keys{
        failureOf(QString(), QStringLiteral("ab")),
        failureOf(QStringLiteral("http://updates.example.com/Vesk.exe"), QStringLiteral("ab")),
        failureOf(releases.installerAddress(), std::nullopt),
        failureOf(releases.installerAddress(), QStringLiteral("ab")),
        failureOf(releases.installerAddress() + QStringLiteral("-missing"), QStringLiteral("ab"))};
    EXPECT_EQ(keys,
              QStringList({"app_update.error.invalid_address", "app_update.error.not_https",
                           "app_update.error.no_checksum", "app_update.error.checksum_mismatch",
                           "app_update.error.download_failed"}));
    launcher->installs = true;
    launcher->signatureFailure = QStringLiteral("not signed");
    runUpdate();
    keys.append(updates->errorText());
    // The signature has to pass again, or the update would stop there and the failing launch would
    // not be reached.
    launcher->signatureFailure.reset();
    launcher->launchFailure = QStringLiteral("no");
    runUpdate();
    keys.append(updates->errorText());
    // The first five keys were compared above; from index 5 on come the two of the launcher.
    EXPECT_EQ(keys.mid(5),
              QStringList({"app_update.error.not_trusted", "app_update.error.launch_failed"}));

    for (const char *language : {"fa", "ar", "en"}) {
        QFile file(QDir(AppPaths::assetsFolder())
                       .filePath(QStringLiteral("l10n/%1.json").arg(QLatin1String(language))));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        JsonTranslator texts;
        texts.setTexts(QJsonDocument::fromJson(file.readAll()).object());
        // The four added keys are not provoked in this test but can reach the panel too, so each
        // language's file must hold them as well. An empty lookup means that a text is missing.
        for (const QString &key :
             keys + QStringList{"app_update.error.no_folder", "app_update.error.not_saved",
                                "app_update.error.failed", "app_update.from_package_manager"})
            EXPECT_FALSE(texts.lookup(key).isEmpty()) << language << " " << key.toStdString();
    }
}

// An installer offered over plain http is refused, and the panel says so instead of showing
// nothing.
TEST_F(ReleaseCheckTest, AnUpdateNotServedOverHttpsSaysWhy)
{
    releases.setMode(DevReleaseService::Mode::updateAvailable);
    QByteArray answer = QJsonDocument(releases.checkAnswer()).toJson();
    answer.replace(releases.installerAddress().toUtf8(),
                   QByteArray("http://updates.example.com/Vesk-Setup-0.1.3-x64.exe"));
    // Guards the replacement: had the address not been found, the test would go on with an answer
    // that is perfectly usable.
    ASSERT_TRUE(answer.contains("updates.example.com"));
    releases.scriptCheck(200, answer);
    runTask(viewModel->checkRelease());
    const auto panel = panelFor(false);
    EXPECT_FALSE(panel->canUpdateInApp());
    EXPECT_EQ(panel->failure(), "app_update.error.not_https");
    QStringList toasts;
    QObject::connect(panel.get(), &AppReleasePanel::toastRequested,
                     [&](const QString &key) { toasts.append(key); });
    // Pressing the button all the same gives a toast with the reason and starts no transfer.
    panel->downloadAndInstall();
    EXPECT_EQ(toasts, QStringList{"app_update.error.not_https"});
    EXPECT_EQ(releases.installerRequests(), 0);
}

// A build that runs no installers never fetches the Windows one, neither in the app nor through
// the browser: its updates come from the system's package manager, and the panel says so.
TEST_F(ReleaseCheckTest, WhereInstallersAreNotRunNoneIsFetched)
{
    launcher->installs = false;
    releases.setMode(DevReleaseService::Mode::updateAvailable);
    runTask(viewModel->checkRelease());
    const auto panel = panelFor(false);
    EXPECT_TRUE(panel->fromPackageManager());
    EXPECT_FALSE(panel->canUpdateInApp());
    // Unlike the other cases without an in-app update, the browser is not offered either, since
    // the file it would fetch is a Windows installer.
    EXPECT_FALSE(panel->offersBrowser());
    // Called anyway, the service refuses before any transfer.
    runTask(viewModel->runUserUpdate(*updates, releases.installerAddress(), "0.1.3",
                                     panel->expectedChecksum()));
    EXPECT_EQ(updates->state().status, AutoUpdateStatus::Failed);
    EXPECT_EQ(updates->errorText(), "app_update.from_package_manager");
    EXPECT_EQ(releases.installerRequests(), 0);
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
    EXPECT_EQ(gate.status(), ReleaseGateStatus::approved);
}

// The release client is not the shared one, yet crash reporting sees its requests the same
// way: each check traced, a 5xx answer reported as a failure.
TEST_F(ReleaseCheckTest, TheReleaseCheckIsTracedForCrashReporting)
{
    CrashReportOptions options;
    options.address = QStringLiteral("http://0123456789abcdef0123456789abcdef@127.0.0.1:%1/42")
                          .arg(QUrl(backend.baseAddress()).port());
    // Every request is traced at a rate of 1.0; with sampling the counts below would vary from run
    // to run.
    options.traceSampleRate = 1.0;
    CrashReportClient reports(options);
    ASSERT_TRUE(reports.isEnabled());
    repository->attachCrashReportTracing(&reports);
    // Waits until nothing is left to send and then returns the bodies of all events so far, not
    // just the new ones. That is why the count goes from 2 to 3 and does not start again.
    const auto events = [&] {
        EXPECT_TRUE(waitUntil([&] { return reports.pendingSends() == 0; }));
        QList<QByteArray> bodies;
        for (const auto &request : backend.requests())
            if (request.path.contains(QLatin1String("crash-reports/42/events")))
                bodies.append(request.body);
        return bodies;
    };

    releases.scriptCheck(503, "{}");
    EXPECT_TRUE(runTask(repository->checkReleaseStatus(ReleaseIdentity::running())).isFallback);
    QList<QByteArray> sent = events();
    ASSERT_EQ(sent.size(), 2) << "a trace and the failure";
    for (const QByteArray &body : sent) {
        EXPECT_TRUE(body.contains("503")) << body.constData();
        EXPECT_TRUE(body.contains("releases/check")) << body.constData();
    }
    // Of the two events, which both name the address and the status, exactly one carries the
    // client's trace marker; the other is the failure.
    EXPECT_EQ(std::count_if(sent.begin(), sent.end(),
                            [](const QByteArray &body) { return body.contains("http.client"); }),
              1);

    // The scripted 503 served one check. This one gets the regular answer and adds a single event,
    // the trace.
    runTask(repository->checkReleaseStatus(ReleaseIdentity::running()));
    EXPECT_EQ(events().size(), 3) << "a good answer is traced alone";
}

// Started from the panel and forgotten, the update must end in its failed state whatever goes
// wrong, or the panel shows progress for ever and the gate keeps every request out.
TEST_F(ReleaseCheckTest, AnUnexpectedFailureStillEndsTheUpdate)
{
    // Differs from a launcher that reports a failure: here the call throws, which the update
    // service has to turn into an ordinary failed state.
    struct Thrower : FakeLauncher
    {
        std::optional<QString> launch(const QString &, const QStringList &) override
        {
            throw std::runtime_error("spawn failed");
        }
    };
    const auto thrower = std::make_shared<Thrower>();
    thrower->installs = true;
    struct Case
    {
        const char *name;
        AppAutoUpdateService::Platform platform;
    } cases[] = {
        {"no folder to ask",
         {launcher,
          []() -> std::optional<QString> { throw std::runtime_error("no temporary folder"); },
          [] {}}},
        {"a launcher that throws",
         {thrower, [this] { return std::optional(folder.path()); }, [] {}}},
    };
    releases.setMode(DevReleaseService::Mode::updateAvailable);
    runTask(viewModel->checkRelease());
    for (Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The platform is fixed when the service is built, so each case needs a new one, and the
        // panel has to be made after it to hold the right pointer.
        updates = std::make_unique<AppAutoUpdateService>(*api, c.platform);
        const auto panel = panelFor(false);
        // Started the way the button does it, with no task to await, so the outcome is read from
        // the state.
        panel->downloadAndInstall();
        ASSERT_TRUE(waitUntil([&] { return updates->state().status == AutoUpdateStatus::Failed; }));
        // An exception has no message for the user, so the general key stands in for it, whatever
        // was thrown.
        EXPECT_EQ(updates->errorText(), "app_update.error.failed");
        EXPECT_EQ(panel->progressKind(), "failed");
        EXPECT_TRUE(panel->offersBrowser());
        // The block was for the download alone.
        EXPECT_EQ(gate.status(), ReleaseGateStatus::approved);
    }
}

} // namespace

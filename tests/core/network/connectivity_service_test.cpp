/*
 * Checks how ConnectivityService moves between online and offline, using loopback ports that
 * refuse, accept or stay silent. Changes come from two sides: probes run by checkNow(), where
 * going offline takes two failures in a row, and markOffline() and markOnline(), which act on a
 * single call. Coming back online also runs the recovery hook. The fixture captures the log, which
 * tells a real transition from a repeated call, and sets VESK_TEST_MODE, under which a newly built
 * service leaves its probe timer off.
 */
#include "core/network_fixture.h"
#include "support/loopback.h"

#include <QElapsedTimer>

using namespace vesk;
using namespace vesk::test;
using namespace std::chrono_literals;

namespace {

class ConnectivityTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        qputenv("VESK_TEST_MODE", "1");
        LogFacility::instance().setPrinting(false);
        log = std::make_shared<CapturedLog>();
        handle = LogFacility::instance().addSink(log);
    }
    void TearDown() override
    {
        LogFacility::instance().removeSink(handle);
        LogFacility::instance().setPrinting(true);
        // The environment belongs to the whole process, so a test that unset the variable must not
        // leave it that way for the next one.
        qputenv("VESK_TEST_MODE", "1");
    }

    static QString closedAddress()
    {
        return QStringLiteral("http://127.0.0.1:%1").arg(closedPort());
    }

    std::shared_ptr<CapturedLog> log;
    int handle = 0;
    std::shared_ptr<AppLogger> logger = AppLogger::create();
};

TEST_F(ConnectivityTest, TwoFailedProbesGoOfflineAndOneSuccessComesBack)
{
    // Listening once and closing yields a port that refuses now and can be opened again below, so
    // one service sees its address go down and come back.
    QTcpServer backend;
    ASSERT_TRUE(backend.listen(QHostAddress::LocalHost, 0));
    const quint16 port = backend.serverPort();
    backend.close();

    ConnectivityService service(QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port)), logger);
    int hookRuns = 0;
    service.setOnRecoveredOnline([&]() -> QCoro::Task<> {
        ++hookRuns;
        co_return;
    });
    QElapsedTimer timer;
    timer.start();
    // The result is that of the probe, not the state: it is false while the service still counts
    // as online. The second failure goes offline and logs it; the third changes nothing and adds
    // no log line.
    EXPECT_FALSE(runTask(service.checkNow()));
    EXPECT_FALSE(service.isOffline()) << "one failed probe changes nothing";
    EXPECT_FALSE(runTask(service.checkNow()));
    EXPECT_TRUE(service.isOffline());
    EXPECT_LT(timer.elapsed(), 1000) << "a refused probe fails at once, not at its time-out";
    EXPECT_TRUE(log->contains(QStringLiteral(
        "Backend server unreachable (2 consecutive probe failures). Transitioned to OFFLINE.")));
    EXPECT_FALSE(runTask(service.checkNow()));
    EXPECT_EQ(log->count(QStringLiteral("Backend server unreachable")), 1);

    ASSERT_TRUE(backend.listen(QHostAddress::LocalHost, port));
    // Nothing here writes an HTTP reply, so for a plain http address an open port is enough to
    // count as reachable.
    EXPECT_TRUE(runTask(service.checkNow()));
    EXPECT_FALSE(service.isOffline());
    EXPECT_TRUE(log->contains(QStringLiteral("Network connection restored. Back online.")));
    EXPECT_EQ(hookRuns, 1);
    EXPECT_EQ(service.consecutiveFailures(), 0);
}

TEST_F(ConnectivityTest, MarkOfflineAndOnlineFromTraffic)
{
    ConnectivityService service{QUrl(closedAddress()), logger};
    int hookRuns = 0;
    service.setOnRecoveredOnline([&]() -> QCoro::Task<> {
        ++hookRuns;
        throw std::runtime_error("profile read failed");
        // This line is never reached, but it makes the lambda a coroutine, so the exception is
        // kept in the returned task instead of escaping from the call.
        co_return;
    });
    service.markOffline();
    EXPECT_TRUE(service.isOffline());
    EXPECT_TRUE(
        log->contains(QStringLiteral("Marked offline by network event: Connection refused")));
    service.markOffline(QStringLiteral("again"));
    EXPECT_FALSE(log->contains(QStringLiteral("again")));

    service.markOnline();
    service.markOnline();
    EXPECT_FALSE(service.isOffline());
    EXPECT_EQ(hookRuns, 1);
    EXPECT_TRUE(
        log->contains(QStringLiteral("Error in onRecoveredOnline hook: profile read failed")));
}

TEST_F(ConnectivityTest, ProbeTimerFollowsStateOutsideTestMode)
{
    ConnectivityService quiet{QUrl(closedAddress()), logger};
    EXPECT_FALSE(quiet.isProbeTimerActive());
    runTask(quiet.checkNow()); // still works on demand
    EXPECT_FALSE(quiet.isProbeTimerActive());

    // Unset only after quiet was built, so the two services differ in the mode they were
    // constructed in.
    qunsetenv("VESK_TEST_MODE");
    ConnectivityService service{QUrl(closedAddress()), logger};
    EXPECT_TRUE(service.isProbeTimerActive());
    EXPECT_EQ(service.probePeriod(), std::chrono::milliseconds(60s));
    service.markOffline();
    EXPECT_EQ(service.probePeriod(), std::chrono::milliseconds(8s));
    service.markOnline();
    EXPECT_EQ(service.probePeriod(), std::chrono::milliseconds(60s));
}

TEST_F(ConnectivityTest, TlsProbeIsBoundedAndASecondCheckDoesNotProbeAgain)
{
    // Accepts the connection and never answers the TLS handshake.
    SilentListener silent;
    ConnectivityService service(QUrl(QStringLiteral("https://127.0.0.1:%1").arg(silent.port())),
                                logger);
    auto first = service.checkNow();
    // Once the listener holds the connection, the first probe is surely under way when the second
    // check is made. That check then answers true because no failure has been counted yet, not
    // because a probe succeeded.
    ASSERT_TRUE(waitUntil([&] { return silent.held.size() == 1; }));
    EXPECT_TRUE(service.isChecking());
    EXPECT_TRUE(runTask(service.checkNow(), 1s)) << "answers the current state at once";
    EXPECT_FALSE(runTask(std::move(first), 10s)) << "a probe that times out counts as failed";
    EXPECT_FALSE(service.isChecking());
    EXPECT_EQ(silent.held.size(), 1u) << "the explicit port was probed with one connection";
}

TEST_F(ConnectivityTest, VpnInterfaces)
{
    // The rows fix the matching: case is ignored (TailScale0), a VPN name may sit inside a longer
    // one (my-openvpn), and wg counts when digits follow (wg12) but not a letter (wgx).
    const std::vector<std::pair<QString, bool>> rows{
        {QStringLiteral("tun0"), true},       {QStringLiteral("wg12"), true},
        {QStringLiteral("TailScale0"), true}, {QStringLiteral("my-openvpn"), true},
        {QStringLiteral("ppp"), true},        {QStringLiteral("eth0"), false},
        {QStringLiteral("wgx"), false},       {QStringLiteral("enp3s0"), false},
    };
    for (const auto &[name, vpn] : rows)
        EXPECT_EQ(ConnectivityService::looksLikeVpn(name), vpn) << name.toStdString();

    ConnectivityService service{QUrl(closedAddress()), logger};
    service.setInterfaceLister([] {
        return QStringList{QStringLiteral("lo"), QStringLiteral("wg0")};
    });
    service.refreshVpnState();
    EXPECT_TRUE(service.isVpnActive());
    service.setInterfaceLister([] {
        return QStringList{QStringLiteral("lo"), QStringLiteral("eth0")};
    });
    service.refreshVpnState();
    EXPECT_FALSE(service.isVpnActive());
}

} // namespace

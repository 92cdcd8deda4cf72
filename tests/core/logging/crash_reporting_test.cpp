#include "core/logging/app_logger.h"
#include "core/logging/crash_report_log_bridge.h"
#include "core/logging/crash_report_provider_observer.h"
#include "core/logging/crash_reporting.h"
#include "devserver/dev_server.h"

#include "support/run_task.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using namespace vesk;

namespace {

const QString kKey = "0123456789abcdef0123456789abcdef";

struct EnvGuard
{
    explicit EnvGuard(const char *name)
        : name_(name), had_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name))
    {}
    ~EnvGuard()
    {
        if (had_)
            qputenv(name_, old_);
        else
            qunsetenv(name_);
    }
    const char *name_;
    bool had_;
    QByteArray old_;
};

class CrashReportingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        LogFacility::instance().setPrinting(false);
        ASSERT_NE(server.listenLocal(0), 0);
        qputenv("VESK_CRASH_REPORTING_ADDRESS", address().toUtf8());
    }
    void TearDown() override
    {
        // The process's client from runWithCrashReporting; its end also clears "current".
        delete CrashReportClient::current();
        LogFacility::instance().setPrinting(true);
    }

    QString address() const
    {
        return QString("http://%1@127.0.0.1:%2/42").arg(kKey).arg(server.port());
    }

    // The events the stand-in service received, as JSON.
    QList<QJsonObject> received() const
    {
        QList<QJsonObject> events;
        for (const dev::LoggedRequest &r : server.requests())
            if (r.path.startsWith("crash-reports/42/events/"))
                events.append(QJsonDocument::fromJson(r.body).object());
        return events;
    }

    std::unique_ptr<CrashReportClient> startClient()
    {
        CrashReportOptions options;
        applySystemCrashReportOptions(options);
        return std::make_unique<CrashReportClient>(options);
    }

    EnvGuard addressGuard{"VESK_CRASH_REPORTING_ADDRESS"};
    dev::DevServer server;
};

TEST_F(CrashReportingTest, OffUnlessAUsableAddressIsConfigured)
{
    struct Case
    {
        QString address;
        bool configured;
        bool enabled;
    } cases[] = {
        {"", false, false},
        {"   ", false, false},
        {"https://" + kKey + "@crash.example.org/42", true, true},
        // Reports leave this machine only encrypted.
        {"http://" + kKey + "@crash.example.org/42", true, false},
        {"https://NOTAKEY@crash.example.org/42", true, false},
        {"https://" + kKey + "@crash.example.org/", true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.address.toStdString());
        qputenv("VESK_CRASH_REPORTING_ADDRESS", c.address.toUtf8());
        EXPECT_EQ(isCrashReportingConfigured(), c.configured);
        EXPECT_EQ(startClient()->isEnabled(), c.enabled);
    }
}

TEST_F(CrashReportingTest, ExceptionsCarryReleaseTagsAndMaskedBreadcrumbs)
{
    EnvGuard release("VESK_CRASH_REPORTING_RELEASE");
    qputenv("VESK_CRASH_REPORTING_RELEASE", "Other@9.9.9");
    test::runTask(runWithCrashReporting(applySystemCrashReportOptions, nullptr));
    CrashReportClient *client = CrashReportClient::current();
    ASSERT_NE(client, nullptr);
    client->setTag("window", "primary");

    auto bridge = std::make_shared<CrashReportLogBridge>(client);
    const int handle = LogFacility::instance().addSink(bridge);
    AppLogger::instance()->info("GET https://api.example.org/x?token=abc123secret");
    LogFacility::instance().removeSink(handle);

    captureCrashReportException("boom at https://api.example.org/a?access_token=tok987secret",
                                "#0 main()", {{"provider", "shellViewModelProvider"}});
    ASSERT_TRUE(
        test::waitUntil([&] { return received().size() == 1 && client->pendingSends() == 0; }));

    const QJsonObject event = received().first();
    EXPECT_EQ(event["release"], "Vesk@0.1.2+60");
    EXPECT_EQ(event["environment"], "production");
    EXPECT_EQ(event["tags"].toObject()["window"], "primary");
    EXPECT_EQ(event["tags"].toObject()["provider"], "shellViewModelProvider");
    EXPECT_EQ(event["exceptions"].toArray().first().toObject()["stacktrace"], "#0 main()");
    const QByteArray body = QJsonDocument(event).toJson();
    EXPECT_TRUE(body.contains("api.example.org"));
    EXPECT_FALSE(body.contains("abc123secret"));
    EXPECT_FALSE(body.contains("tok987secret"));
}

TEST_F(CrashReportingTest, LogRecordsBecomeBreadcrumbsWithTheirLevelAndData)
{
    auto client = startClient();
    auto bridge = std::make_shared<CrashReportLogBridge>(client.get());
    const int handle = LogFacility::instance().addSink(bridge);
    const struct
    {
        LogLevel level;
        const char *title;
        const char *key;
        const char *expectedLevel;
    } rows[] = {
        {LogLevel::Debug, "debug", "", "debug"},
        {LogLevel::Warning, "http-error", "", "warning"},
        {LogLevel::Error, "error", "", "error"},
        {LogLevel::Critical, "qt.scenegraph", "render-loop", "fatal"},
    };
    for (const auto &row : rows)
        LogFacility::instance().write({row.level, row.title, "line", {}, {}, row.key, {}});
    LogFacility::instance().removeSink(handle);
    client->captureException({"StateError", "after the lines", {}});
    ASSERT_TRUE(
        test::waitUntil([&] { return received().size() == 1 && client->pendingSends() == 0; }));

    const QJsonArray breadcrumbs = received().first()["breadcrumbs"].toArray();
    ASSERT_EQ(breadcrumbs.size(), std::size(rows));
    for (qsizetype i = 0; i < breadcrumbs.size(); ++i) {
        const QJsonObject crumb = breadcrumbs[i].toObject();
        SCOPED_TRACE(rows[i].title);
        EXPECT_EQ(crumb["level"], rows[i].expectedLevel);
        EXPECT_EQ(crumb["category"], rows[i].title);
        QJsonObject data{{"title", rows[i].title}};
        if (*rows[i].key)
            data.insert("key", rows[i].key);
        EXPECT_EQ(crumb["data"].toObject(), data);
    }
}

TEST_F(CrashReportingTest, LinesFromSeveralThreadsAtOnceAreKeptWhole)
{
    // Qt's messages reach the bridge on whichever thread wrote them (the render, loader and
    // network threads), beside the GUI thread's own lines.
    auto client = startClient();
    const int handle =
        LogFacility::instance().addSink(std::make_shared<CrashReportLogBridge>(client.get()));
    constexpr int kThreads = 6;
    constexpr int kLines = 2000;
    std::vector<std::thread> writers;
    for (int t = 0; t < kThreads; ++t)
        writers.emplace_back([t] {
            for (int i = 0; i < kLines; ++i)
                LogFacility::instance().write(
                    {LogLevel::Debug, QString("thread-%1").arg(t), "line", {}, {}, {}, {}});
        });
    for (int i = 0; i < kLines; ++i)
        LogFacility::instance().write({LogLevel::Info, "gui", "line", {}, {}, {}, {}});
    for (std::thread &writer : writers)
        writer.join();
    LogFacility::instance().removeSink(handle);

    const std::deque<CrashReportBreadcrumb> crumbs = client->breadcrumbs();
    ASSERT_EQ(int(crumbs.size()), client->options().maxBreadcrumbs);
    for (const CrashReportBreadcrumb &crumb : crumbs)
        ASSERT_TRUE(crumb.category == "gui" || crumb.category.startsWith("thread-"))
            << crumb.category.toStdString();
}

TEST_F(CrashReportingTest, AppHangEventsAreDropped)
{
    auto client = startClient();
    client->captureException({"App Hanging", "main thread blocked", {}});
    client->captureException({"Error", "App hanging for 2000 ms", {}});
    client->captureException({"StateError", "real failure", {}});
    ASSERT_TRUE(
        test::waitUntil([&] { return client->pendingSends() == 0 && !received().isEmpty(); }));
    test::spin(std::chrono::milliseconds(100));
    ASSERT_EQ(received().size(), 1);
    EXPECT_EQ(received().first()["message"], "real failure");
    // An event without exceptions goes through.
    EXPECT_TRUE(dropAppHangEvents(CrashReportEvent{}).has_value());
}

TEST_F(CrashReportingTest, RequestTracesAndFailedRequestsAreSent)
{
    auto client = startClient();
    client->traceRequest("GET", "https://api.example.org/api/v1/workspaces/", 200, 35);
    client->captureFailedRequest("POST", "https://api.example.org/api/v1/tasks/", 500);
    ASSERT_TRUE(
        test::waitUntil([&] { return received().size() == 2 && client->pendingSends() == 0; }));
    const auto events = received();
    const auto trace = events[0]["type"] == "transaction" ? events[0] : events[1];
    const auto failure = events[0]["type"] == "transaction" ? events[1] : events[0];
    EXPECT_EQ(trace["extra"].toObject()["status_code"], 200);
    EXPECT_EQ(failure["type"], "event");
    EXPECT_EQ(failure["extra"].toObject()["status_code"], 500);
}

TEST_F(CrashReportingTest, ProviderFailureIsLoggedAndTaggedByTypeWhenUnnamed)
{
    struct Unnamed
    {};
    test::runTask(runWithCrashReporting(applySystemCrashReportOptions, nullptr));
    auto observer = std::make_shared<CrashReportProviderObserver>(AppLogger::instance());
    const Provider<Unnamed> failing{{}, [](ProviderContainer &) -> std::shared_ptr<Unnamed> {
                                        throw std::runtime_error("cannot build");
                                    }};
    {
        ProviderContainer container({}, {observer});
        EXPECT_THROW(container.read(failing), std::runtime_error);
    }
    ASSERT_TRUE(test::waitUntil([&] { return received().size() == 1; }));
    const QJsonObject tags = received().first()["tags"].toObject();
    EXPECT_EQ(tags["source"], "providers");
    EXPECT_TRUE(tags["provider"].toString().contains("Unnamed"));

    bool logged = false;
    for (const LogRecord &r : LogFacility::instance().history())
        logged |= r.message.startsWith("Provider failure in ") && r.error == "cannot build";
    EXPECT_TRUE(logged);
}

} // namespace

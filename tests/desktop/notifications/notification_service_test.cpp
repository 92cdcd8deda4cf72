// The process's desktop notifications over a facility of the test's own: the setting gate,
// one toast per identifier, the shared and retried initialisation and the hand-over of
// clicked payloads.

#include "desktop/notifications/notification_service.h"

#include "desktop/notifications/fake_toast_facility.h"
#include "support/recording_logger.h"
#include "support/run_task.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace vesk;
using vesk::test::FakeToastFacility;
using vesk::test::RecordingLogger;
using vesk::test::runTask;

namespace {

class NotificationServiceTest : public testing::Test
{
protected:
    void show(const QString &id, const QString &payload = QStringLiteral("{}"))
    {
        runTask(
            service.showNotification(id, QStringLiteral("Title"), QStringLiteral("Body"), payload));
    }
    QStringList loggedMessages() const
    {
        QStringList lines;
        for (const LogRecord &record : logger->records)
            lines << record.message;
        return lines;
    }

    std::shared_ptr<FakeToastFacility> facility = std::make_shared<FakeToastFacility>();
    std::shared_ptr<RecordingLogger> logger = std::make_shared<RecordingLogger>();
    bool enabled = true;
    NotificationService service{facility, logger, [this] { return enabled; }};
};

TEST_F(NotificationServiceTest, showsEachIdentifierOnceAndForgetsTheOldestAfterAThousand)
{
    show(QStringLiteral("n1"), QStringLiteral("{\"id\":\"n1\"}"));
    show(QStringLiteral("n1"));
    ASSERT_EQ(facility->shown.size(), 1);
    EXPECT_EQ(facility->shown[0].title, QStringLiteral("Title"));
    EXPECT_EQ(facility->shown[0].payload, QStringLiteral("{\"id\":\"n1\"}"));
    EXPECT_EQ(facility->shown[0].numericId, NotificationService::toastIdFor(QStringLiteral("n1")));
    EXPECT_GE(facility->shown[0].numericId, 0);

    for (int i = 2; i <= 1001; ++i)
        show(QStringLiteral("n%1").arg(i));
    EXPECT_EQ(facility->shown.size(), 1001);
    // n1 was the oldest of 1001 and is forgotten; n2 is still remembered.
    show(QStringLiteral("n2"));
    show(QStringLiteral("n1"));
    EXPECT_EQ(facility->shown.size(), 1002);
    EXPECT_EQ(facility->shown.last().payload, QStringLiteral("{}"));
    EXPECT_EQ(facility->initializations, 1);
}

// Closing names the notification by the number it was shown under; before the facility is
// set up nothing can be on screen, so nothing is asked. A closed one may be shown again.
TEST_F(NotificationServiceTest, closingAsksTheFacilityByTheShownNumber)
{
    runTask(service.closeNotification(QStringLiteral("n1")));
    EXPECT_TRUE(facility->closed.isEmpty());
    show(QStringLiteral("n1"));
    runTask(service.closeNotification(QStringLiteral("n1")));
    EXPECT_EQ(facility->closed, QList<int>{NotificationService::toastIdFor(QStringLiteral("n1"))});
    // Once taken away it may be shown again.
    show(QStringLiteral("n1"));
    EXPECT_EQ(facility->shown.size(), 2);
}

TEST_F(NotificationServiceTest, theSettingOffShowsNothingAndSaysSo)
{
    enabled = false;
    show(QStringLiteral("n1"));
    EXPECT_TRUE(facility->shown.isEmpty());
    EXPECT_EQ(facility->initializations, 0);
    EXPECT_TRUE(loggedMessages().contains(
        QStringLiteral("Notifications: delivery skipped (enabled=false, webPush=false)")));
    // Turned on later, the same notification is shown: a skipped one was never remembered.
    enabled = true;
    show(QStringLiteral("n1"));
    EXPECT_EQ(facility->shown.size(), 1);
}

TEST(NotificationSetting, onlyTheJsonValueTrueCounts)
{
    const struct
    {
        const char *file;
        bool on;
    } cases[] = {{R"({"notificationsEnabled":true})", true},
                 {R"({"notificationsEnabled":false})", false},
                 {R"({"notificationsEnabled":"true"})", false},
                 {R"({"notificationsEnabled":1})", false},
                 {R"({})", false}};
    for (const auto &c : cases)
        EXPECT_EQ(NotificationService::isEnabledIn(QJsonDocument::fromJson(c.file).object()), c.on)
            << c.file;
}

TEST_F(NotificationServiceTest, aFailedInitialisationIsTriedAgainByTheNextCall)
{
    facility->answer = false;
    show(QStringLiteral("n1"));
    EXPECT_TRUE(facility->shown.isEmpty());
    EXPECT_TRUE(loggedMessages().contains(
        QStringLiteral("Notifications: delivery skipped, OS permission unavailable")));
    EXPECT_FALSE(runTask(service.requestPermission(true)));

    facility->answer = true;
    facility->throwOnInitialize = true;
    EXPECT_FALSE(runTask(service.ensureInitialized()));
    EXPECT_TRUE(loggedMessages().contains(QStringLiteral("Notifications: initialization failed")));

    facility->throwOnInitialize = false;
    EXPECT_TRUE(runTask(service.requestPermission(false)));
    show(QStringLiteral("n1"));
    EXPECT_EQ(facility->shown.size(), 1);
    EXPECT_EQ(facility->initializations, 4);
    EXPECT_EQ(facility->lastSetup.appUserModelId, QStringLiteral("Morvantel.Vesk.Desktop"));
}

TEST_F(NotificationServiceTest, concurrentCallersShareOneInitialisation)
{
    facility->hold = true;
    bool first = false;
    bool second = false;
    // Named: a coroutine lambda must outlive its suspension.
    const auto wait = [this](bool &answer) -> QCoro::Task<> {
        answer = co_await service.ensureInitialized();
    };
    auto a = wait(first);
    auto b = wait(second);
    EXPECT_EQ(facility->initializations, 1);
    facility->release();
    ASSERT_TRUE(vesk::test::waitUntil([&] { return first && second; }));
    EXPECT_EQ(facility->initializations, 1);
}

TEST_F(NotificationServiceTest, aRefusedToastDoesNotCountAsShown)
{
    facility->refuseShow = true;
    show(QStringLiteral("n1"));
    EXPECT_TRUE(loggedMessages().contains(QStringLiteral("Notifications: delivery failed")));
    facility->refuseShow = false;
    show(QStringLiteral("n1"));
    EXPECT_EQ(facility->shown.size(), 1);
}

TEST_F(NotificationServiceTest, clicksReachTheHandlerOrWaitForItAndALaunchPayloadIsHandedOnce)
{
    facility->launched = QStringLiteral("{\"source\":\"chat\",\"objectId\":\"r1\"}");
    ASSERT_TRUE(runTask(service.ensureInitialized()));

    // The click that started the program waits for the layout's handler.
    QStringList taken;
    const auto take = [&](const QString &payload) { taken << payload; };
    service.takePendingLaunchPayload(take);
    service.takePendingLaunchPayload(take);
    EXPECT_EQ(taken, QStringList{*facility->launched});

    // Clicks before the layout is there: the later one replaces the earlier; none is empty.
    facility->click(QStringLiteral("first"));
    facility->click(QStringLiteral("second"));
    facility->click(QString());
    taken.clear();
    service.takePendingLaunchPayload(take);
    EXPECT_EQ(taken, QStringList{"second"});

    QStringList routed;
    const int key = service.setTapHandler([&](const QString &payload) { routed << payload; });
    facility->click(QStringLiteral("third"));
    EXPECT_EQ(routed, QStringList{"third"});

    // A layout clears only its own handler.
    const int newer =
        service.setTapHandler([&](const QString &payload) { routed << "new " + payload; });
    service.clearTapHandler(key);
    facility->click(QStringLiteral("fourth"));
    EXPECT_EQ(routed.last(), QStringLiteral("new fourth"));
    service.clearTapHandler(newer);
    facility->click(QStringLiteral("fifth"));
    taken.clear();
    service.takePendingLaunchPayload(take);
    EXPECT_EQ(taken, QStringList{"fifth"});
}

} // namespace

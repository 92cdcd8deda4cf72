#include "core/logging/app_logger.h"
#include "support/captured_log.h"

#include <gtest/gtest.h>

using namespace vesk;
using vesk::test::CapturedLog;

namespace {

class AppLoggerTest : public ::testing::Test
{
protected:
    void SetUp() override { LogFacility::instance().setPrinting(false); }
    void TearDown() override { LogFacility::instance().setPrinting(true); }
};

TEST_F(AppLoggerTest, BridgeGetsEveryRecordWithItsLevelAndTitle)
{
    auto bridge = std::make_shared<CapturedLog>();
    auto logger = AppLogger::create(bridge);
    EXPECT_TRUE(logger->hasCrashBridge());

    logger->warning("ShellViewModel: load error: ", "boom");
    logger->info("Starting");
    ASSERT_EQ(bridge->records.size(), 2u);
    EXPECT_EQ(bridge->records[0].level, LogLevel::Warning);
    EXPECT_EQ(bridge->records[0].title, "warning");
    EXPECT_EQ(bridge->records[0].error, "boom");
    EXPECT_EQ(bridge->records[1].title, "info");
}

// Lines that name a new user print the display name, which is the phone number until the
// profile is completed; no caller has to remember to mask it.
TEST_F(AppLoggerTest, PhoneNumbersNeverReachASinkWhole)
{
    auto bridge = std::make_shared<CapturedLog>();
    auto logger = AppLogger::create(bridge);
    logger->info("Updated current user: 09121111111");
    logger->warning("Sign-in failed", "no account for +989121111111");
    ASSERT_EQ(bridge->records.size(), 2u);
    EXPECT_EQ(bridge->records[0].message, "Updated current user: *******1111");
    EXPECT_EQ(bridge->records[1].error, "no account for ********1111");
    for (const LogRecord &record : LogFacility::instance().history())
        EXPECT_FALSE(record.rendered().contains("9121111111")) << qPrintable(record.rendered());
}

TEST_F(AppLoggerTest, WithoutBridgeNothingIsForwarded)
{
    auto bridge = std::make_shared<CapturedLog>();
    {
        auto bridged = AppLogger::create(bridge);
        bridged.reset();
    }
    // A logger without crash reporting replaces it; the old bridge hears nothing more.
    auto plain = AppLogger::create();
    EXPECT_FALSE(plain->hasCrashBridge());
    plain->error("failure", "e", "stack");
    EXPECT_TRUE(bridge->records.empty());
}

TEST_F(AppLoggerTest, TheLastCreatedLoggerIsTheProcessLogger)
{
    auto first = AppLogger::create();
    auto second = AppLogger::create();
    EXPECT_EQ(AppLogger::instance(), second);
    EXPECT_NE(AppLogger::instance(), first);

    second->info("through the slot");
    const auto history = LogFacility::instance().history();
    ASSERT_FALSE(history.empty());
    EXPECT_EQ(history.back().message, "through the slot");
    EXPECT_TRUE(history.back().rendered().contains("[INFO] through the slot"));
}

TEST_F(AppLoggerTest, QtMessagesReachTheFacilityWithTheirCategory)
{
    const QtMessageHandler before = qInstallMessageHandler(nullptr);
    qInstallMessageHandler(before);
    LogFacility::instance().captureQtMessages();
    auto sink = std::make_shared<CapturedLog>();
    const int handle = LogFacility::instance().addSink(sink);
    qWarning("plain warning");
    LogFacility::instance().removeSink(handle);
    qInstallMessageHandler(before);
    ASSERT_EQ(sink->records.size(), 1u);
    EXPECT_EQ(sink->records[0].level, LogLevel::Warning);
    EXPECT_EQ(sink->records[0].title, "warning");
}

// A handler that was there before the facility (a test's gate in front of the client) keeps
// seeing every message.
QStringList handedOn;
void keepMessage(QtMsgType, const QMessageLogContext &, const QString &text)
{
    handedOn.append(text);
}

TEST_F(AppLoggerTest, QtMessagesAreHandedOnToTheHandlerTheFacilityReplaced)
{
    const QtMessageHandler before = qInstallMessageHandler(keepMessage);
    LogFacility::instance().captureQtMessages();
    auto sink = std::make_shared<CapturedLog>();
    const int handle = LogFacility::instance().addSink(sink);
    qWarning("seen by both");
    LogFacility::instance().removeSink(handle);
    qInstallMessageHandler(before);
    EXPECT_EQ(handedOn, QStringList{QStringLiteral("seen by both")});
    EXPECT_TRUE(sink->contains(QStringLiteral("seen by both")));
}

} // namespace

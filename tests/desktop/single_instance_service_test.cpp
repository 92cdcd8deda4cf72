#include "core/app_logger.h"
#include "desktop/single_instance_service.h"
#include "support/run_task.h"
#include "support/temp_home.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

using namespace vesk;
using namespace std::chrono_literals;

namespace {

// Sends raw bytes over one connection; returns the reply line (without "\n"), or nullopt
// when nothing came back within the wait.
std::optional<QByteArray> exchange(quint16 port, const QByteArray &bytes,
                                   std::chrono::milliseconds wait = 1500ms)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!test::waitUntil([&] { return socket.state() == QAbstractSocket::ConnectedState; }))
        return std::nullopt;
    socket.write(bytes);
    QByteArray received;
    test::waitUntil(
        [&] {
            received += socket.readAll();
            return received.contains('\n');
        },
        wait);
    if (!received.contains('\n'))
        return std::nullopt;
    return received.left(received.indexOf('\n'));
}

class SingleInstanceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        LogFacility::instance().setPrinting(false);
        SingleInstanceService::commandHandler() = nullptr;
        ASSERT_TRUE(test::runTask(service.ensureSingleInstance([this] { ++focused; })));
        ASSERT_TRUE(service.isServing());
    }
    void TearDown() override
    {
        SingleInstanceService::commandHandler() = nullptr;
        LogFacility::instance().setPrinting(true);
    }
    QByteArray withToken(QJsonObject command)
    {
        command.insert("token", SingleInstanceService::readSecret());
        return QJsonDocument(command).toJson(QJsonDocument::Compact) + "\n";
    }

    test::TempHome home;
    SingleInstanceService service{0};
    int focused = 0;
};

struct LineCase
{
    const char *name;
    QByteArray line;
    std::optional<QByteArray> reply; // nullopt: no reply at all
    bool replyIsPrefix;
    int focusCalls;
};

class LineProtocolTest : public SingleInstanceTest, public ::testing::WithParamInterface<LineCase>
{};

TEST_P(LineProtocolTest, AnswersEachLineAsTheProtocolSays)
{
    const LineCase &c = GetParam();
    const auto reply = exchange(service.port(), c.line, c.reply ? 1500ms : 400ms);
    if (!c.reply) {
        EXPECT_FALSE(reply.has_value()) << reply.value_or("").toStdString();
    } else {
        ASSERT_TRUE(reply.has_value());
        if (c.replyIsPrefix)
            EXPECT_TRUE(reply->startsWith(*c.reply)) << reply->toStdString();
        else
            EXPECT_EQ(*reply, *c.reply);
    }
    EXPECT_EQ(focused, c.focusCalls);
}

INSTANTIATE_TEST_SUITE_P(
    Table, LineProtocolTest,
    ::testing::Values(LineCase{"focus", "FOCUS\n", "OK", false, 1},
                      LineCase{"focus_with_blanks_and_crlf", "  FOCUS \r\n", "OK", false, 1},
                      LineCase{"focus_cr_only", "FOCUS\r", "OK", false, 1},
                      LineCase{"lower_case_focus", "focus\n", "OK", false, 0},
                      LineCase{"json_focus",
                               R"({"action":"FOCUS"})"
                               "\n",
                               "OK", false, 1},
                      LineCase{"array_is_not_json_by_first_char", "[1,2]\n", "OK", false, 0},
                      LineCase{"broken_json", "{1}\n", "ERROR: ", true, 0},
                      LineCase{"non_string_action",
                               R"({"action":5})"
                               "\n",
                               "ERROR: ", true, 0},
                      LineCase{"hello", "hello\n", "OK", false, 0},
                      LineCase{"empty_line_gets_nothing", "\n", std::nullopt, false, 0},
                      LineCase{"blank_then_focus", "\n  \nFOCUS\n", "OK", false, 1},
                      LineCase{"invalid_utf8_closes", "\xff\xfe\n", std::nullopt, false, 0},
                      LineCase{"command_without_secret",
                               R"({"action":"GET_METADATA"})"
                               "\n",
                               "ERROR: unauthorised", false, 0}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(SingleInstanceTest, CommandsWithTheSecretReachTheHandler)
{
    // Without a handler every authorised command is simply acknowledged.
    EXPECT_EQ(exchange(service.port(), withToken({{"action", "ON_HIDE"}})), QByteArray("OK"));

    SingleInstanceService::commandHandler() =
        [](QJsonObject command) -> QCoro::Task<std::optional<QString>> {
        if (command.value("action") == "GET_METADATA")
            co_return QStringLiteral(R"({"languageCode":"fa"})");
        if (command.value("action") == "FAIL")
            throw std::runtime_error("handler broke");
        co_return std::nullopt;
    };
    EXPECT_EQ(exchange(service.port(), withToken({{"action", "GET_METADATA"}})),
              QByteArray(R"({"languageCode":"fa"})"));
    EXPECT_EQ(exchange(service.port(), withToken({{"action", "ON_HIDE"}})), QByteArray("OK"));
    EXPECT_EQ(exchange(service.port(), withToken({{"action", "FAIL"}})),
              QByteArray("ERROR: handler broke"));
    // FOCUS needs no secret even with a handler set.
    EXPECT_EQ(exchange(service.port(), R"({"action":"FOCUS"})"
                                       "\n"),
              QByteArray("OK"));
    EXPECT_EQ(focused, 1);
    EXPECT_EQ(exchange(service.port(), R"({"action":"GET_METADATA","token":"guess"})"
                                       "\n"),
              QByteArray("ERROR: unauthorised"));
}

TEST_F(SingleInstanceTest, SecretFileIsReadableOnlyByTheUser)
{
    QFile file(SingleInstanceService::secretFilePath());
    ASSERT_TRUE(file.exists());
    EXPECT_EQ(file.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther |
                                    QFileDevice::WriteGroup | QFileDevice::WriteOther),
              QFileDevice::Permissions());
    EXPECT_EQ(SingleInstanceService::readSecret().size(), 64);
}

TEST_F(SingleInstanceTest, SecondStartHandsOverFocusAndEnds)
{
    SingleInstanceService second(service.port());
    const bool goOn = test::runTask(second.ensureSingleInstance([] {}));
    EXPECT_FALSE(goOn);
    EXPECT_EQ(focused, 1);
    EXPECT_FALSE(second.isServing());
}

TEST_F(SingleInstanceTest, SendJsonCommandReturnsTheFirstReplyLine)
{
    SingleInstanceService::commandHandler() =
        [](QJsonObject) -> QCoro::Task<std::optional<QString>> {
        co_return QStringLiteral("  X ");
    };
    const auto reply = test::runTask(SingleInstanceService::sendJsonCommand(
        {{"action", "GET_METADATA"}}, 600ms, service.port()));
    EXPECT_EQ(reply, QStringLiteral("X"));
}

TEST(SingleInstance, PortHeldBySomethingThatNeverAnswersRunsAsIndependentPrimary)
{
    LogFacility::instance().setPrinting(false);
    test::TempHome home;
    QTcpServer silent; // accepts connections and never answers
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    SingleInstanceService service(silent.serverPort());
    QElapsedTimer timer;
    timer.start();
    const bool goOn = test::runTask(service.ensureSingleInstance([] {}));
    EXPECT_TRUE(goOn);
    EXPECT_FALSE(service.isServing());
    EXPECT_LT(timer.elapsed(), 2000);
    const auto history = LogFacility::instance().history();
    EXPECT_EQ(history.back().level, LogLevel::Warning);
    LogFacility::instance().setPrinting(true);
}

TEST(SingleInstance, SendJsonCommandGivesNothingWhenNobodyAnswers)
{
    LogFacility::instance().setPrinting(false);
    test::TempHome home;
    // Nothing listens: null after a logged warning.
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    const quint16 freePort = probe.serverPort();
    probe.close();
    EXPECT_FALSE(test::runTask(
        SingleInstanceService::sendJsonCommand({{"action", "PING"}}, 300ms, freePort)));
    EXPECT_TRUE(LogFacility::instance().history().back().message.startsWith(
        "SingleInstanceService.sendJsonCommand failed: "));

    // Connected but never answered: null after about the time-out.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    QElapsedTimer timer;
    timer.start();
    EXPECT_FALSE(test::runTask(
        SingleInstanceService::sendJsonCommand({{"action", "PING"}}, 300ms, silent.serverPort())));
    EXPECT_GE(timer.elapsed(), 280);
    EXPECT_LT(timer.elapsed(), 1500);
    LogFacility::instance().setPrinting(true);
}

TEST(SingleInstance, TestModeOpensNoPort)
{
    qputenv("VESK_TEST_MODE", "1");
    SingleInstanceService service(0);
    EXPECT_TRUE(test::runTask(service.ensureSingleInstance([] {})));
    EXPECT_FALSE(service.isServing());
    qunsetenv("VESK_TEST_MODE");
}

} // namespace

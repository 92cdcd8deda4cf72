// Answers held back by the stand-in: a matching request waits until the test lets it go and is
// then answered by its route; other paths are answered at once; a client that went away meanwhile
// is skipped.

#include "devserver/dev_server.h"
#include "support/run_task.h"

#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <gtest/gtest.h>

#include <memory>

using namespace vesk;
using namespace std::chrono_literals;

namespace {

class RequestHoldTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_NE(server.listenLocal(0), 0); }
    std::unique_ptr<QNetworkReply> get(const QString &path)
    {
        return std::unique_ptr<QNetworkReply>(
            manager.get(QNetworkRequest(QUrl(server.baseAddress() + "/api/v1/" + path))));
    }

    dev::DevServer server;
    QNetworkAccessManager manager;
};

TEST_F(RequestHoldTest, MatchingPathsWaitForTheReleaseOthersAreAnswered)
{
    int answered = 0;
    server.route("GET", "rooms/<id>/messages/", [&](const dev::DevRequest &request) {
        ++answered;
        return dev::DevResponse::json({{"room", request.params.value("id")}});
    });
    server.holds().hold("rooms/*/messages/");

    auto held = get("rooms/7/messages/");
    auto free = get("health/");
    ASSERT_TRUE(test::waitUntil([&] { return free->isFinished(); }));
    EXPECT_EQ(free->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
    ASSERT_TRUE(test::waitUntil([&] { return server.holds().heldRequests().size() == 1; }));
    EXPECT_EQ(server.holds().heldRequests(), QStringList{"GET rooms/7/messages/"});
    test::spin(200ms);
    EXPECT_FALSE(held->isFinished());
    // The route runs when the answer goes, as a slow server's would.
    EXPECT_EQ(answered, 0);

    server.holds().stopHolding();
    server.holds().releaseAll();
    ASSERT_TRUE(test::waitUntil([&] { return held->isFinished(); }));
    EXPECT_EQ(answered, 1);
    EXPECT_EQ(QJsonDocument::fromJson(held->readAll())["room"].toString(), "7");
    EXPECT_TRUE(server.holds().heldRequests().isEmpty());
}

TEST_F(RequestHoldTest, PatternsMatchWholeLeadingSegments)
{
    server.holds().hold("businesses/*/zozizoro/");
    const struct
    {
        const char *path;
        bool held;
    } cases[] = {
        {"businesses/1/zozizoro/rooms/", true},
        {"businesses/1/zozizoro/", true},
        {"businesses/1/zozizoro-x/rooms/", false},
        {"businesses/1/", false},
        {"auth/profile/", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(server.holds().holds(QString::fromLatin1(c.path).split('/', Qt::SkipEmptyParts)),
                  c.held)
            << c.path;
    server.holds().stopHolding();
    server.holds().hold("");
    EXPECT_TRUE(server.holds().holds({"auth", "profile"}));
}

TEST_F(RequestHoldTest, AnAnswerWhoseClientWentAwayIsSkipped)
{
    server.holds().hold("health/");
    auto reply = get("health/");
    ASSERT_TRUE(test::waitUntil([&] { return server.holds().heldRequests().size() == 1; }));
    reply->abort();
    reply.reset();
    // Let the server see the closed connection before the answer goes.
    test::spin(100ms);
    server.holds().releaseAll();
    test::spin(100ms);
    // A request after the release is held anew while the pattern stays.
    auto again = get("health/");
    ASSERT_TRUE(test::waitUntil([&] { return server.holds().heldRequests().size() == 1; }));
    server.holds().stopHolding();
    server.holds().releaseAll();
    ASSERT_TRUE(test::waitUntil([&] { return again->isFinished(); }));
    EXPECT_EQ(again->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
}

} // namespace

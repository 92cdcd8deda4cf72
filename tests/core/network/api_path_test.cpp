#include "core/i18n/translation_service.h"
#include "core/logging/app_logger.h"
#include "core/network/api_client.h"
#include "core/network/api_path.h"
#include "core/network/connectivity_service.h"
#include "core/network/release_gate.h"

#include <gtest/gtest.h>

using namespace vesk;

namespace {

// Identifiers from the server, a link or the user go into a request address as one segment,
// so that none of them can name another resource; the address the client finally asks for is
// what counts, so each case goes through the client's own resolution.
TEST(ApiPathTest, IdentifiersStayOneSegmentOfTheAddressAsked)
{
    const auto logger = AppLogger::create();
    const TranslationService translations;
    ReleaseGate gate;
    ConnectivityService connectivity(QUrl(QStringLiteral("http://127.0.0.1:9")), logger);
    ApiClient client(apiBaseUrlFor(QStringLiteral("http://127.0.0.1:9")), gate, connectivity,
                     translations, logger);
    const auto asked = [&](const QString &id) {
        return client.resolve(QStringLiteral("businesses/") + ApiPath::segment(id) + "/members/")
            .toString(QUrl::FullyEncoded);
    };
    const QString base = QStringLiteral("http://127.0.0.1:9/api/v1/businesses/");
    struct Case
    {
        QString id;
        QString segment;
    } cases[] = {
        {QStringLiteral("7d0c3c52-1f5e-4d43-9a8c-2a1c0f1e9b01"),
         QStringLiteral("7d0c3c52-1f5e-4d43-9a8c-2a1c0f1e9b01")},
        {QStringLiteral("a/b"), QStringLiteral("a%2Fb")},
        {QStringLiteral("x?y#z"), QStringLiteral("x%3Fy%23z")},
        // A dot segment would be removed, however encoded: it is sent as a literal text.
        {QStringLiteral(".."), QStringLiteral("%252E%252E")},
        {QStringLiteral("."), QStringLiteral("%252E")},
        {QStringLiteral("a b"), QStringLiteral("a%20b")},
        {QStringLiteral("تیم"), QStringLiteral("%D8%AA%DB%8C%D9%85")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(asked(c.id).toStdString(), (base + c.segment + "/members/").toStdString());

    // Query values: a "+" must not reach the server as a space.
    EXPECT_EQ(ApiPath::queryComponent(QStringLiteral("+98 912")), "%2B98%20912");
    EXPECT_EQ(ApiPath::queryComponent(QStringLiteral("a@b.c(x)!")), "a%40b.c(x)!");
}

} // namespace

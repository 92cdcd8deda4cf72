#include "core/log_redaction.h"

#include <gtest/gtest.h>

using namespace vesk;

namespace {

TEST(LogRedaction, TokenBearingAddressesAndTexts)
{
    const QString url = LogRedaction::maskUrl(
        QUrl(QStringLiteral("wss://u:p@b.example/ws/inbox/?token=abc.def&room=7")));
    EXPECT_FALSE(url.contains(QStringLiteral("abc.def")));
    EXPECT_FALSE(url.contains(QStringLiteral("u:p@")));
    EXPECT_TRUE(url.contains(QStringLiteral("room=7")));

    const QString text = LogRedaction::maskText(
        QStringLiteral("Error transferring https://b.example/x/?access_token=s3cr3t - header "
                       "Bearer eyJhbGci.x.y"));
    EXPECT_FALSE(text.contains(QStringLiteral("s3cr3t")));
    EXPECT_FALSE(text.contains(QStringLiteral("eyJhbGci")));
}

TEST(LogRedaction, BodiesAndHeaders)
{
    const QString body = LogRedaction::redactBody(
        R"({"user":{"id":"u1"},"access_token":"A1","nested":[{"refresh_token":"R1","otp_code":"123456","token":"T"}]})");
    for (const char *secret : {"A1", "R1", "123456", "\"T\""})
        EXPECT_FALSE(body.contains(QLatin1String(secret))) << secret;
    EXPECT_TRUE(body.contains(QStringLiteral("u1")));
    EXPECT_FALSE(LogRedaction::redactBody("refresh_token=R2&x=1").contains(QStringLiteral("R2")));

    const auto headers = LogRedaction::maskHeaders({{"AUTHORIZATION", "Bearer x"},
                                                    {"Cookie", "c"},
                                                    {"X-Api-Key", "k"},
                                                    {"Proxy-Authorization", "p"},
                                                    {"Set-Cookie", "s"},
                                                    {"Accept", "application/json"}});
    for (const auto &[name, value] : headers)
        EXPECT_EQ(value, name == "Accept" ? QByteArray("application/json") : QByteArray("*****"))
            << name.constData();
}

TEST(LogRedaction, PersonalValues)
{
    struct Case
    {
        const char *value;
        const char *phone;
        const char *name;
    };
    const Case cases[] = {
        {"09121234567", "*******4567", "0*****"},
        {"+98 912 123-4567", "********4567", "+*****"},
        {"۰۹۱۲۱۲۳۴۵۶۷", "*******۴۵۶۷", "۰*****"}, // Persian digits count as digits
        {"0912", "**12", "0*****"},               // short: at least half stays hidden
        {"7", "*", "7*****"},
        {"", "", ""},
        {"  Sara ", "", "S*****"},
        {"سارا احمدی", "", "س*****"},
        {"😀x", "", "😀*****"}, // a whole character, never half a surrogate pair
    };
    for (const Case &c : cases) {
        const QString value = QString::fromUtf8(c.value);
        EXPECT_EQ(LogRedaction::maskPhone(value), QString::fromUtf8(c.phone)) << c.value;
        EXPECT_EQ(LogRedaction::maskName(value), QString::fromUtf8(c.name)) << c.value;
    }
}

} // namespace

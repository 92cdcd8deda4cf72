#include "core/logging/log_redaction.h"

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

// What a user types to find a person (a phone number, an address, a handle) is personal: the
// request log used to print it in the look-up address.
TEST(LogRedaction, PeopleLookupQueriesAreMasked)
{
    const char *const people[] = {
        "http://h/api/v1/users/lookup/?identifier=09121234567",
        "http://h/api/v1/users/?q=sara%40example.com",
        "http://h/api/v1/businesses/b1/projects/selectable-members/?q=%2B98912",
    };
    for (const char *address : people) {
        const QString masked = LogRedaction::maskUrl(QUrl(QString::fromLatin1(address)));
        EXPECT_TRUE(masked.endsWith(QLatin1String("=*****"))) << masked.toStdString();
    }
    // Other queries keep their values.
    EXPECT_TRUE(LogRedaction::maskUrl(QUrl(QStringLiteral("http://h/api/v1/tasks/?q=report")))
                    .endsWith(QLatin1String("q=report")));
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

// A new account's display name is its phone number; the lines that name the user must not
// print it whole, while a real name keeps its own masking.
TEST(LogRedaction, PersonsAndPhoneNumbersInsideText)
{
    struct Case
    {
        const char *text;
        const char *person;
        const char *inText;
    };
    const Case cases[] = {
        {"09121111111", "*******1111", "*******1111"},
        {"+98 912 111-1111", "********1111", "+98 912 111-1111"}, // spaced: no single run
        {"+989121111111", "********1111", "********1111"},
        {"۰۹۱۲۱۱۱۱۱۱۱", "*******۱۱۱۱", "*******۱۱۱۱"},
        {"Sara Ahmadi", "S*****", "Sara Ahmadi"},
        {"Updated current user: 09121111111.", "U*****", "Updated current user: *******1111."},
        {"phone=9121111111&x", "p*****", "phone=******1111&x"},
        // Neither part of a longer number nor of an identifier.
        {"id 091211111112 and u09121111111", "i*****", "id 091211111112 and u09121111111"},
        {"1735689600123 ms", "1*****", "1735689600123 ms"},
    };
    for (const Case &c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(LogRedaction::maskPerson(text), QString::fromUtf8(c.person)) << c.text;
        EXPECT_EQ(LogRedaction::maskPhoneNumbers(text), QString::fromUtf8(c.inText)) << c.text;
    }
    // Error texts and crash reports go through maskText, which applies the same rule.
    EXPECT_EQ(LogRedaction::maskText(QStringLiteral("no account for 09121111111")),
              QStringLiteral("no account for *******1111"));
}

// Secrets under other names, or inside the text of a JSON value, that bodies and log lines
// once carried unmasked.
TEST(LogRedaction, SecretsUnderOtherNamesAndInsideTexts)
{
    struct Row
    {
        const char *input;
        const char *secret;
        const char *kept;
    };
    const Row bodies[] = {
        {R"({"message":"sent with Bearer eyJ0eXAi.abc.def","id":7})", "eyJ0eXAi", "sent with"},
        {R"({"next":"https://b.example/cb?access_token=tok-55&page=2"})", "tok-55", "page=2"},
        {R"({"detail":"otp_code: 482913 expired"})", "482913", "expired"},
        {R"({"apiKey":"k-1","name":"n"})", "k-1", "\"name\":\"n\""},
        {R"({"api_key":"k-2"})", "k-2", "api_key"},
        {R"({"password":"two words"})", "two words", "password"},
        {R"({"session_id":"s-3","items":[{"sessionId":"s-4"}]})", "s-", "items"},
        // Not JSON (a cut prefix): the same names by pattern, quoted values whole.
        {R"({"password":"two words","x":{"api_key":"k-5)", "two words", "\"x\""},
        {R"({"x":1,"api_key":"k-5)", "k-5", "\"x\":1"},
        {"session_id=s-6&lang=fa", "s-6", "lang=fa"},
    };
    for (const Row &row : bodies) {
        const QString redacted = LogRedaction::redactBody(row.input);
        EXPECT_FALSE(redacted.contains(QLatin1String(row.secret))) << redacted.toStdString();
        EXPECT_TRUE(redacted.contains(QLatin1String(row.kept))) << redacted.toStdString();
    }
    const Row texts[] = {
        {"login failed, password: hunter2 rejected", "hunter2", "rejected"},
        {R"(payload {"apiKey": "k 7"})", "k 7", "payload"},
    };
    for (const Row &row : texts) {
        const QString masked = LogRedaction::maskText(QString::fromLatin1(row.input));
        EXPECT_FALSE(masked.contains(QLatin1String(row.secret))) << masked.toStdString();
        EXPECT_TRUE(masked.contains(QLatin1String(row.kept))) << masked.toStdString();
    }
}

} // namespace

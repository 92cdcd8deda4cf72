// Amount texts typed into the top-up field and the grouped amounts the wallet and plans show,
// and which payment page addresses may reach the browser.

#include "workspaces/wallet/payment_address.h"
#include "workspaces/wallet/toman_amount.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <limits>

using namespace vesk;

namespace {

TEST(TomanAmountTest, ParsingTakesEveryDigitScriptAndRefusesOverflow)
{
    struct Case
    {
        const char16_t *text;
        qint64 amount;
    } cases[] = {
        {u"۱۲۳۴", 1234},
        {u"١٢٣٤", 1234},
        {u"1,000", 1000},
        {u"۲۵۰,۰۰۰ تومان", 250000},
        {u"999", 999},
        {u"", 0},
        {u"abc", 0},
        // The largest amount a qint64 holds still reads; one digit more is not wrapped into a
        // small (or negative) amount but refused.
        {u"9223372036854775807", std::numeric_limits<qint64>::max()},
        {u"9223372036854775808", 0},
        {u"99999999999999999999999", 0},
        // A minus is not a digit: no negative amounts from the field.
        {u"-5000", 5000},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TomanAmount::parse(QString::fromUtf16(c.text)), c.amount)
            << QString::fromUtf16(c.text).toStdString();
}

TEST(TomanAmountTest, GroupingUsesCommasAndTheLanguagesDigitsWhateverTheProcessLocale)
{
    // A process locale with its own separator and digits must change nothing.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    struct Case
    {
        qint64 amount;
        const char *grouped;
        const char16_t *persian;
    } cases[] = {
        {0, "0", u"۰"},
        {999, "999", u"۹۹۹"},
        {1000, "1,000", u"۱,۰۰۰"},
        {1000000, "1,000,000", u"۱,۰۰۰,۰۰۰"},
        {1234567, "1,234,567", u"۱,۲۳۴,۵۶۷"},
        {-250000, "-250,000", u"-۲۵۰,۰۰۰"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(TomanAmount::grouped(c.amount), c.grouped);
        EXPECT_EQ(TomanAmount::shown(c.amount, "en"), c.grouped);
        EXPECT_EQ(TomanAmount::shown(c.amount, "fa"), QString::fromUtf16(c.persian));
        EXPECT_EQ(TomanAmount::shown(c.amount, "ar"), QString::fromUtf16(c.persian));
    }
    EXPECT_EQ(TomanAmount::grouped(std::numeric_limits<qint64>::min()),
              "-9,223,372,036,854,775,808");
    QLocale::setDefault(before);
}

TEST(PaymentAddressTest, OnlyHttpsOrLoopbackHttpOpens)
{
    struct Case
    {
        const char *address;
        bool opens;
    } cases[] = {
        {"https://pay.example/c1", true},
        {"HTTPS://pay.example/c1", true},
        {"http://127.0.0.1:8765/pay/c1/", true},
        {"http://localhost/pay/c1/", true},
        {"http://[::1]:9000/pay/", true},
        {"http://pay.example/c1", false},
        {"http://127.0.0.1.evil.example/pay/", false},
        {"https://user:secret@pay.example/", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://pay.example/", false},
        {"pay.example/c1", false},
        {"", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PaymentAddress::isOpenable(QUrl(QString::fromLatin1(c.address))), c.opens)
            << c.address;
}

} // namespace

// The mail services as a signed-in window makes them: the user whose response store the
// repository keeps is the cached user, whose id a server may have written as a number.

#include "mail/data/mail_repository_fixture.h"

#include "app/mail_wiring.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace vesk::test {
namespace {

using MailWiringTest = MailRepositoryTest;

// A number is the user's id only as a whole one that fits in 64 bits; anything else leaves
// the user unknown, so no store is named after garbage.
TEST_F(MailWiringTest, TheStoreIsNamedAfterTheCachedUsersId)
{
    const struct
    {
        QJsonValue id;
        const char *user;
    } cases[] = {
        {QJsonValue(QStringLiteral("u-7")), "u-7"},
        {QJsonValue(42), "42"},
        {QJsonValue(-3), "-3"},
        {QJsonValue(42.5), nullptr},
        {QJsonValue(1e300), nullptr},
        {QJsonValue(9223372036854775808.0), nullptr},
        {QJsonValue(QString()), nullptr},
        {QJsonValue(true), nullptr},
    };
    for (const auto &c : cases) {
        runTask(storage.saveCachedUser(QJsonObject{{QStringLiteral("id"), c.id}}));
        MailSessionServices services(*client, storage, cache, translations);
        const std::optional<QString> store = services.repository->storeName(own());
        const QString shown = QString::fromUtf8(QJsonDocument(QJsonArray{c.id}).toJson());
        if (c.user) {
            EXPECT_EQ(store, QStringLiteral("letters_") + QString::fromLatin1(c.user) +
                                 QLatin1Char('_') + own())
                << qPrintable(shown);
        } else {
            EXPECT_EQ(store, std::nullopt) << qPrintable(shown);
        }
    }
}

} // namespace
} // namespace vesk::test

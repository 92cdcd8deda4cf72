// Direction controls from other people in the real client against the stand-in backend: a
// message whose right-to-left override would make "gpj.exe" read "exe.jpg", a sender name that
// carries one, and a file whose name would hide its extension. The override is shown as a
// visible code, never applied; the file's name reads as it is stored, without it; the other
// messages of the room stay on screen. Persian and English screenshots go to
// <build>/screenshots/bidi.

#include "app/running_client.h"
#include "devserver/chat_store.h"
#include "devserver/dev_server.h"
#include "devserver/workspace_store.h"
#include "support/quick_items.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QQuickItem>
#include <QTest>

using namespace std::chrono_literals;

namespace {

using vesk::test::allVisible;
using vesk::test::RunningClient;
using vesk::test::visibleNamed;
using vesk::test::waitUntil;

const QString kOverride = QStringLiteral("\u202E");

// The shown texts of every visible item of that name.
QStringList textsOf(QQuickItem *scene, const QString &name)
{
    QStringList texts;
    for (QQuickItem *item : allVisible(scene, name))
        texts.append(item->property("text").toString());
    return texts;
}

bool anyContains(const QStringList &texts, const QString &part)
{
    return std::any_of(texts.cbegin(), texts.cend(),
                       [&part](const QString &text) { return text.contains(part); });
}

class BidiWalkTest : public vesk::test::ClientTest
{};

TEST_F(BidiWalkTest, DirectionControlsFromOthersAreShownNotApplied)
{
    using Chat = vesk::dev::ChatStore;
    vesk::dev::ChatStore &store = server->chatStore();
    const QString group = QString::fromLatin1(Chat::kGroupRoomId);
    // Someone else (the user's own messages carry no name).
    QJsonObject sender;
    for (const QJsonObject &member : store.members.value(group))
        if (member.value("user").toObject().value("id").toString() ==
            QLatin1String(vesk::dev::WorkspaceStore::kRezaId))
            sender = member.value("user").toObject();
    ASSERT_FALSE(sender.isEmpty());
    QJsonObject spoofer = sender;
    for (const char *field : {"display_name", "name", "full_name"})
        spoofer.insert(QLatin1String(field),
                       QStringLiteral("Reza") + kOverride + QStringLiteral("nimda"));
    const QString englishBody =
        QStringLiteral("Open photo") + kOverride + QStringLiteral("gpj.exe for the plan");
    const QString persianBody = QStringLiteral("لطفاً فایل photo") + kOverride +
                                QStringLiteral("gpj.exe را ببینید (۳ صفحه)");
    const QString path = QStringLiteral("/media/chat/bidi-1/invoice.exe");
    store.append(group, {{QStringLiteral("message_type"), QStringLiteral("text")},
                         {QStringLiteral("body"), englishBody},
                         {QStringLiteral("sender"), spoofer},
                         {QStringLiteral("metadata"), QJsonObject()},
                         {QStringLiteral("reactions"), QJsonArray()},
                         {QStringLiteral("attachments"), QJsonArray()}});
    store.append(group, {{QStringLiteral("message_type"), QStringLiteral("file")},
                         {QStringLiteral("body"), persianBody},
                         {QStringLiteral("sender"), sender},
                         {QStringLiteral("metadata"), QJsonObject()},
                         {QStringLiteral("reactions"), QJsonArray()},
                         {QStringLiteral("attachments"),
                          QJsonArray{QJsonObject{
                              {QStringLiteral("id"), QStringLiteral("bidi-1")},
                              {QStringLiteral("file_url"), path},
                              {QStringLiteral("download_url"), path},
                              {QStringLiteral("kind"), QStringLiteral("file")},
                              {QStringLiteral("file_name"),
                               QStringLiteral("invoice") + kOverride + QStringLiteral("fdp.exe")},
                              {QStringLiteral("file_size"), 2048},
                              {QStringLiteral("mime_type"), QStringLiteral("application/pdf")}}}}});

    const QSize size(1366, 768);
    RunningClient client(entry, {}, size);
    ASSERT_NO_FATAL_FAILURE(client.signInToShell(size));
    QQuickItem *scene = client.scene();
    const RunningClient::ChatPage chat = client.openChat();
    ASSERT_NE(chat.page, nullptr);
    for (const QString &language : {QStringLiteral("fa"), QStringLiteral("en")}) {
        client.setLanguage(language);
        // The room opened afresh in each language, at its newest messages.
        ASSERT_TRUE(RunningClient::openRoom(chat, QString::fromLatin1(Chat::kDirectRoomId)));
        ASSERT_TRUE(RunningClient::openRoom(chat, group));
        QStringList bodies;
        ASSERT_TRUE(waitUntil(
            [&] {
                bodies = textsOf(scene, QStringLiteral("bodyText"));
                return anyContains(bodies, QStringLiteral("gpj.exe for the plan")) &&
                       anyContains(bodies, QStringLiteral("را ببینید"));
            },
            10s))
            << bodies.join(u'|').toStdString();
        // The override is a visible code, not applied.
        EXPECT_TRUE(anyContains(bodies, QStringLiteral("photo[U+202E]gpj.exe for the plan")));
        EXPECT_FALSE(anyContains(bodies, kOverride));
        const QStringList senders = textsOf(scene, QStringLiteral("senderName"));
        EXPECT_FALSE(anyContains(senders, kOverride)) << senders.join(u'|').toStdString();
        EXPECT_TRUE(anyContains(senders, QStringLiteral("Reza[U+202E]nimda")))
            << senders.join(u'|').toStdString();
        // The file's name reads as stored, its real extension last.
        const QStringList files = textsOf(scene, QStringLiteral("fileRowTitle"));
        EXPECT_TRUE(files.contains(QStringLiteral("invoicefdp.exe")))
            << files.join(u'|').toStdString();
        // The room's earlier messages stay on screen beside them.
        EXPECT_TRUE(files.contains(QStringLiteral("report.pdf")) &&
                    files.contains(QStringLiteral("voice.ogg")))
            << files.join(u'|').toStdString();
        client.screenshot(QStringLiteral("bidi_message_") + language);
    }
}

} // namespace

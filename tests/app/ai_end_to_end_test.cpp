// The AI pages in the real client (the code image the runner loads) against the stand-in
// backend, as a user works them: signed in on the start page, a Persian prompt with a dropped
// file answered word by word, an answer stopped and another regenerated, the history opened,
// searched and pruned, a workspace switch that changes the history, and a restart that shows
// the open conversation from the cache before the server answers. It writes the pages'
// screenshots (fa and en, light and dark, wide and narrow) to <build>/screenshots/ai_pages.

#include "app/running_client.h"
#include "core/logging/app_logger.h"
#include "core/storage/app_settings_file.h"
#include "core/storage/keychain_protected_store.h"
#include "core/storage/secure_storage_service.h"
#include "devserver/ai_store.h"
#include "devserver/dev_server.h"
#include "devserver/workspace_store.h"
#include "runner/plugin_registration.h"
#include "support/quick_items.h"
#include "support/run_task.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QInputMethodEvent>
#include <QJSValue>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibrary>
#include <QMimeData>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace std::chrono_literals;

namespace {

using vesk::test::RunningClient;

using vesk::test::allVisible;
using vesk::test::findNamed;
using vesk::test::fullyShown;
using vesk::test::visibleNamed;

// The open conversation's messages as the page's list model holds them, each as a map of its
// roles by name (the code image's types are not linked here).
QVariantList messagesOf(QObject *chat)
{
    const auto *model =
        qobject_cast<QAbstractItemModel *>(chat->property("messages").value<QObject *>());
    if (!model)
        return {};
    const QHash<int, QByteArray> roles = model->roleNames();
    QVariantList messages;
    for (int row = 0; row < model->rowCount(); ++row) {
        QVariantMap message;
        for (auto it = roles.cbegin(); it != roles.cend(); ++it)
            message.insert(QString::fromLatin1(it.value()), model->index(row, 0).data(it.key()));
        messages.append(message);
    }
    return messages;
}

QVariantMap lastMessageOf(QObject *chat)
{
    const QVariantList messages = messagesOf(chat);
    return messages.isEmpty() ? QVariantMap() : messages.last().toMap();
}

QStringList historyIds(QQuickItem *scene)
{
    QStringList ids;
    for (QQuickItem *row : allVisible(scene, QStringLiteral("historyRow")))
        ids.append(row->property("hit").toMap().value("id").toString());
    return ids;
}

class AiEndToEndTest : public vesk::test::ClientTest
{};

TEST_F(AiEndToEndTest, AiPagesWalk)
{
    const QString own = QString::fromLatin1(vesk::dev::WorkspaceStore::kOwnWorkspaceId);
    const QString other = QString::fromLatin1(vesk::dev::WorkspaceStore::kMemberWorkspaceId);
    vesk::dev::AiStore &store = server->aiStore();
    // A conversation of the other workspace, so that its history differs.
    const QString otherConversation = QStringLiteral("4001");
    store.conversations.append(
        {{QStringLiteral("id"), otherConversation},
         {QStringLiteral("business_id"), other},
         {QStringLiteral("sub_project_id"), QJsonValue()},
         {QStringLiteral("title"), QStringLiteral("Member onboarding")},
         {QStringLiteral("model"), QStringLiteral("gpt-4o")},
         {QStringLiteral("system_prompt"), QString()},
         {QStringLiteral("is_pinned"), false},
         {QStringLiteral("created_at"), QStringLiteral("2026-01-05T09:00:00Z")},
         {QStringLiteral("updated_at"), QStringLiteral("2026-01-05T09:00:00Z")}});
    store.messages.insert(
        otherConversation,
        {{{QStringLiteral("id"), QStringLiteral("4101")},
          {QStringLiteral("role"), QStringLiteral("user")},
          {QStringLiteral("content"), QStringLiteral("Welcome the new members")},
          {QStringLiteral("created_at"), QStringLiteral("2026-01-05T09:00:00Z")}}});

    QString conversationId;
    {
        RunningClient client(entry);
        client.signInAsDemo();
        QQuickItem *scene = client.scene();
        QObject *shell = client.root()->property("shell").value<QObject *>();
        ASSERT_NE(shell, nullptr);
        ASSERT_TRUE(vesk::test::waitUntil([&] { return !shell->property("isLoading").toBool(); }));
        client.window->requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(client.window.get()));

        // The start page: the hero, the prompt and the workspace's history.
        const RunningClient::AiStartPage start = client.aiStartPage();
        ASSERT_NE(start.field, nullptr);
        ASSERT_TRUE(vesk::test::waitUntil([&] { return historyIds(scene).size() >= 3; }, 10s));
        const QStringList ownHistory = historyIds(scene);
        EXPECT_TRUE(
            ownHistory.contains(QString::fromLatin1(vesk::dev::AiStore::kWelcomeConversationId)));
        EXPECT_FALSE(ownHistory.contains(otherConversation));
        client.dismissToast();

        // A Persian prompt and a file dropped on the page.
        QObject *history = start.history;
        QQuickItem *field = start.field;
        const QString prompt = QString::fromUtf8(
            "سلام، برنامه‌ی جلسه‌ی فردا را بنویس");
        field->forceActiveFocus();
        QInputMethodEvent typed;
        typed.setCommitString(prompt);
        QCoreApplication::sendEvent(field, &typed);
        ASSERT_TRUE(vesk::test::waitUntil(
            [&] { return history->property("promptText").toString() == prompt; }));
        QTemporaryDir files;
        const QString notes = files.filePath(QStringLiteral("agenda.txt"));
        {
            QFile file(notes);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("1. budget\n2. hiring\n");
        }
        client.dropFiles(start.page, {notes});
        ASSERT_TRUE(vesk::test::waitUntil(
            [&] { return history->property("stagedAttachments").toList().size() == 1; }));
        vesk::test::spin(300ms);
        client.screenshot(QStringLiteral("fa_start_prompt_attachment"));

        // Enter hands it over: the conversation page shows it and the answer arrives word by
        // word, then the conversation takes its own route.
        field->forceActiveFocus();
        QTest::keyClick(client.window.get(), Qt::Key_Return);
        ASSERT_TRUE(vesk::test::waitUntil(
            [&] { return client.location().startsWith(QStringLiteral("/ai/conversation/")); }));
        QQuickItem *page = nullptr;
        ASSERT_TRUE(
            vesk::test::waitUntil([&] { return (page = visibleNamed(scene, "aiChatPage")); }));
        QObject *chat = page->property("chat").value<QObject *>();
        ASSERT_NE(chat, nullptr);
        QStringList partials;
        const auto record = [&] {
            const QVariantMap last = lastMessageOf(chat);
            const QString text = last.value("content").toString();
            if (!last.value("isUser").toBool() && !text.isEmpty() &&
                (partials.isEmpty() || partials.last() != text))
                partials.append(text);
        };
        ASSERT_TRUE(vesk::test::waitUntil(
            [&] {
                record();
                return !chat->property("isGenerating").toBool() && partials.size() > 0;
            },
            20s));
        EXPECT_EQ(partials.last(), vesk::dev::AiStore::answerTo(prompt));
        EXPECT_GE(partials.size(), 3) << "the answer came in one piece";
        for (qsizetype i = 1; i < partials.size(); ++i)
            EXPECT_TRUE(partials.at(i).startsWith(partials.at(i - 1)));
        const QVariantList shown = messagesOf(chat);
        ASSERT_EQ(shown.size(), 2);
        EXPECT_EQ(shown.first().toMap().value("content").toString(), prompt);
        EXPECT_EQ(shown.first().toMap().value("attachments").toList().size(), 1);
        conversationId = chat->property("conversation").toMap().value("id").toString();
        ASSERT_TRUE(client.waitForLocation(QStringLiteral("/ai/conversation/") + conversationId));
        ASSERT_NE(store.conversation(conversationId), nullptr);
        const QList<QJsonObject> sent = store.messages.value(conversationId);
        ASSERT_FALSE(sent.isEmpty());
        EXPECT_TRUE(QJsonDocument(sent.first()).toJson().contains("agenda.txt"));
        EXPECT_EQ(allVisible(scene, QStringLiteral("aiChatMessageRow")).size(), 2);
        vesk::test::spin(500ms);
        client.screenshot(QStringLiteral("fa_conversation_streamed"));

        // A long answer stopped halfway keeps what came and stops growing.
        auto *pageInput = page->property("promptInput").value<QQuickItem *>();
        auto *pageField = pageInput->property("field").value<QQuickItem *>();
        chat->setProperty("promptText", QStringLiteral("stand-in:long write the release notes"));
        pageField->forceActiveFocus();
        QTest::keyClick(client.window.get(), Qt::Key_Return);
        ASSERT_TRUE(vesk::test::waitUntil(
            [&] {
                return chat->property("isGenerating").toBool() &&
                       lastMessageOf(chat).value("content").toString().size() > 20;
            },
            10s));
        client.click(pageInput->property("sendButton").value<QQuickItem *>());
        ASSERT_TRUE(
            vesk::test::waitUntil([&] { return !chat->property("isGenerating").toBool(); }));
        const QString stopped = lastMessageOf(chat).value("content").toString();
        EXPECT_FALSE(stopped.isEmpty());
        EXPECT_FALSE(lastMessageOf(chat).value("isStreaming").toBool());
        vesk::test::spin(600ms);
        EXPECT_EQ(lastMessageOf(chat).value("content").toString(), stopped);

        // Regenerate on the last answer: a whole answer replaces the stopped one.
        QList<QQuickItem *> rows = allVisible(scene, QStringLiteral("aiChatMessageRow"));
        ASSERT_FALSE(rows.isEmpty());
        auto *bubble = rows.last()->property("bubble").value<QQuickItem *>();
        ASSERT_NE(bubble, nullptr);
        QJSValue regenerate = bubble->property("regenerateAction").value<QJSValue>();
        ASSERT_TRUE(regenerate.isCallable());
        regenerate.call();
        ASSERT_TRUE(vesk::test::waitUntil([&] { return chat->property("isGenerating").toBool(); }));
        ASSERT_TRUE(
            vesk::test::waitUntil([&] { return !chat->property("isGenerating").toBool(); }, 60s));
        const QString regenerated = lastMessageOf(chat).value("content").toString();
        EXPECT_GT(regenerated.size(), stopped.size());

        // The history: the new conversation is listed; an older one opens from it. A taller
        // window shows the whole list.
        client.window->resize(1366, 1200);
        client.go(QStringLiteral("/ai"));
        ASSERT_TRUE(client.waitForLocation(QStringLiteral("/ai")));
        ASSERT_TRUE(
            vesk::test::waitUntil([&] { return historyIds(scene).contains(conversationId); }, 10s));
        const QString welcome = QString::fromLatin1(vesk::dev::AiStore::kWelcomeConversationId);
        // The list settles (it reloads after an answer, its rows fade in one after another)
        // before a row is clicked.
        const auto settledRow = [&](const QString &id) -> QQuickItem * {
            QQuickItem *found = nullptr;
            const auto find = [&] {
                found = nullptr;
                for (QQuickItem *row : allVisible(scene, QStringLiteral("historyRow")))
                    if (row->property("hit").toMap().value("id").toString() == id)
                        found = row;
                return found && fullyShown(found) && !history->property("isLoading").toBool();
            };
            if (!vesk::test::waitUntil(find, 10s))
                return nullptr;
            vesk::test::spin(300ms);
            return find() ? found : nullptr;
        };
        QQuickItem *welcomeRow = settledRow(welcome);
        ASSERT_NE(welcomeRow, nullptr);
        client.click(welcomeRow);
        ASSERT_TRUE(client.waitForLocation(QStringLiteral("/ai/conversation/") + welcome));
        ASSERT_TRUE(vesk::test::waitUntil(
            [&] {
                QQuickItem *open = visibleNamed(scene, "aiChatPage");
                return open && open->property("scrolledConversationId").toString() == welcome &&
                       allVisible(scene, QStringLiteral("aiChatMessageRow")).size() == 2;
            },
            10s));

        // Search: the server's matches only, then everything again.
        client.go(QStringLiteral("/ai"));
        ASSERT_TRUE(client.waitForLocation(QStringLiteral("/ai")));
        QQuickItem *historyList = start.page->property("historyList").value<QQuickItem *>();
        ASSERT_NE(historyList, nullptr);
        QMetaObject::invokeMethod(historyList, "changeSearch", Q_ARG(QVariant, "Release"));
        ASSERT_TRUE(vesk::test::waitUntil(
            [&] {
                return !history->property("isSearching").toBool() &&
                       historyIds(scene) == QStringList{QString::fromLatin1(
                                                vesk::dev::AiStore::kLongConversationId)};
            },
            10s));
        QMetaObject::invokeMethod(historyList, "changeSearch", Q_ARG(QVariant, QString()));
        ASSERT_TRUE(vesk::test::waitUntil([&] { return historyIds(scene).size() >= 4; }, 10s));

        // Delete through the row's menu and the confirmation: gone here and on the server.
        QQuickItem *doomed = settledRow(welcome);
        ASSERT_NE(doomed, nullptr);
        client.click(doomed, Qt::RightButton);
        client.clickNamed(QStringLiteral("menuItem_delete"));
        client.clickNamed(QStringLiteral("confirmButton"));
        ASSERT_TRUE(
            vesk::test::waitUntil([&] { return !historyIds(scene).contains(welcome); }, 10s));
        EXPECT_EQ(store.conversation(welcome), nullptr);
        client.dismissToast();

        // The pictures: the start page wide and narrow, and the streamed conversation; both
        // languages and themes.
        for (const bool dark : {false, true}) {
            client.setDark(dark);
            for (const char *language : {"fa", "en"}) {
                client.setLanguage(QString::fromLatin1(language));
                const QString suffix = QStringLiteral("_") + QString::fromLatin1(language) +
                                       (dark ? QStringLiteral("_dark") : QStringLiteral("_light"));
                client.go(QStringLiteral("/ai"));
                ASSERT_TRUE(client.waitForLocation(QStringLiteral("/ai")));
                client.window->resize(1366, 768);
                vesk::test::spin(600ms);
                client.screenshot(QStringLiteral("start_wide") + suffix);
                client.window->resize(520, 900);
                vesk::test::spin(600ms);
                client.screenshot(QStringLiteral("start_narrow") + suffix);
                client.window->resize(1366, 768);
                client.go(QStringLiteral("/ai/conversation/") + conversationId);
                ASSERT_TRUE(vesk::test::waitUntil(
                    [&] {
                        QQuickItem *open = visibleNamed(scene, "aiChatPage");
                        return open && open->property("scrolledConversationId").toString() ==
                                           conversationId;
                    },
                    10s));
                vesk::test::spin(600ms);
                client.screenshot(QStringLiteral("conversation") + suffix);
            }
        }
        client.setDark(false);
        client.setLanguage(QStringLiteral("fa"));

        // Another workspace has another history; back in this one the own history returns.
        client.go(QStringLiteral("/ai"));
        ASSERT_TRUE(client.waitForLocation(QStringLiteral("/ai")));
        client.clickNamed(QStringLiteral("sidebarWorkspaceSwitcher"));
        client.clickNamed(QStringLiteral("workspace_") + other);
        ASSERT_TRUE(vesk::test::waitUntil(
            [&] { return shell->property("currentWorkspaceId").toString() == other; }));
        EXPECT_TRUE(vesk::test::waitUntil(
            [&] { return historyIds(scene) == QStringList{otherConversation}; }, 10s));
        client.dismissToast();
        client.clickNamed(QStringLiteral("sidebarWorkspaceSwitcher"));
        client.clickNamed(QStringLiteral("workspace_") + own);
        ASSERT_TRUE(vesk::test::waitUntil(
            [&] { return shell->property("currentWorkspaceId").toString() == own; }));
        EXPECT_TRUE(
            vesk::test::waitUntil([&] { return historyIds(scene).contains(conversationId); }, 10s));

        // Leave the conversation open for the restart.
        client.go(QStringLiteral("/ai/conversation/") + conversationId);
        ASSERT_TRUE(vesk::test::waitUntil(
            [&] { return allVisible(scene, QStringLiteral("aiChatMessageRow")).size() >= 4; },
            10s));
        vesk::test::spin(500ms);
    }

    // A restart, signed in: the conversation shows from the cache at once; the server, which
    // would answer it only after five seconds, is not waited for.
    vesk::dev::ScriptedReply slow;
    slow.passThrough = true;
    slow.delayMs = 5000;
    slow.times = -1;
    const QString conversationPath = QStringLiteral("conversations/") + conversationId + "/";
    server->script(conversationPath, slow);
    {
        RunningClient client(entry);
        ASSERT_TRUE(client.waitForLocation(QStringLiteral("/ai")));
        QElapsedTimer opened;
        opened.start();
        client.go(QStringLiteral("/ai/conversation/") + conversationId);
        ASSERT_TRUE(vesk::test::waitUntil(
            [&] {
                return allVisible(client.scene(), QStringLiteral("aiChatMessageRow")).size() >= 4;
            },
            10s));
        EXPECT_LT(opened.elapsed(), 3000) << "the conversation waited for the server";
        server->clearScripts();
    }
}

} // namespace

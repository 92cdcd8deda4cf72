// The AI view models as the AI pages see them through the module Vesk.Ai: the facade makes them
// on first ask, and a prompt sent from QML shows in the conversation's properties and its
// list of messages.

#include "ai_screens_fixture.h"

#include "ai/screens/ai_screens.h"

#include <QQmlComponent>
#include <QQmlEngine>

extern void qml_register_types_Vesk_Ai();

using namespace vesk;
using namespace vesk::test;

namespace {

TEST_F(AiScreensTest, ThePagesReadTheViewModelsThroughTheFacade)
{
    qml_register_types_Vesk_Ai();
    int made = 0;
    AiScreens screens({[&]() -> AiChatViewModel & {
                           ++made;
                           return chatVm();
                       },
                       [&]() -> ProjectAiChatViewModel & { return listVm(); }});
    EXPECT_EQ(made, 0);

    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData(R"(
        import QtQml
        import Vesk.Ai
        QtObject {
            property AiScreens screens
            readonly property AiChatViewModel chat: screens ? screens.chat() : null
            readonly property ProjectAiChatViewModel history: screens ? screens.history() : null
            readonly property int shown: chat ? chat.messages.count : 0
            readonly property bool draft: chat ? chat.conversation.isDraft === true : false
            readonly property string answer: shown === 2 && !chat.isGenerating
                ? chat.messages.data(chat.messages.index(1, 0), AiMessageListModel.ContentRole)
                : ""
            function ask(text) {
                chat.openNewConversation("global")
                chat.promptText = text
                chat.send()
            }
        })",
                      QUrl(QStringLiteral("qrc:/ai_screens_qml_test.qml")));
    ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
    std::unique_ptr<QObject> page(component.createWithInitialProperties(
        {{QStringLiteral("screens"), QVariant::fromValue<QObject *>(&screens)}}));
    ASSERT_TRUE(page);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(page->property("history").value<QObject *>(), &listVm());

    QMetaObject::invokeMethod(page.get(), "ask", Q_ARG(QVariant, QStringLiteral("Plan a trip")));
    EXPECT_EQ(page->property("shown").toInt(), 2);
    EXPECT_TRUE(page->property("draft").toBool());
    ASSERT_TRUE(waitUntil([&] { return !page->property("answer").toString().isEmpty(); },
                          std::chrono::seconds(15)));
    EXPECT_EQ(page->property("answer").toString(),
              dev::AiStore::answerTo(QStringLiteral("Plan a trip")));
    EXPECT_FALSE(page->property("draft").toBool());
    ASSERT_TRUE(answered());
}

} // namespace

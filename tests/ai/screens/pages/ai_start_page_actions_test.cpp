// The start page's hand-over of a first prompt against the stand-in backend: the draft takes
// the start page's model, attachments and project, the answer streams into the open
// conversation, and the start page's prompt is emptied; a blank prompt hands over nothing.

#include "ai/screens/ai_screens_fixture.h"
#include "ai/screens/pages/ai_start_page_actions.h"

using namespace vesk;
using namespace vesk::test;

namespace {

class AiStartPageActionsTest : public AiScreensTest
{
protected:
    void SetUp() override
    {
        AiScreensTest::SetUp();
        runTask(listVm().loadInitialData());
        actions.setChat(&chatVm());
        actions.setHistory(&listVm());
    }

    AiStartPageActions actions;
};

TEST_F(AiStartPageActionsTest, AFirstPromptBecomesTheOpenConversationAndStreams)
{
    ASSERT_GE(listState().models.size(), 2);
    const AiModel chosen = listState().models.at(1);
    listVm().selectModel(chosen);
    listVm().setPromptText(QStringLiteral("  سلام، برنامه هفته را بنویس  "));
    AiPromptAttachment file;
    file.id = QStringLiteral("a1");
    file.name = QStringLiteral("notes.txt");
    file.bytes = QByteArray("notes");
    listVm().addStagedAttachment(file);

    ASSERT_TRUE(actions.submitPrompt(websiteProject().id, websiteProject().name));
    ASSERT_TRUE(chatState().conversation);
    EXPECT_EQ(chatState().conversation->projectId, websiteProject().id);
    EXPECT_EQ(chatState().selectedModel.id, chosen.id);
    const AiMessage asked = chatState().conversation->messages.at(0);
    EXPECT_EQ(asked.content, QStringLiteral("سلام، برنامه هفته را بنویس"));
    ASSERT_EQ(asked.attachments.size(), 1);
    EXPECT_EQ(asked.attachments.at(0).name, QStringLiteral("notes.txt"));
    EXPECT_TRUE(listState().promptText.isEmpty());
    EXPECT_TRUE(listState().stagedAttachments.isEmpty());

    ASSERT_TRUE(answered());
    EXPECT_EQ(chatState().conversation->messages.last().content,
              dev::AiStore::answerTo(QStringLiteral("سلام، برنامه هفته را بنویس")));
    EXPECT_FALSE(AiChatViewModel::isDraftConversationId(chatState().conversation->id));
}

TEST_F(AiStartPageActionsTest, ABlankPromptWithoutAttachmentsHandsOverNothing)
{
    listVm().setPromptText(QStringLiteral(" \n "));
    EXPECT_FALSE(actions.submitPrompt());
    EXPECT_FALSE(chatState().conversation);
    EXPECT_EQ(listState().promptText, QStringLiteral(" \n "));
}

TEST_F(AiStartPageActionsTest, AttachmentsAloneAreSentWithAnEmptyText)
{
    AiPromptAttachment file;
    file.id = QStringLiteral("a1");
    file.name = QStringLiteral("plan.txt");
    file.bytes = QByteArray("plan");
    listVm().addStagedAttachment(file);
    ASSERT_TRUE(actions.submitPrompt(QStringLiteral("global")));
    ASSERT_TRUE(chatState().conversation);
    EXPECT_EQ(chatState().conversation->projectId, QStringLiteral("global"));
    ASSERT_FALSE(chatState().conversation->messages.isEmpty());
    EXPECT_TRUE(chatState().conversation->messages.at(0).content.isEmpty());
    EXPECT_EQ(chatState().conversation->messages.at(0).attachments.size(), 1);
    EXPECT_TRUE(answered());
}

} // namespace

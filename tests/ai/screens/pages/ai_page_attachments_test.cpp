// The AI pages' picked and dropped files: staged in order with the start page's prompt or the
// open conversation's, refused JSON reported, nothing staged from a pick whose page has gone.

#include "ai/screens/ai_screens_fixture.h"
#include "ai/screens/pages/ai_page_attachments.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <functional>

using namespace vesk;
using namespace vesk::test;

namespace {

// Answers every request with the given files; `whileOpen` runs as the user picks.
class ScriptedDialog : public AiFileDialog
{
public:
    QCoro::Task<QList<AiPickedFile>> openFiles(QStringList extensions) override
    {
        asked.append(extensions);
        if (whileOpen)
            whileOpen();
        co_return files;
    }

    QList<AiPickedFile> files;
    QList<QStringList> asked;
    std::function<void()> whileOpen;
};

AiPickedFile picked(const QString &name, const QByteArray &bytes)
{
    return {name, QUrl::fromLocalFile(QStringLiteral("/picked/") + name), bytes};
}

QStringList namesOf(const QList<AiPromptAttachment> &attachments)
{
    QStringList names;
    for (const AiPromptAttachment &attachment : attachments)
        names.append(attachment.name);
    return names;
}

class AiPageAttachmentsTest : public AiScreensTest
{
protected:
    void SetUp() override
    {
        AiScreensTest::SetUp();
        attachments.setFileDialogSource(&dialog);
        attachments.setLogger(AppLogger::create());
    }

    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        const QString path = folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    ScriptedDialog dialog;
    AiPageAttachments attachments;
    QTemporaryDir folder;
};

TEST_F(AiPageAttachmentsTest, PicksGoToTheStartPagesPromptWhenItIsTheTarget)
{
    attachments.setChat(&chatVm());
    attachments.setHistory(&listVm());
    QSignalSpy notices(&attachments, &AiPageAttachments::errorNoticeRequested);
    dialog.files = {picked(QStringLiteral("a.png"), "png-bytes"),
                    picked(QStringLiteral("data.json"), "{}"),
                    picked(QStringLiteral("b.txt"), "notes")};

    runTask(attachments.pick(true));

    ASSERT_EQ(dialog.asked.size(), 1);
    EXPECT_EQ(dialog.asked.at(0), (QStringList{"png", "jpg", "jpeg", "webp"}));
    EXPECT_EQ(namesOf(listState().stagedAttachments), (QStringList{"a.png", "b.txt"}));
    EXPECT_TRUE(chatState().stagedAttachments.isEmpty());
    ASSERT_EQ(notices.size(), 1);
    EXPECT_EQ(notices.at(0).at(0).toString(), QStringLiteral("ai.attachments.json_not_allowed"));

    runTask(attachments.pick(false));
    EXPECT_EQ(dialog.asked.at(1), QStringList());
}

TEST_F(AiPageAttachmentsTest, APickWhosePageWentAwayStagesNothing)
{
    attachments.setChat(&chatVm());
    dialog.files = {picked(QStringLiteral("a.png"), "png-bytes")};
    dialog.whileOpen = [this] { attachments.setShown(false); };
    runTask(attachments.pick(false));
    EXPECT_TRUE(chatState().stagedAttachments.isEmpty());
}

TEST_F(AiPageAttachmentsTest, DroppedLocalFilesAreStagedInOrderEvenAfterThePageWent)
{
    attachments.setChat(&chatVm());
    QSignalSpy notices(&attachments, &AiPageAttachments::errorNoticeRequested);
    const QString notes = writeFile(QStringLiteral("notes.txt"), "meeting notes");
    const QString photo = writeFile(QStringLiteral("photo.jpg"), "jpeg-bytes");
    const QString data = writeFile(QStringLiteral("export.json"), "{}");
    attachments.setShown(false);

    runTask(
        attachments.dropFiles({QUrl::fromLocalFile(notes), QUrl(QStringLiteral("https://x/y.txt")),
                               QUrl::fromLocalFile(data), QUrl::fromLocalFile(photo)}));

    EXPECT_EQ(namesOf(chatState().stagedAttachments), (QStringList{"notes.txt", "photo.jpg"}));
    EXPECT_EQ(chatState().stagedAttachments.at(0).type, QStringLiteral("file"));
    EXPECT_TRUE(chatState().stagedAttachments.at(1).url.value_or(QString()).startsWith("data:"));
    // A hidden page shows no notice.
    EXPECT_EQ(notices.size(), 0);

    attachments.setShown(true);
    runTask(attachments.dropFiles({QUrl::fromLocalFile(data)}));
    EXPECT_EQ(notices.size(), 1);
    EXPECT_EQ(chatState().stagedAttachments.size(), 2);
}

} // namespace

// The attachment service over real files, with a scripted file dialog and clipboard: kinds by
// extension, the refused JSON notices, drop names and stamps, the clipboard's fall-through
// order and the long-text rule.

#include "ai/data/ai_attachment_service.h"
#include "support/recording_logger.h"
#include "support/run_task.h"
#include "ui_kit/images/data_image_cache.h"

#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <stdexcept>

namespace vesk::test {
namespace {

using namespace AiAttachmentService;

class RecordingContext : public AiAttachmentContext
{
public:
    bool isShown() const override { return shown; }
    void showErrorNotice(const QString &key) override { notices.append(key); }

    // Set to false to play a view that has gone away by the time the files are ready.
    bool shown = true;
    QStringList notices;
};

// Gives back the files listed in `picked`. Left empty, it acts like a dialog the user cancelled.
class ScriptedDialog : public AiFileDialog
{
public:
    QCoro::Task<QList<AiPickedFile>> openFiles(QStringList extensions) override
    {
        // Noted before the possible throw, so the request can be checked even for a dialog that
        // fails.
        askedExtensions = extensions;
        if (fails)
            throw std::runtime_error("dialog broke");
        co_return picked;
    }

    QList<AiPickedFile> picked;
    QStringList askedExtensions;
    bool fails = false;
};

// Offers files, a picture and text at the same time, so a test can see which of them the service
// prefers. Only the file list can be made to fail.
class ScriptedClipboard : public AiClipboardSource
{
public:
    QStringList filePaths() override
    {
        if (filesFail)
            throw std::runtime_error("clipboard broke");
        return paths;
    }
    QByteArray pngImage() override { return png; }
    QString plainText() override { return text; }

    QStringList paths;
    bool filesFail = false;
    QByteArray png;
    QString text;
};

class AiAttachmentServiceTest : public ::testing::Test
{
protected:
    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = folder.filePath(name);
        QFile file(path);
        // A short write counts as a failure too; otherwise a size check further on would fail for
        // a reason hard to find. It throws because ASSERT macros do not work in a function that
        // returns a value.
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            throw std::runtime_error("cannot write fixture");
        return path;
    }
    AiPickedFile picked(const QString &name, const QByteArray &bytes)
    {
        return {name, QUrl::fromLocalFile(write(name, bytes)), std::nullopt};
    }

    // Each test gets a new folder, deleted with the fixture, so equal file names in different
    // tests do not meet.
    QTemporaryDir folder;
    RecordingContext context;
    RecordingLogger logger;
};

TEST_F(AiAttachmentServiceTest, PickedFilesByKindWithRefusedJsonAndEmptyPictures)
{
    ScriptedDialog dialog;
    dialog.picked = {picked(QStringLiteral("notes.JSON"), "{}"),
                     picked(QStringLiteral("photo.PNG"), "PNGBYTES"),
                     picked(QStringLiteral("empty.jpg"), ""),
                     picked(QStringLiteral("song.mp3"), QByteArray(2048, 'a')),
                     picked(QStringLiteral("README"), "abc"),
                     // Not a local file: kept, without an address, "0 B".
                     {QStringLiteral("remote.pdf"), QUrl(QStringLiteral("content://x/1")), {}}};
    const QList<AiPromptAttachment> result = runTask(pickFiles(context, dialog, logger));

    // The extension is compared without regard to case: "notes.JSON" is refused like "a.json".
    EXPECT_EQ(context.notices, QStringList{QStringLiteral("ai.attachments.json_not_allowed")});
    // Six picked, less the JSON file and the empty picture. The latter goes without a notice,
    // while a dropped empty picture is kept as a plain file.
    ASSERT_EQ(result.size(), 4);
    const AiPromptAttachment &photo = result.at(0);
    EXPECT_TRUE(photo.id.startsWith(QLatin1String("img_")));
    EXPECT_EQ(photo.type, QStringLiteral("image"));
    ASSERT_TRUE(photo.url);
    EXPECT_TRUE(photo.url->startsWith(QLatin1String("data:image/png;base64,")));
    // The decoded bytes are already in the shared cache under the data URL, so showing the picture
    // needs no second decoding.
    EXPECT_EQ(DataImageCache::shared().get(*photo.url), QByteArray("PNGBYTES"));
    EXPECT_EQ(photo.sizeText, QStringLiteral("8 B"));

    EXPECT_EQ(result.at(1).type, QStringLiteral("audio"));
    EXPECT_TRUE(result.at(1).id.startsWith(QLatin1String("audio_")));
    // Audio keeps its path and loads no bytes, unlike a picture, whose content goes into the URL.
    // 2048 bytes divided by 1024 give "2.0 KB".
    EXPECT_EQ(result.at(1).url, folder.filePath(QStringLiteral("song.mp3")));
    EXPECT_EQ(result.at(1).sizeText, QStringLiteral("2.0 KB"));
    EXPECT_FALSE(result.at(1).bytes);

    // A name without an extension, here README, counts as a plain file.
    EXPECT_EQ(result.at(2).type, QStringLiteral("file"));
    EXPECT_TRUE(result.at(2).id.startsWith(QLatin1String("file_")));
    EXPECT_EQ(result.at(3).name, QStringLiteral("remote.pdf"));
    EXPECT_FALSE(result.at(3).url);
    EXPECT_EQ(result.at(3).sizeText, QStringLiteral("0 B"));
    // An empty list asks the dialog for files of every kind; the images-only test below shows the
    // other case.
    EXPECT_TRUE(dialog.askedExtensions.isEmpty());
    EXPECT_TRUE(logger.records.isEmpty());
}

TEST_F(AiAttachmentServiceTest, PickingImagesOnlyCancelFailureAndAViewThatWentAway)
{
    ScriptedDialog dialog;
    EXPECT_TRUE(runTask(pickFiles(context, dialog, logger, true)).isEmpty());
    EXPECT_EQ(dialog.askedExtensions,
              (QStringList{QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
                           QStringLiteral("webp")}));
    EXPECT_TRUE(logger.records.isEmpty()) << "a cancelled dialog logs nothing";

    dialog.fails = true;
    // The dialog's exception does not reach the caller, who gets the same empty list as after a
    // cancel; only the log tells the two apart.
    EXPECT_TRUE(runTask(pickFiles(context, dialog, logger)).isEmpty());
    EXPECT_TRUE(logger.allText().contains(QLatin1String("AiAttachmentService.pickFiles failed: ")));

    dialog.fails = false;
    dialog.picked = {picked(QStringLiteral("a.json"), "{}"), picked(QStringLiteral("b.txt"), "b")};
    // With the view gone even b.txt, otherwise accepted, is dropped, and the JSON file brings no
    // notice, as there is nobody left to read it.
    context.shown = false;
    EXPECT_TRUE(runTask(pickFiles(context, dialog, logger)).isEmpty());
    EXPECT_TRUE(context.notices.isEmpty());
}

TEST_F(AiAttachmentServiceTest, DroppedFilesNamesKindsStampsAndOneNotice)
{
    const QString picture = write(QStringLiteral("pic.webp"), "WEBP");
    const QString emptyPicture = write(QStringLiteral("blank.png"), "");
    // The third member is the length reported with the drop. Where it is given the file need not
    // exist: report.pdf is on no disk here, and its 1536 bytes still give "1.5 KB".
    const QList<AiDroppedFile> dropped{
        {QStringLiteral("C:\\docs\\report.pdf"), std::nullopt, 1536},
        {QStringLiteral("C:/media/song.mp3"), std::nullopt, 10},
        {QStringLiteral("C:\\a\\one.json"), std::nullopt, 2},
        {picture, std::nullopt, std::nullopt},
        {emptyPicture, std::nullopt, std::nullopt},
        {QStringLiteral("/x/two.json"), std::nullopt, 2},
        // Neither a length of its own nor a file: left out.
        {QStringLiteral("/gone/away.txt"), std::nullopt, std::nullopt},
    };
    const QList<AiPromptAttachment> result = runTask(fromDroppedFiles(context, dropped));

    // Two JSON files were refused, but one drop shows one notice.
    EXPECT_EQ(context.notices.size(), 1);
    ASSERT_EQ(result.size(), 4);
    // The name is what follows the last slash or backslash, whatever system the test runs on,
    // while the url keeps the whole path.
    EXPECT_EQ(result.at(0).name, QStringLiteral("report.pdf"));
    EXPECT_EQ(result.at(0).type, QStringLiteral("file"));
    EXPECT_EQ(result.at(0).url, QStringLiteral("C:\\docs\\report.pdf"));
    EXPECT_EQ(result.at(0).sizeText, QStringLiteral("1.5 KB"));
    EXPECT_EQ(result.at(1).name, QStringLiteral("song.mp3"));
    EXPECT_EQ(result.at(1).type, QStringLiteral("audio"));
    EXPECT_EQ(result.at(2).type, QStringLiteral("image"));
    EXPECT_TRUE(result.at(2).url->startsWith(QLatin1String("data:image/webp;base64,")));
    // An empty picture is still sent, as a plain file by its path.
    EXPECT_EQ(result.at(3).type, QStringLiteral("file"));
    EXPECT_TRUE(result.at(3).id.startsWith(QLatin1String("file_")));
    EXPECT_EQ(result.at(3).url, emptyPicture);

    // Files dropped together within one millisecond still get distinct ids.
    QSet<QString> ids;
    // The prefix before the underscore is cut off first. "img_" and "file_" would make ids differ
    // even with equal stamps and so hide a clash.
    for (const AiPromptAttachment &attachment : result)
        ids.insert(attachment.id.mid(attachment.id.indexOf(u'_') + 1));
    EXPECT_EQ(ids.size(), result.size());

    context.notices.clear();
    context.shown = false;
    EXPECT_EQ(runTask(fromDroppedFiles(context, {{QStringLiteral("a.json")}})).size(), 0);
    EXPECT_TRUE(context.notices.isEmpty());
}

TEST_F(AiAttachmentServiceTest, ClipboardFilesThenPictureThenNothing)
{
    ScriptedClipboard clipboard;
    clipboard.text = QStringLiteral("also text");
    clipboard.png = "SCREENSHOT";
    clipboard.paths = {write(QStringLiteral("a.txt"), "abc"),
                       folder.filePath(QStringLiteral("gone.txt")),
                       write(QStringLiteral("b.png"), "B")};
    ClipboardAttachmentsResult result = readClipboardAttachments(context, clipboard);
    ASSERT_TRUE(result.found);
    // Files win over the picture and the text that are on the clipboard as well.
    ASSERT_EQ(result.found->size(), 2) << "a path that no longer exists is skipped";
    EXPECT_EQ(result.found->at(0).type, QStringLiteral("file"));
    EXPECT_EQ(result.found->at(1).type, QStringLiteral("image"));

    // Only a refused file: a notice and an empty find, so the caller pastes nothing.
    clipboard.paths = {write(QStringLiteral("c.json"), "{}")};
    // The picture is still there, yet it is not used: a file list that could be read settles the
    // matter, even when every file in it is refused.
    result = readClipboardAttachments(context, clipboard);
    ASSERT_TRUE(result.found);
    EXPECT_TRUE(result.found->isEmpty());
    EXPECT_EQ(context.notices.size(), 1);

    // A broken file list falls through to the picture.
    clipboard.filesFail = true;
    result = readClipboardAttachments(context, clipboard);
    ASSERT_TRUE(result.found);
    ASSERT_EQ(result.found->size(), 1);
    const AiPromptAttachment &shot = result.found->first();
    // Drops the four characters of "img_", leaving the stamp that the file name must repeat.
    const QString ms = shot.id.mid(4);
    EXPECT_TRUE(shot.id.startsWith(QLatin1String("img_")));
    EXPECT_EQ(shot.name, QStringLiteral("clipboard_image_") + ms + QStringLiteral(".png"));
    EXPECT_EQ(shot.url, QStringLiteral("data:image/png;base64,") +
                            QString::fromLatin1(QByteArray("SCREENSHOT").toBase64()));
    EXPECT_EQ(shot.bytes, QByteArray("SCREENSHOT"));

    clipboard.png.clear();
    // Unset, unlike the empty list above: there was neither file nor picture. The text still on
    // the clipboard is not reported here, so the caller can tell that it may paste it.
    EXPECT_FALSE(readClipboardAttachments(context, clipboard).found);
}

TEST(AiPastedTextTest, LongTextCountsCodePointsAndSizeHasOneDecimal)
{
    // One code point, but two UTF-16 units in a QString. 4096 of them have a size() of 8192 and
    // must still not count as long, so a limit on size() would fail here.
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    EXPECT_FALSE(isLongPastedText(emoji.repeated(4096)));
    EXPECT_TRUE(isLongPastedText(emoji.repeated(4097)));
    EXPECT_FALSE(isLongPastedText(QString(4096, u'a')));
    EXPECT_TRUE(isLongPastedText(QString(4097, u'a')));

    // 5000 / 1024 is 4.88, shown as "4.9 KB". The text travels as bytes in memory, hence no url.
    const AiPromptAttachment pasted = createPastedTextAttachment(QString(5000, u'a'));
    EXPECT_EQ(pasted.sizeText, QStringLiteral("4.9 KB"));
    EXPECT_EQ(pasted.name, QStringLiteral("pasted-text.txt"));
    EXPECT_EQ(pasted.type, QStringLiteral("file"));
    EXPECT_TRUE(pasted.id.startsWith(QLatin1String("pasted-text-")));
    EXPECT_FALSE(pasted.url);
    EXPECT_EQ(pasted.bytes->size(), 5000);
    // Letters outside ASCII show that the bytes are UTF-8: these four letters take eight bytes.
    EXPECT_EQ(createPastedTextAttachment(QStringLiteral("سلام")).bytes,
              QStringLiteral("سلام").toUtf8());
}

} // namespace
} // namespace vesk::test

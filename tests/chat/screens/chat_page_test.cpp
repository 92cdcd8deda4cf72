// The chat page's actions and opening steps against the stand-in: the composer's send with
// staged files, a project's chat, the AI attachment download, the people of the dialogs, the
// room information panel and the message list's scroll decisions.

#include "chat/screens/chat_room_fixture.h"
#include "chat/screens/composer/chat_room_composer.h"
#include "chat/screens/details/chat_room_info_panel_state.h"
#include "chat/screens/page/chat_ai_attachment_loader.h"
#include "chat/screens/page/chat_page_controller.h"
#include "chat/screens/page/chat_page_layout.h"
#include "chat/screens/page/chat_screen_openings.h"
#include "chat/screens/page/chat_screens.h"
#include "chat/screens/page/chat_upload_staging.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace vesk::test {
namespace {

// The room, inbox, shell and server come from the base fixture. This class adds a folder on disk
// in which each test can count what staging leaves behind, and a page controller that a test
// builds when its room state is ready.
class ChatPageTest : public ChatRoomTest
{
protected:
    // Dereferences the room and the inbox, so a test calls openReady or makeRoom first. A second
    // call replaces the controller and leaves a reference from the first one dangling.
    ChatPageController &page(ChatPageHooks hooks = {})
    {
        controller = std::make_unique<ChatPageController>(*room, *inbox, shell, translations,
                                                          std::move(hooks), staging.path());
        return *controller;
    }
    // Counts only directories with the staging prefix, so plain files that a test puts into the
    // same folder, such as picked.txt, do not show up here.
    QStringList stagingFolders() const
    {
        return QDir(staging.path()).entryList({QStringLiteral("vesk_upload_*")}, QDir::Dirs);
    }
    // Reads the file name the server was really sent, from the body of the first upload request.
    // An empty string means that no upload was made.
    QString uploadedName() const
    {
        for (const dev::LoggedRequest &request : server->requests()) {
            if (!request.path.endsWith(QLatin1String("attachments/upload/")))
                continue;
            // The name lies between this marker and the next quote. With the marker of 10
            // characters at index 50, the name starts at 60, and a closing quote at 70 gives the
            // 10 characters of escape.png.
            const QByteArray marker = "filename=\"";
            const qsizetype start = request.body.indexOf(marker) + marker.size();
            return QString::fromUtf8(
                request.body.mid(start, request.body.indexOf('"', start) - start));
        }
        return {};
    }

    // The kind of the in-flight message that the send of the staged files shows first.
    std::optional<ChatMessageTypeModel> inFlightTypeOfSend(ChatPageController &actions)
    {
        // Declared before the watch object, so it is still alive when the watch is destroyed and
        // takes the connection with it.
        std::optional<ChatMessageTypeModel> type;
        QObject watch;
        // Connected before the send starts, because the temporary message may be gone again when
        // the send returns. The check for an empty type keeps the first kind seen, and the watch
        // as context ends the connection with this method, whose locals the lambda refers to.
        QObject::connect(room.get(), &ChatRoomViewModel::stateChanged, &watch, [&] {
            for (const ChatMessageModel &message : room->state().messages)
                if (!type && message.id.startsWith(QLatin1String("temp-file-")))
                    type = message.messageType;
        });
        runTask(actions.sendComposerContent());
        return type;
    }

    // A pasted picture: bytes without a path.
    static AiPromptAttachment staged(const QString &name, const QByteArray &bytes)
    {
        // The url stays empty, so the send has to write the bytes to a file before it can upload
        // them. The type is image whatever the name says; a test that wants a plain file sets the
        // type itself afterwards.
        AiPromptAttachment attachment;
        attachment.id = QStringLiteral("img_") + name;
        attachment.name = name;
        attachment.type = QStringLiteral("image");
        attachment.bytes = bytes;
        return attachment;
    }

    // Members are destroyed in reverse order, so the controller goes first, while the staging
    // folder still exists. Both go before the base fixture's room and inbox, which the controller
    // was built with.
    QTemporaryDir staging;
    std::unique_ptr<ChatPageController> controller;
};

TEST_F(ChatPageTest, StagedBytesAreNamedSafelyInTheirOwnFolderWhichGoesAfterTheSend)
{
    struct Case
    {
        const char *name;
        QString given;
        QString uploaded;
    };
    // Only the part after the last separator of either kind counts, and each reserved character
    // becomes an underscore: a:b*c?.txt has three of them and turns into a_b_c_.txt. The last part
    // of "a/.." is "..", which cannot name a file, so the fallback name is used.
    const Case cases[] = {
        {"plain", QStringLiteral("shot.png"), QStringLiteral("shot.png")},
        {"a path climbing out", QStringLiteral("../../etc/passwd"), QStringLiteral("passwd")},
        {"Windows separators", QStringLiteral("..\\..\\boot.ini"), QStringLiteral("boot.ini")},
        {"reserved characters", QStringLiteral("a:b*c?.txt"), QStringLiteral("a_b_c_.txt")},
        {"nothing usable", QStringLiteral("a/.."), QStringLiteral("file")},
    };
    for (const Case &row : cases)
        EXPECT_EQ(ChatUploadStaging::stagedFileName(row.given), row.uploaded) << row.name;

    openReady(groupRoom());
    ChatPageController &actions = page();
    // The blanks around the text are there to show trimming: the message body checked below is the
    // bare word.
    actions.composerText = QStringLiteral("  look  ");
    // The name would climb two levels. From a send's own folder inside the staging folder, that is
    // the place beside the staging folder, where the last check of this test looks for a stray
    // file.
    actions.stagedAttachments = {staged(QStringLiteral("../../escape.png"), "PNGDATA")};
    EXPECT_EQ(inFlightTypeOfSend(actions), ChatMessageTypeModel::photo);
    EXPECT_EQ(uploadedName(), QStringLiteral("escape.png"));
    EXPECT_TRUE(actions.composerText.isEmpty());
    EXPECT_TRUE(actions.stagedAttachments.isEmpty());
    EXPECT_EQ(room->state().messages.last().body, QStringLiteral("look"));
    // The folder is already gone when the send's task ends, so no waiting is needed here.
    EXPECT_TRUE(stagingFolders().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(QDir(staging.path()).filePath(QStringLiteral("../escape.png"))));
}

TEST_F(ChatPageTest, AStagingFailureGivesTheTextAndTheFilesBack)
{
    openReady(groupRoom());
    // The temporary folder is a file: no staging folder can be made in it.
    QFile blocker(staging.filePath(QStringLiteral("not-a-folder")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // Built directly instead of through page(), which passes the usable staging folder.
    controller = std::make_unique<ChatPageController>(*room, *inbox, shell, translations,
                                                      ChatPageHooks{}, blocker.fileName());
    const QList<AiPromptAttachment> files{staged(QStringLiteral("a.png"), "A")};
    controller->composerText = QStringLiteral(" caption ");
    controller->stagedAttachments = files;
    // Taken before the send, so that a temporary message left behind by the failure would show up
    // as a difference.
    const qsizetype shown = room->state().messages.size();
    runTask(controller->sendComposerContent());
    // The text comes back trimmed, not as it was typed.
    EXPECT_EQ(controller->composerText, QStringLiteral("caption"));
    EXPECT_EQ(controller->stagedAttachments, files);
    EXPECT_EQ(room->state().messages.size(), shown);
    // Staging comes before the network: when it fails, no upload request goes out at all.
    EXPECT_EQ(server->callCount(zPath(QStringLiteral("attachments/upload"))), 0);
}

TEST_F(ChatPageTest, FailedTextComesBackToTheComposerAndBecomesTheDraft)
{
    openReady(groupRoom());
    ChatPageController &actions = page();
    // Only the next request to this path fails, so the second send further down gets through
    // without further setup.
    failNext(messagesPath(groupRoom()), 500);
    actions.composerText = QStringLiteral("hello ");
    runTask(actions.sendComposerContent());
    EXPECT_EQ(actions.composerText, QStringLiteral("hello"));
    // The draft is stored as well as the composer text, so the unsent words would also survive a
    // room switch.
    EXPECT_EQ(room->draftFor(groupRoom()), QStringLiteral("hello"));

    // A successful send of what the draft held clears the draft.
    actions.composerText = QStringLiteral("hello");
    runTask(actions.sendComposerContent());
    EXPECT_TRUE(actions.composerText.isEmpty());
    EXPECT_EQ(room->draftFor(groupRoom()), QString());
}

TEST_F(ChatPageTest, AFailedFileSendGivesTheTextAndTheFilesBackAsTheDraft)
{
    openReady(groupRoom());
    ChatPageController &actions = page();
    ChatRoomComposer composer(*room, actions);
    QObject::connect(&composer, &ChatRoomComposer::changed, &composer, [] {});
    // The failure hits the upload, the step before the message itself, so both the text and the
    // files have to be given back.
    failNext(zPath(QStringLiteral("attachments/upload")), 500);
    const QList<AiPromptAttachment> files{staged(QStringLiteral("shot.png"), "PNG")};
    composer.setText(QStringLiteral(" look at this "));
    for (const AiPromptAttachment &file : files)
        composer.addAttachment(QVariant::fromValue(file));
    runTask(composer.sendNow());
    EXPECT_EQ(composer.text(), QStringLiteral("look at this"));
    // The attachments are compared as whole values: what comes back is the pasted picture with its
    // bytes, not a reference to a staged file that no longer exists.
    EXPECT_EQ(composer.attachments(), files);
    EXPECT_EQ(room->draftFor(groupRoom()), QStringLiteral("look at this"));
    // A failed send cleans up its folder just as a successful one does. The user can still try
    // again, since the bytes are in the attachment.
    EXPECT_TRUE(stagingFolders().isEmpty());

    // Typed while the send was out: the unsent text comes first, the new text after it.
    failNext(messagesPath(groupRoom()), 500);
    // The failure above put the picture back. Without clearing it, this send would go through an
    // upload first instead of being a plain text message.
    actions.stagedAttachments.clear();
    composer.setText(QStringLiteral("first"));
    // The task is kept and not yet waited for. The send has already taken "first" out of the
    // composer, so the next line types into an emptied field while the request is still out.
    auto sending = composer.sendNow();
    composer.setText(QStringLiteral("second"));
    runTask(std::move(sending));
    EXPECT_EQ(composer.text(), QStringLiteral("first\nsecond"));
    EXPECT_EQ(room->draftFor(groupRoom()), QStringLiteral("first\nsecond"));
}

// The failed text becomes its room's draft, before what was typed there after the send (as
// when the room is still shown); the room shown meanwhile keeps its own text.
TEST_F(ChatPageTest, AFailedTextOvertakenByARoomSwitchBecomesThatRoomsDraft)
{
    openReady(groupRoom());
    ChatPageController &actions = page();
    ChatRoomComposer composer(*room, actions);
    struct Case
    {
        const char *typedMeanwhile;
        const char *draft;
    };
    // The first row types nothing after the send and expects the failed text alone. The second
    // joins both with a line break, the failed text first.
    for (const Case &row : {Case{"", "hello"}, Case{"and more", "hello\nand more"}}) {
        SCOPED_TRACE(row.typedMeanwhile);
        // Each round ends in the direct room, so the group has to be opened again before the next
        // one.
        runTask(room->openRoom(groupRoom()));
        composer.showRoom();
        // The delay keeps the request open for 300 ms, long enough to switch rooms before the 500
        // comes back. An immediate failure would reach the composer while the group is still
        // shown.
        dev::ScriptedReply slow;
        slow.delayMs = 300;
        slow.status = 500;
        slow.body = R"({"error": "boom"})";
        server->script(messagesPath(groupRoom()), slow);
        composer.setText(QStringLiteral("hello"));
        auto sending = composer.sendNow();
        // With an empty string setText is not called at all, so the row stands for a user who did
        // not touch the field.
        if (*row.typedMeanwhile)
            composer.setText(QString::fromUtf8(row.typedMeanwhile));
        runTask(room->openRoom(directRoom()));
        composer.showRoom();
        // The send ends only here, with the direct room on screen, so its failure has to find the
        // group by the room it was sent from and not by the room shown.
        runTask(std::move(sending));
        EXPECT_EQ(room->draftFor(groupRoom()), QString::fromUtf8(row.draft));
        EXPECT_EQ(composer.text(), room->draftFor(directRoom()))
            << "the room shown keeps its own text";
    }
}

// A pasted picture goes up from a file staged for its send alone, which goes when the send
// ends: its bytes are kept first, and neither the message nor the downloads list names that
// file, so that a later copy, save or show-in-folder does not act on a missing file.
TEST_F(ChatPageTest, APastedPictureIsNotRecordedAsItsVanishingStagingFile)
{
    openReady(groupRoom());
    ChatPageController &actions = page();
    actions.stagedAttachments = {staged(QStringLiteral("pasted.png"), "PNGDATA")};
    runTask(actions.sendComposerContent());
    EXPECT_TRUE(stagingFolders().isEmpty());
    // The bytes are kept under the staged path, but that path must not be among the aliases: a
    // later lookup by it would lead to a file that is gone.
    ASSERT_EQ(sentFiles->kept.size(), 1);
    const QString stagedPath = sentFiles->kept.at(0).path;
    EXPECT_TRUE(stagedPath.startsWith(staging.path())) << stagedPath.toStdString();
    EXPECT_FALSE(sentFiles->kept.at(0).aliases.contains(stagedPath));
    EXPECT_TRUE(sentFiles->downloaded.isEmpty());
    const ChatMessageModel &sent = room->state().messages.last();
    ASSERT_EQ(sent.attachments.size(), 1);
    // The message that remains in the list must not point to the staged file either.
    EXPECT_NE(sent.attachments.at(0).fileUrl, stagedPath);

    // A file the user picked from the disk stays, and counts as downloaded.
    const QString picked = staging.filePath(QStringLiteral("picked.txt"));
    QFile file(picked);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("notes");
    file.close();
    // Without bytes and with a path as its url, this attachment is uploaded from where it lies,
    // and no staging copy is made.
    AiPromptAttachment local;
    local.id = QStringLiteral("doc_picked");
    local.name = QStringLiteral("picked.txt");
    local.type = QStringLiteral("file");
    local.url = picked;
    actions.stagedAttachments = {local};
    runTask(actions.sendComposerContent());
    // One entry after two sends: the pasted picture added none, the picked file added its own
    // path.
    ASSERT_EQ(sentFiles->downloaded.size(), 1);
    EXPECT_EQ(sentFiles->downloaded.at(0).path, picked);
}

TEST_F(ChatPageTest, OneStagingFolderPerSendCreatedAfreshWithDistinctNames)
{
    // Used here without a controller, so the folder's life is in the test's hands until release is
    // called.
    ChatUploadStaging send(staging.path());
    const auto first = send.fileFor(staged(QStringLiteral("shot.png"), "A"));
    const auto second = send.fileFor(staged(QStringLiteral("shot.png"), "B"));
    // Both results are optional, and the lines below dereference them, so an empty one has to stop
    // the test.
    ASSERT_TRUE(first && second);
    EXPECT_EQ(QFileInfo(*first).absolutePath(), QFileInfo(*second).absolutePath());
    EXPECT_EQ(QFileInfo(*first).fileName(), QStringLiteral("shot.png"));
    // The second file of the same name gets a number before its extension, so both can lie in one
    // folder and neither overwrites the other.
    EXPECT_EQ(QFileInfo(*second).fileName(), QStringLiteral("shot_2.png"));
    QFile secondFile(*second);
    ASSERT_TRUE(secondFile.open(QIODevice::ReadOnly));
    // Reading the second file back shows that the number is on the right content, B and not A.
    EXPECT_EQ(secondFile.readAll(), QByteArray("B"));
    EXPECT_EQ(stagingFolders().size(), 1);

    // Another send never reuses a folder that is there already.
    ChatUploadStaging other(staging.path());
    const auto third = other.fileFor(staged(QStringLiteral("shot.png"), "C"));
    ASSERT_TRUE(third);
    // Both sends stage a file called shot.png, and only the separate folders keep them apart.
    // Releasing one send must not take away the file of the other.
    EXPECT_NE(QFileInfo(*third).absolutePath(), QFileInfo(*first).absolutePath());
    EXPECT_EQ(stagingFolders().size(), 2);

    // A local file goes as it is; a picture known only by its data address is staged.
    AiPromptAttachment local;
    local.name = QStringLiteral("local.txt");
    local.url = *first;
    // The very same path comes back, although the file belongs to another send's folder: a url
    // that names a local file is not copied.
    EXPECT_EQ(other.fileFor(local), *first);
    AiPromptAttachment inline_;
    inline_.name = QStringLiteral("inline.png");
    inline_.type = QStringLiteral("image");
    // The bytes field stays empty here, so the content has to be decoded from the base64 part of
    // the address.
    inline_.url =
        QStringLiteral("data:image/png;base64,") + QString::fromLatin1(QByteArray("D").toBase64());
    const auto fourth = other.fileFor(inline_);
    ASSERT_TRUE(fourth);
    EXPECT_EQ(QFileInfo(*fourth).fileName(), QStringLiteral("inline.png"));

    // Both are released by hand, so the check that follows sees the folders gone while the objects
    // still exist.
    send.release();
    other.release();
    EXPECT_TRUE(stagingFolders().isEmpty());
}

TEST_F(ChatPageTest, ComposerTextBecomesTheDraftAndARoomSwitchBringsItsOwn)
{
    openReady(groupRoom());
    ChatPageController &actions = page();
    ChatRoomComposer composer(*room, actions);
    composer.setText(QStringLiteral("half a thought"));
    composer.addAttachment(QVariant::fromValue(staged(QStringLiteral("a.png"), "A")));
    // Read without any waiting: typing stores the draft in the room at once.
    EXPECT_EQ(room->draftFor(groupRoom()), QStringLiteral("half a thought"));
    // Showing the room again loads the composer from its draft. A draft holds text only, so the
    // text comes back and the attachment does not.
    composer.showRoom();
    EXPECT_EQ(composer.text(), QStringLiteral("half a thought"));
    EXPECT_TRUE(composer.attachments().isEmpty());
}

// The page is built again while its room stays open (leaving the chat and coming back): the
// composer shows the room's draft, and typing goes on from it instead of replacing it.
TEST_F(ChatPageTest, APageBuiltAgainForTheOpenRoomStartsFromItsDraft)
{
    openReady(groupRoom());
    {
        // The inner block ends the composer before the controller it was built with is reset
        // below.
        ChatPageController &first = page();
        ChatRoomComposer composer(*room, first);
        composer.setText(QStringLiteral("half a thought"));
    }
    controller.reset();
    ChatRoomComposer again(*room, page());
    // The draft is there right after construction, without a call to showRoom. If the composer
    // started empty, the next keystroke would overwrite the draft with a single character.
    EXPECT_EQ(again.text(), QStringLiteral("half a thought"));
    again.setText(again.text() + QStringLiteral("!"));
    EXPECT_EQ(room->draftFor(groupRoom()), QStringLiteral("half a thought!"));
}

// Spaces and line breaks alone tell the others nothing; the first real letter does.
TEST_F(ChatPageTest, BlankTextSendsNoTypingSignal)
{
    openReady(groupRoom());
    ChatRoomComposer composer(*room, page());
    // Opening the room may have sent commands of its own, so the log is emptied and the count
    // covers only the typing below.
    server->chatSockets().resetLog();
    const auto typingSent = [&] {
        return std::ranges::count_if(server->chatSockets().commands(), [](const QJsonObject &c) {
            return c.value(QStringLiteral("type")).toString() == QStringLiteral("typing");
        });
    };
    composer.setText(QStringLiteral("  \n "));
    // A signal sent by mistake needs time to reach the server. Without this pause the zero below
    // would prove nothing.
    settle();
    EXPECT_EQ(typingSent(), 0);
    // The blank start is the same as before, with one letter added, so the letter alone makes the
    // difference.
    composer.setText(QStringLiteral("  \n a"));
    EXPECT_TRUE(waitUntil([&] { return typingSent() == 1; }));
}

// One picture among the files is enough for a picture message.
TEST_F(ChatPageTest, AFileWithAPictureGoesAsAPictureMessage)
{
    openReady(groupRoom());
    ChatPageController &actions = page();
    // The helper marks everything as an image, so the id and the type are changed to make this a
    // plain file. It is also put first in the list, so the kind cannot simply come from the first
    // attachment.
    AiPromptAttachment notes = staged(QStringLiteral("notes.txt"), "text");
    notes.id = QStringLiteral("doc_notes");
    notes.type = QStringLiteral("file");
    actions.stagedAttachments = {notes, staged(QStringLiteral("shot.png"), "PNG")};
    EXPECT_EQ(inFlightTypeOfSend(actions), ChatMessageTypeModel::photo);
}

TEST_F(ChatPageTest, ProjectChatSelectsTheProjectAndOpensItsRoom)
{
    makeRoom();
    ChatPageController &actions = page();
    const QString project = QString::fromLatin1(dev::WorkspaceStore::kWebsiteProjectId);
    // One call has to do three things, checked in turn: select the project in the shell, open its
    // room, and mark that room as selected in the inbox.
    runTask(actions.openProjectChat(project));
    EXPECT_EQ(shell.selectedProjects, QStringList{project});
    EXPECT_EQ(room->state().roomId, QString::fromLatin1(dev::ChatStore::kProjectRoomId));
    EXPECT_EQ(inbox->state().selectedRoomId, room->state().roomId);
    EXPECT_FALSE(room->state().messages.isEmpty());

    // A project without a room gets one, made once however many ask at the same time.
    const QString fresh = QStringLiteral("project-without-room");
    shell.projectList.append({fresh, QStringLiteral("Fresh")});
    server->resetCounters();
    // Both tasks are started before either is waited for, so the second request meets the first
    // one still under way and has to share its result.
    QCoro::Task<std::optional<ChatRoomModel>> first =
        inbox->ensureProjectRoom(fresh, QStringLiteral("Fresh"));
    QCoro::Task<std::optional<ChatRoomModel>> second =
        inbox->ensureProjectRoom(fresh, QStringLiteral("Fresh"));
    const std::optional<ChatRoomModel> made = runTask(std::move(first));
    const std::optional<ChatRoomModel> shared = runTask(std::move(second));
    ASSERT_TRUE(made);
    ASSERT_TRUE(shared);
    EXPECT_EQ(made->id, shared->id);
    EXPECT_EQ(made->projectId.value_or(QString()), fresh) << made->title.toStdString();
    int creations = 0;
    // Equal ids alone could also come from a server that hands out the same room twice. Counting
    // the creating requests shows that the second caller sent none.
    for (const QString &line : sentBelowZ())
        creations += line == QLatin1String("POST rooms/") ? 1 : 0;
    EXPECT_EQ(creations, 1);
}

TEST_F(ChatPageTest, AiAttachmentsCarryTheTokenOnlyToTheBackendAndAreBounded)
{
    // A second server on another address plays a foreign host. Its request log shows what the
    // loader sends outside the backend.
    dev::DevServer elsewhere;
    ASSERT_NE(elsewhere.listenLocal(0), 0);
    elsewhere.serveMedia(QStringLiteral("/media/far.png"), QByteArray(2000, 'p'), "image/png");
    elsewhere.serveMedia(QStringLiteral("/media/big.pdf"), QByteArray(5000, 'b'),
                         "application/pdf");
    server->serveMedia(QStringLiteral("/media/near.mp3"), QByteArray(1000, 'a'), "audio/mpeg");

    const auto attachment = [](const QString &name, const QString &url) {
        ChatAttachmentModel a;
        a.id = name;
        a.fileName = name;
        a.downloadUrl = url;
        return a;
    };
    // The bound is 4000 bytes: far.png with 2000 and near.mp3 with 1000 fit, while big.pdf with
    // 5000 does not.
    ChatAiAttachmentLoader loader(*client, server->baseAddress(), 4000);
    const QList<ChatAiAttachment> loaded = runTask(
        loader.load({attachment(QStringLiteral("data.json"), QStringLiteral("/media/data.json")),
                     attachment(QStringLiteral("far.png"),
                                elsewhere.baseAddress() + QStringLiteral("/media/far.png")),
                     attachment(QStringLiteral("near.mp3"), QStringLiteral("/media/near.mp3"))}));
    // Three go in and two come out: data.json is passed over without failing the load, and the
    // others keep their order, far.png first.
    ASSERT_EQ(loaded.size(), 2);
    EXPECT_EQ(loaded.at(0).type, QStringLiteral("image"));
    EXPECT_EQ(loaded.at(0).bytes.size(), 2000);
    EXPECT_EQ(loaded.at(1).type, QStringLiteral("audio"));
    ASSERT_EQ(elsewhere.requests().size(), 1);
    // The request to the other host went out without the authorization header.
    EXPECT_FALSE(elsewhere.requests().first().hasAuthorization);

    // A file over the bound fails the load.
    EXPECT_TRUE(outcomeOf(loader.load({attachment(QStringLiteral("big.pdf"),
                                                  elsewhere.baseAddress() +
                                                      QStringLiteral("/media/big.pdf"))}))
                    .threw);
    elsewhere.serveMedia(QStringLiteral("/media/empty.txt"), QByteArray(), "text/plain");
    const Outcome empty = outcomeOf(
        loader.load({attachment(QStringLiteral("empty.txt"),
                                elsewhere.baseAddress() + QStringLiteral("/media/empty.txt"))}));
    // An empty file counts as a failure with a message of its own, rather than as an attachment
    // without bytes.
    EXPECT_TRUE(empty.threw);
    EXPECT_EQ(empty.message, QStringLiteral("Empty attachment"));
}

TEST_F(ChatPageTest, DialogPeopleLeaveOutTheCurrentUserAndOfferTheSuggestedPeerFirst)
{
    const auto member = [](const char *id, const char *userId, bool isCurrent = false) {
        WorkspaceMember m;
        m.id = QString::fromLatin1(id);
        m.userId = QString::fromLatin1(userId);
        m.isCurrentUser = isCurrent;
        return m;
    };
    // The current user is recognised in three ways: m1 by its user id, m3 by its flag, and the
    // fourth entry by its member id. That leaves m2 and m5, and m5 moves to the front because its
    // user id u5 is the suggested peer.
    const QList<WorkspaceMember> members{member("m1", "me"), member("m2", "u2"),
                                         member("m3", "u3", true), member("me", "u4"),
                                         member("m5", "u5")};
    QStringList ids;
    for (const WorkspaceMember &m :
         ChatScreenOpenings::newChatPeople(members, QStringLiteral("me"), QStringLiteral("u5")))
        ids.append(m.id);
    EXPECT_EQ(ids, (QStringList{QStringLiteral("m5"), QStringLiteral("m2")}));
}

TEST_F(ChatPageTest, RoomInfoPanelLoadsLinksAndRequestsOnlyForGroupsAndChannels)
{
    openReady(directRoom());
    runTask(ChatScreenOpenings::openRoomInfoPanel(*room));
    // For a direct room the members are requested, but neither invite links nor join requests.
    QStringList sentNow = sentBelowZ();
    EXPECT_FALSE(sentNow.filter(QStringLiteral("/members/")).isEmpty());
    EXPECT_TRUE(sentNow.filter(QStringLiteral("invite-links")).isEmpty());
    EXPECT_TRUE(sentNow.filter(QStringLiteral("join-requests")).isEmpty());

    openReady(channelRoom());
    const ChatScreenOpenings::RoomInfoLists lists =
        runTask(ChatScreenOpenings::openRoomInfoPanel(*room));
    EXPECT_EQ(lists.joinRequests.size(), 1);
    EXPECT_TRUE(lists.inviteLinks.isEmpty());
    // The list of links was empty above, so the request itself is checked: the links were asked
    // for and there were none, which differs from not asking.
    EXPECT_FALSE(sentBelowZ().filter(QStringLiteral("invite-links")).isEmpty());
}

// Near the top of a list long enough to scroll, and while nothing loads, older messages are
// asked for.
TEST(ChatPageScrollTest, OlderMessagesNearTheTop)
{
    ChatRoomState state = ChatRoomState::forRoom(QStringLiteral("r"));
    state.messages.append(ChatMessageModel());
    struct Case
    {
        double offset;
        double maxExtent;
        bool load;
    };
    // At an extent of 400 the offset 100 still loads and 101 no longer does. The extents 160 and
    // 150 are too short to load, even though their offsets of 100 and 50 are near enough to the
    // top.
    for (const Case &row : {Case{100, 400, true}, Case{101, 400, false}, Case{100, 160, false},
                            Case{50, 150, false}}) {
        EXPECT_EQ(ChatPageController::shouldLoadOlder(state, row.offset, row.maxExtent), row.load)
            << row.offset << " " << row.maxExtent;
    }
    state.isLoadingOlder = true;
    // Offset 0 at extent 400 is well within the limits, so only the loading flag can turn this
    // down. It keeps scrolling from asking for the same page again.
    EXPECT_FALSE(ChatPageController::shouldLoadOlder(state, 0, 400));
}

TEST_F(ChatPageTest, TheComposerFollowsTheRoomShownAndAWorkspaceSwitchEmptiesIt)
{
    openReady(groupRoom());
    ChatPageController &actions = page();
    ChatRoomComposer composer(*room, actions);
    composer.setText(QStringLiteral("for the group"));
    composer.addAttachment(QVariant::fromValue(staged(QStringLiteral("a.png"), "A")));

    // No showRoom here, unlike in the tests above: the composer has to notice the change of room
    // by itself.
    runTask(room->openRoom(directRoom()));
    EXPECT_EQ(composer.text(), room->draftFor(directRoom()));
    EXPECT_TRUE(composer.attachments().isEmpty());
    runTask(room->openRoom(groupRoom()));
    // The group's text comes back from its draft. The picture added before the switch was dropped
    // and does not return.
    EXPECT_EQ(composer.text(), QStringLiteral("for the group"));

    // A picture is added again, so that the workspace switch has both a text and a file to clear.
    composer.addAttachment(QVariant::fromValue(staged(QStringLiteral("b.png"), "B")));
    shell.switchTo(QStringLiteral("other-workspace"));
    EXPECT_TRUE(composer.text().isEmpty());
    EXPECT_TRUE(composer.attachments().isEmpty());
    EXPECT_TRUE(room->state().roomId.isEmpty());
}

TEST_F(ChatPageTest, ADraftFromTheServerFillsTheComposerUnlessALocalOneIsThere)
{
    openReady(directRoom());
    ChatPageController &actions = page();
    ChatRoomComposer composer(*room, actions);
    // Writes straight into the server's store, as if another device had saved the draft, so the
    // client knows nothing of it until it asks.
    const auto serverDraft = [&](const QString &roomId, const QString &body) {
        store().drafts.insert(roomId, QJsonObject{{QStringLiteral("room_id"), roomId},
                                                  {QStringLiteral("body"), body},
                                                  {QStringLiteral("updated_at"),
                                                   QStringLiteral("2026-01-01T10:00:00Z")}});
    };
    serverDraft(groupRoom(), QStringLiteral("typed on the phone"));
    inbox->selectRoomId(groupRoom());
    runTask(room->openRoom(groupRoom()));
    // The server's draft may arrive after the room has opened, hence the polling instead of a
    // direct comparison.
    EXPECT_TRUE(waitUntil([&] { return composer.text() == QStringLiteral("typed on the phone"); }))
        << composer.text().toStdString();

    // A local draft of the room wins over the server's.
    runTask(room->openRoom(directRoom()));
    room->saveDraft(groupRoom(), QStringLiteral("typed here"));
    serverDraft(groupRoom(), QStringLiteral("older, from the phone"));
    inbox->selectRoomId(groupRoom());
    runTask(room->openRoom(groupRoom()));
    // The condition is never true, so this simply lets 200 ms pass. A server draft that wrongly
    // replaced the local one would have time to do so before the check.
    waitUntil([] { return false; }, std::chrono::milliseconds(200));
    EXPECT_EQ(composer.text(), QStringLiteral("typed here"));
}

TEST_F(ChatPageTest, OnAProjectsChatTheProjectRoomOpensAgainAfterAWorkspaceSwitch)
{
    makeRoom();
    ChatPageController &actions = page();
    ChatRoomComposer composer(*room, actions);
    const QString projectRoom = QString::fromLatin1(dev::ChatStore::kProjectRoomId);
    // Setting the project is enough to open its room, but the opening runs in the background, so
    // the test waits for it before going on.
    composer.setProjectId(QString::fromLatin1(dev::WorkspaceStore::kWebsiteProjectId));
    ASSERT_TRUE(waitUntil([&] { return room->state().roomId == projectRoom; }));

    shell.switchTo(QStringLiteral("other-workspace"));
    shell.switchTo(own());
    // Waits for the loading to end as well, so the next step does not leave the project in the
    // middle of an opening.
    EXPECT_TRUE(
        waitUntil([&] { return room->state().roomId == projectRoom && !room->state().isLoading; }));

    // Leaving for "/chat" lets go of a project room.
    composer.setProjectId(QString());
    // The project's room is closed and the inbox selection goes with it. A selected room of no
    // project is treated differently, as a later test shows.
    EXPECT_TRUE(waitUntil([&] { return room->state().roomId.isEmpty(); }));
    EXPECT_TRUE(inbox->state().selectedRoomId.value_or(QString()).isEmpty());
}

TEST_F(ChatPageTest, OnAProjectsChatAChangedListThatLosesItsRoomOpensItAgain)
{
    makeRoom();
    ChatPageController &actions = page();
    ChatRoomComposer composer(*room, actions);
    const QString projectRoom = QString::fromLatin1(dev::ChatStore::kProjectRoomId);
    composer.setProjectId(QString::fromLatin1(dev::WorkspaceStore::kWebsiteProjectId));
    ASSERT_TRUE(waitUntil([&] { return room->state().roomId == projectRoom; }));

    // Something else opened a room of no project; the next room list brings the project's back.
    runTask(room->openRoom(groupRoom()));
    ASSERT_EQ(room->state().roomId, groupRoom());
    // The project set on the composer has not changed, so a fresh room list is what makes it
    // notice that the wrong room is open.
    runTask(inbox->loadRooms());
    EXPECT_TRUE(waitUntil([&] { return room->state().roomId == projectRoom; }));

    // So does a changed project list; one that still shows the project's room changes nothing.
    runTask(room->openRoom(groupRoom()));
    Q_EMIT shell.projectsChanged();
    EXPECT_TRUE(waitUntil([&] { return room->state().roomId == projectRoom; }));
    // The opening's reads have all come in once two pauses in a row see the same count.
    int reads = roomReads(projectRoom);
    // With counts of 3, 5 and 5, the first pause raises the remembered value to 5 and the second
    // ends the loop. The limit of 20 keeps a room that never stops reading from hanging the test.
    for (int i = 0; i < 20; ++i) {
        settle();
        const int now = roomReads(projectRoom);
        if (now == reads)
            break;
        reads = now;
    }
    Q_EMIT shell.projectsChanged();
    settle();
    // The room was already the right one, so the signal must not cause another read of it.
    EXPECT_EQ(roomReads(projectRoom), reads);
}

TEST(ChatPageProjectRoomTest, WhetherTheRoomShownStandsForTheProject)
{
    const QString project = QStringLiteral("p1");
    const auto room = [](const QString &id, const QString &title,
                         std::optional<QString> projectId) {
        ChatRoomModel made;
        made.id = id;
        made.title = title;
        made.projectId = std::move(projectId);
        return made;
    };
    const ChatRoomModel ofProject = room(QStringLiteral("r1"), QStringLiteral("Site"), project);
    // Has the project's title but no project id, so only a comparison by title can match it.
    const ChatRoomModel group = room(QStringLiteral("r2"), QStringLiteral("Site"), std::nullopt);
    const ChatRoomModel other = room(QStringLiteral("r3"), QStringLiteral("Other"), std::nullopt);
    const QList<ChatShellProject> projects{{project, QStringLiteral("Site")}};
    struct Case
    {
        const char *name;
        std::optional<ChatRoomModel> open;
        QList<ChatRoomModel> rooms;
        bool byProjects;
        bool byRooms;
    };
    // Against the project list, a room counts by its project id or by its title. Against the room
    // list, it counts by its own project id or by that of the listed room with the same id. So r2
    // passes only the first check, and r3 only the second, once the list files it under p1.
    const Case cases[] = {
        {"no room shown", std::nullopt, {ofProject}, false, false},
        {"the project's room", ofProject, {}, true, true},
        {"a room titled as the project", group, {}, true, false},
        {"an unrelated room", other, {ofProject, other}, false, false},
        {"the list files the room under the project",
         other,
         {room(QStringLiteral("r3"), QStringLiteral("Other"), project)},
         false,
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The type of the last argument picks the overload: the fixed project list here, the row's
        // own room list on the next line.
        EXPECT_EQ(ChatPageController::projectRoomShown(project, c.open, projects), c.byProjects);
        EXPECT_EQ(ChatPageController::projectRoomShown(project, c.open, c.rooms), c.byRooms);
    }
}

TEST_F(ChatPageTest, LeavingAProjectsChatKeepsASelectedRoomOfNoProjectWithItsDraft)
{
    makeRoom();
    ChatPageController &actions = page();
    ChatRoomComposer composer(*room, actions);
    const QString projectRoom = QString::fromLatin1(dev::ChatStore::kProjectRoomId);
    composer.setProjectId(QString::fromLatin1(dev::WorkspaceStore::kWebsiteProjectId));
    ASSERT_TRUE(waitUntil([&] { return room->state().roomId == projectRoom; }));

    room->saveDraft(groupRoom(), QStringLiteral("kept for later"));
    inbox->selectRoomId(groupRoom());
    runTask(room->openRoom(groupRoom()));
    composer.setProjectId(QString());
    // Checked at once after leaving: the group was opened on purpose and belongs to no project, so
    // it stays open and selected.
    EXPECT_EQ(room->state().roomId, groupRoom());
    EXPECT_EQ(inbox->state().selectedRoomId.value_or(QString()), groupRoom());
    EXPECT_EQ(composer.text(), QStringLiteral("kept for later"));
}

TEST(ChatPageLayoutTest, BottomColumnAtTheBreakpoints)
{
    struct Case
    {
        double area;
        double x;
        double width;
        double gutter;
    };
    // The column is the area less a gutter on both sides, at most 920 wide and centred. 599 still
    // has gutters of 12, giving 575; 600 has gutters of 8, giving 584. 936 less 16 is exactly 920,
    // and at 1200 the remaining 280 is split into 140 on each side.
    for (const Case &row : {Case{320, 12, 296, 12}, Case{599, 12, 575, 12}, Case{600, 8, 584, 8},
                            Case{935, 8, 919, 8}, Case{936, 8, 920, 8}, Case{1200, 140, 920, 8}}) {
        const ChatPageLayout::Column column = ChatPageLayout::bottomColumn(row.area);
        EXPECT_EQ(column.x, row.x) << row.area;
        EXPECT_EQ(column.width, row.width) << row.area;
        EXPECT_EQ(column.gutter, row.gutter) << row.area;
    }
    EXPECT_TRUE(ChatPageLayout::isCompact(599));
    EXPECT_FALSE(ChatPageLayout::isCompact(600));
    // The compact layout adds the 24 passed in to a base of 6; the wide one keeps the 6 alone.
    EXPECT_EQ(ChatPageLayout::bottomInset(true, 24), 30);
    EXPECT_EQ(ChatPageLayout::bottomInset(false, 24), 6);
    EXPECT_EQ(ChatPageLayout::composerAreaHeight(true, 80, false), 80);
    EXPECT_EQ(ChatPageLayout::composerAreaHeight(false, 80, true), 108);
    // A change of half a pixel is ignored and 0.6 is taken, so rounding in the measured height
    // does not set off a new layout each time.
    EXPECT_FALSE(ChatPageLayout::takesComposerHeight(52, 52.5));
    EXPECT_TRUE(ChatPageLayout::takesComposerHeight(52, 52.6));
}

TEST(ChatPageLayoutTest, WhatStandsAtTheBottomOfARoom)
{
    using Area = ChatPageLayout::BottomArea;
    // The pair holds the membership's status and whether the member may post. Passing nullopt
    // leaves the membership unset, which is a case of its own below.
    const auto room = [](ChatRoomTypeModel type, ChatPostPolicyModel policy,
                         std::optional<std::pair<QString, bool>> membership) {
        ChatRoomModel made;
        made.id = QStringLiteral("r");
        made.type = type;
        made.postPolicy = policy;
        if (membership) {
            ChatRoomMembershipModel member;
            member.status = membership->first;
            member.canPost = membership->second;
            made.membership = member;
        }
        return std::optional<ChatRoomModel>(made);
    };
    const QString active = QStringLiteral("active");
    struct Case
    {
        const char *what;
        std::optional<ChatRoomModel> room;
        Area area;
    };
    // In a channel, anyone without an active membership is asked to join, and an active member's
    // right to post decides the rest. In a group, that right counts even where the policy is
    // everyone; the policy decides only when there is no membership.
    const QList<Case> cases{
        {"no room", std::nullopt, Area::composer},
        {"channel, no membership",
         room(ChatRoomTypeModel::channel, ChatPostPolicyModel::admins, std::nullopt),
         Area::joinPrompt},
        {"channel, left",
         room(ChatRoomTypeModel::channel, ChatPostPolicyModel::admins,
              std::pair{QStringLiteral("left"), false}),
         Area::joinPrompt},
        {"channel member who may not post",
         room(ChatRoomTypeModel::channel, ChatPostPolicyModel::admins, std::pair{active, false}),
         Area::readOnlyNotice},
        {"channel member who may post",
         room(ChatRoomTypeModel::channel, ChatPostPolicyModel::admins, std::pair{active, true}),
         Area::composer},
        {"group, muted member",
         room(ChatRoomTypeModel::group, ChatPostPolicyModel::everyone, std::pair{active, false}),
         Area::readOnlyNotice},
        {"group of admins, no membership",
         room(ChatRoomTypeModel::group, ChatPostPolicyModel::admins, std::nullopt),
         Area::readOnlyNotice},
        {"group, no membership",
         room(ChatRoomTypeModel::group, ChatPostPolicyModel::everyone, std::nullopt),
         Area::composer},
    };
    for (const Case &row : cases) {
        EXPECT_EQ(ChatPageLayout::bottomArea(row.room), row.area) << row.what;
        // Posting is allowed exactly where the composer stands, which includes the case of no
        // room.
        EXPECT_EQ(ChatPageLayout::canPost(row.room), row.area == Area::composer) << row.what;
    }
}

// The followed message list is told only what changed: upload ticks and typing leave it alone,
// and the messages reach it as they are, never turned into JSON and back.
TEST_F(ChatPageTest, TheFollowedListIsToldOnlyWhenTheMessagesChange)
{
    openReady(groupRoom());
    ChatScreensServices services;
    // A function instead of a stored reference, so the room is looked up when it is needed.
    services.room = [this]() -> ChatRoomViewModel & { return *room; };
    ChatScreens screens(services);
    ChatMessageListModel list;
    screens.followThread(&list);
    ASSERT_FALSE(room->state().messages.isEmpty());
    ASSERT_EQ(list.messages().size(), room->state().messages.size());
    // Qt lists share their data until one of them is changed, so equal pointers mean the messages
    // were handed over as they are. A converted copy would have equal content in a buffer of its
    // own.
    EXPECT_EQ(list.messages().constData(), room->state().messages.constData())
        << "the list holds a converted copy";

    // Holding this copy keeps the old buffer alive and shared. Any write to the list would then
    // detach it and change the pointer compared below.
    const QList<ChatMessageModel> shown = list.messages();
    for (int tick = 1; tick <= 20; ++tick)
        room->publish({.uploadProgress = tick / 20.0, .uploadProgressKnown = true});
    room->notifyTyping();
    EXPECT_EQ(list.messages().constData(), shown.constData()) << "a tick rebuilt the list";

    QList<ChatMessageModel> more = room->state().messages;
    // Copied from the last message, with a new id and the next sequence number, so it is a new
    // entry that belongs at the end.
    ChatMessageModel added = more.last();
    added.id = QStringLiteral("followed-new");
    added.seq = added.seq + 1;
    more.append(added);
    room->publish({.messages = more});
    ASSERT_EQ(list.messages().size(), more.size());
    EXPECT_EQ(list.messages().last().id, QStringLiteral("followed-new"));
    // Finding the row by id shows that the lookup was brought up to date along with the list.
    EXPECT_GE(list.rowOfMessage(QStringLiteral("followed-new")), 0);
}

// In a one-to-one room both people's letter avatars take the room's colour; in a group each
// sender keeps their own.
TEST_F(ChatPageTest, AFollowedOneToOneRoomColoursItsAvatarsByTheRoom)
{
    openReady(directRoom());
    ChatScreensServices services;
    services.room = [this]() -> ChatRoomViewModel & { return *room; };
    ChatScreens screens(services);
    ChatMessageListModel list;
    screens.followThread(&list);
    EXPECT_EQ(list.oneToOneRoomId(), directRoom());
    // The same followed list stays in use, so the colour rule has to change with the room and not
    // only when following starts.
    runTask(room->openRoom(groupRoom()));
    // Only the room's own record tells whether it is one-to-one, so the check waits until that
    // record is there.
    EXPECT_TRUE(waitUntil([&] { return room->state().room.has_value(); }));
    EXPECT_EQ(list.oneToOneRoomId(), QString());
}

// The room details of the open room follow what its socket says about members: one changed,
// one gone, one new; the details of another room ignore them.
TEST_F(ChatPageTest, TheRoomDetailsFollowMemberChangesFromTheSocket)
{
    openReady(groupRoom());
    std::optional<ChatRoomModel> group;
    for (const ChatRoomModel &entry : inbox->state().rooms)
        if (entry.id == groupRoom())
            group = entry;
    ASSERT_TRUE(group);
    ChatRoomInfoPanelServices services{*messages, *inbox, shell, translations};
    services.room = room.get();
    ChatRoomInfoPanelState panel(services, *group);
    runTask(panel.open());
    const QList<QJsonObject> stored = store().members.value(groupRoom());
    // Entry 1 is changed and entry 2 is removed below, so at least three members are needed.
    ASSERT_GE(stored.size(), 3);
    ASSERT_EQ(panel.members().size(), stored.size());
    const auto roleOf = [&](const QString &id) {
        for (const ChatMemberModel &member : panel.members())
            if (member.id == id)
                return member.role;
        // A text that is no role, so that a missing member cannot be mistaken for one whose role
        // is empty.
        return QStringLiteral("(absent)");
    };
    const auto push = [&](const QJsonObject &frame) {
        // The frame must reach exactly one socket. With none listening, the checks below would
        // fail without showing why.
        ASSERT_EQ(server->chatSockets().publishToRoom(groupRoom(), frame), 1);
    };

    QJsonObject changed = stored.at(1);
    changed.insert(QStringLiteral("role"), QStringLiteral("admin"));
    const QString gone = stored.at(2).value(QStringLiteral("id")).toString();
    // A copy of the member about to be removed, under a new id, so the panel has to tell the two
    // apart by id alone.
    QJsonObject added = stored.at(2);
    added.insert(QStringLiteral("id"), QStringLiteral("member-new"));
    push({{QStringLiteral("type"), QStringLiteral("member.updated")},
          {QStringLiteral("member"), changed}});
    push({{QStringLiteral("type"), QStringLiteral("member.removed")},
          {QStringLiteral("member_id"), gone}});
    push({{QStringLiteral("type"), QStringLiteral("member.added")},
          {QStringLiteral("member"), added}});
    const QString changedId = changed.value(QStringLiteral("id")).toString();
    EXPECT_TRUE(waitUntil([&] {
        return roleOf(changedId) == QStringLiteral("admin") &&
               roleOf(gone) == QStringLiteral("(absent)") &&
               roleOf(QStringLiteral("member-new")) != QStringLiteral("(absent)");
    })) << panel.members().size();
    // One member gone and one added cancel out, so the count equals the stored one again.
    EXPECT_EQ(panel.members().size(), stored.size());

    // Another room opened: its members are not this panel's.
    const qsizetype shown = panel.members().size();
    runTask(room->openRoom(channelRoom()));
    // Gives a wrong update time to arrive before the count is compared; the panel still shows the
    // group's members.
    settle();
    EXPECT_EQ(panel.members().size(), shown);
}

} // namespace
} // namespace vesk::test

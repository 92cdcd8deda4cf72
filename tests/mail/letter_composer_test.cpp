// The composer's draft against the stand-in backend: fields and attachments, people, the send
// with its member re-check and progress, the writing assistant, and a workspace switch.
#include "mail_notifiers_fixture.h"

#include <QFile>
#include <QJsonArray>

namespace vesk::test {
namespace {

QString reza()
{
    return QString::fromLatin1(dev::WorkspaceStore::kRezaId);
}

LetterPerson person(const QString &id, const QString &name)
{
    LetterPerson p;
    p.id = id;
    p.displayName = name;
    return p;
}

// The size is passed separately from the content, which is always the single byte "x". A test can
// therefore claim a file at the size limit without allocating one.
LetterDraftAttachment inMemory(const QString &name, qint64 size)
{
    return {name, size, std::nullopt, QByteArray("x")};
}

class LetterComposerTest : public MailNotifiersTest
{
protected:
    // Returns a reference to the notifier held under the key of workspace, mode and letter id. Two
    // calls with the same arguments reach the same draft, so whatever an earlier step left in it
    // is still there.
    LetterComposerNotifier &composer(LetterComposeModeModel mode = LetterComposeModeModel::create,
                                     std::optional<QString> letterId = std::nullopt)
    {
        return notifiers->letterComposer({own(), mode, std::move(letterId)});
    }

    // Writes real content under the fixture's home directory and returns its path. The QFile
    // closes as it goes out of scope, so the bytes are on disk before a caller hands the path to a
    // draft. The open is checked with EXPECT because ASSERT cannot be used in a function that
    // returns a value.
    QString writeFile(const QString &name, const QByteArray &content)
    {
        QFile file(home.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return file.fileName();
    }

    // Matches on the end of the path. An empty tail counts only requests ending in "/letters/"
    // itself, so a GET or POST to "/letters/members/" is not mixed in with the posting of a
    // letter.
    int requestsTo(const QString &method, const QString &tail) const
    {
        int count = 0;
        for (const dev::LoggedRequest &request : server->requests())
            if (request.method == method &&
                request.rawPath.endsWith(QStringLiteral("/letters/") + tail))
                ++count;
        return count;
    }

    // Writes a letter that may be sent: a recipient, a subject and a body.
    void fillLetter(LetterComposerNotifier &draft)
    {
        draft.updateFields(
            {.subject = QStringLiteral("بودجه"), .bodyHtml = QStringLiteral("<p>متن نامه</p>")});
        draft.addMember(person(reza(), QStringLiteral("رضا احمدی")), false);
    }
};

TEST_F(LetterComposerTest, AttachmentsAboveTheLimitAreRefusedOneByOne)
{
    const qint64 limit = LetterSendRequest::kMaxAttachmentBytes;
    struct Case
    {
        const char *name;
        LetterDraftAttachment file;
        bool accepted;
    };
    // The limit is inclusive: a file of exactly that size passes and one byte more is refused. A
    // file also needs a source, either a path or bytes. The path case is accepted although this
    // test creates no such file.
    const QList<Case> cases{
        {"exactly the limit", inMemory("a", limit), true},
        {"one byte more", inMemory("b", limit + 1), false},
        {"a path and no bytes", {"c", 10, QStringLiteral("/tmp/c"), std::nullopt}, true},
        {"neither path nor bytes", {"d", 10, std::nullopt, std::nullopt}, false},
    };
    for (const Case &c : cases) {
        LetterComposerNotifier &draft = composer();
        // Every pass gets the same draft back, so the files and error of the previous case must go
        // first. The revision is read after this for the same reason.
        draft.reset();
        const int revision = draft.revision();
        // Both files go in with one call, to show that a refused file does not take its neighbour
        // with it: "kept" stays, giving 1 attachment, or 2 when the second file is accepted too.
        draft.addFiles({inMemory("kept", 1), c.file});
        EXPECT_EQ(draft.state().attachments.size(), c.accepted ? 2 : 1) << c.name;
        EXPECT_EQ(draft.state().attachments.first().name, "kept") << c.name;
        EXPECT_EQ(draft.state().errorKey,
                  c.accepted ? std::nullopt : std::optional<QString>("mail.file_too_large"))
            << c.name;
        // Picking files leaves the revision alone, unlike edits to the fields or people.
        EXPECT_EQ(draft.revision(), revision) << c.name;
    }

    // Removing a file leaves the error; the next accepted pick clears it.
    LetterComposerNotifier &draft = composer();
    // This is still the draft of the last case, which was refused, so it holds just "kept" and the
    // error.
    draft.removeAttachment(0);
    EXPECT_EQ(draft.state().attachments.size(), 0);
    EXPECT_EQ(draft.state().errorKey, "mail.file_too_large");
    // The list is already empty here, so index 5 is out of range and must simply be ignored.
    draft.removeAttachment(5);
    draft.addFiles({inMemory("next", 3)});
    EXPECT_FALSE(draft.state().errorKey);
    EXPECT_EQ(draft.state().attachments.size(), 1);
}

TEST_F(LetterComposerTest, FieldsPeopleAndTheDraftsLife)
{
    LetterComposerNotifier &draft = composer();
    EXPECT_FALSE(draft.state().hasContent());
    // Content is judged without trimming: three spaces already count, though the writing assistant
    // treats a blank subject as missing.
    draft.updateFields({.subject = QStringLiteral("   ")});
    EXPECT_TRUE(draft.state().hasContent());
    EXPECT_EQ(draft.revision(), 1);

    const LetterPerson maryam = person(QString::fromLatin1(dev::WorkspaceStore::kMaryamId), "M");
    draft.addMember(maryam, false);
    draft.addMember(maryam, false);
    draft.addMember(maryam, true);
    EXPECT_EQ(draft.state().recipients.size(), 1);
    EXPECT_EQ(draft.state().mentionedUsers.size(), 1);
    // The field update made it 1, the first recipient 2 and the mention 3. The repeated recipient
    // changes nothing and so does not count.
    EXPECT_EQ(draft.revision(), 3);
    // Recipients and mentions are separate lists. The flag picks the one to remove from, so the
    // same person stays a recipient.
    draft.removeMember(maryam.id, true);
    EXPECT_TRUE(draft.state().mentionedUsers.isEmpty());
    EXPECT_EQ(draft.state().recipients.size(), 1);

    // The draft belongs to its key: another mode or letter starts empty, the same key finds it.
    EXPECT_FALSE(
        composer(LetterComposeModeModel::forward, QStringLiteral("1")).state().hasContent());
    // Compares addresses, since equal state alone would not prove that it is the same notifier.
    EXPECT_EQ(&composer(), &draft);
    EXPECT_EQ(LetterComposerKey({own(), LetterComposeModeModel::create, std::nullopt}).dialogId(),
              QStringLiteral("letter_composer_") + own() + "_create_null");

    // A workspace switch empties every draft.
    const int epoch = draft.epoch();
    notifiers->workspaceChanged();
    // The draft is emptied in place, so a reference taken before the switch remains usable. The
    // raised epoch is what tells the two lives of the draft apart.
    EXPECT_EQ(draft.state(), LetterComposerState{});
    EXPECT_EQ(draft.epoch(), epoch + 1);
}

TEST_F(LetterComposerTest, ValidationFailuresSendNothing)
{
    LetterComposerNotifier &draft = composer();
    // There is neither a recipient nor any text in the body, and the error that surfaces is the
    // one about the recipient. It is found locally, before the member list is requested.
    draft.updateFields(
        {.subject = QStringLiteral("بودجه"), .bodyHtml = QStringLiteral("<p> </p>")});
    EXPECT_FALSE(runTask(draft.send()));
    EXPECT_EQ(draft.state().errorKey, "mail.recipient_required");
    EXPECT_FALSE(draft.state().isSending);
    EXPECT_EQ(requestsTo("GET", "members/"), 0);
}

TEST_F(LetterComposerTest, SendingChecksPeopleUploadsWithProgressAndEmptiesTheDraft)
{
    LetterComposerNotifier &draft = composer();
    fillLetter(draft);
    draft.addMember(person(demoUser(), QStringLiteral("کاربر نمونه")), false);
    draft.addMember(person(reza(), QStringLiteral("رضا احمدی")), true);
    // Only the fields given here change; the subject and body set by fillLetter stay, as the
    // stored letter shows further down.
    draft.updateFields({.label = QStringLiteral("مالی"), .needsParaf = true});
    const QByteArray big(3 * 1024 * 1024, 'z');
    draft.addFiles(
        {{QStringLiteral("budget.bin"), big.size(), writeFile("budget.bin", big), std::nullopt},
         {QStringLiteral("notes.txt"), 5, std::nullopt, QByteArray("notes")}});
    // The members are fetched afresh, also when the store holds them.
    runTask(repository->fetchMembers(own()));
    repository->setPreferCache(true);
    // Must follow the fetch above, which itself asks for the members. The single GET counted after
    // the send then belongs to the send, and proves that it went past the preferred cache.
    server->resetCounters();

    QList<LetterComposerState> states;
    record(draft, states);
    const std::optional<QString> id = runTask(draft.send());
    ASSERT_TRUE(id);
    EXPECT_EQ(requestsTo("GET", "members/"), 1);

    // At least three states are needed: the member check, one or more upload steps, and the
    // emptied draft at the end.
    ASSERT_GE(states.size(), 3);
    EXPECT_TRUE(states.first().isSending);
    EXPECT_TRUE(states.first().isCheckingRecipients);
    EXPECT_EQ(states.first().uploadProgress, 0.0);
    // Edits during the send are ignored.
    bool sawUpload = false;
    double lastProgress = 0;
    // Leaves out the first state, which is the member check, and the last, which is the emptied
    // draft. With 5 recorded states this walks indexes 1 to 3.
    for (const LetterComposerState &state : states.mid(1, states.size() - 2)) {
        EXPECT_FALSE(state.isCheckingRecipients);
        EXPECT_TRUE(state.isSending);
        ASSERT_TRUE(state.uploadProgress);
        EXPECT_GE(*state.uploadProgress, lastProgress);
        lastProgress = *state.uploadProgress;
        // The total covers the whole upload and not just the large file: with the 5 bytes of
        // notes, the files alone make 3,145,733 against 3,145,728.
        sawUpload = sawUpload || state.totalBytes > big.size();
    }
    EXPECT_TRUE(sawUpload);
    EXPECT_DOUBLE_EQ(lastProgress, 1.0);
    EXPECT_EQ(draft.state(), LetterComposerState{});

    // It reached the recipient's inbox with its label, paraf, mention and files.
    const QJsonObject *letter = store().letter(*id, own());
    ASSERT_TRUE(letter);
    EXPECT_EQ(letter->value("subject").toString(), QStringLiteral("بودجه"));
    EXPECT_EQ(letter->value("sender_label").toString(), QStringLiteral("مالی"));
    EXPECT_EQ(letter->value("attachments").toArray().size(), 2);
    EXPECT_EQ(letter->value("mentioned_user_ids").toArray(), QJsonArray{reza()});
    EXPECT_TRUE(
        letter->value("recipients").toArray().at(0).toObject().value("needs_paraf").toBool());
    const LetterListResponse inbox = runTask(
        repository->fetchFolderLetters(own(), MailboxQuery{LetterFolderModel::inbox, {}, {}}));
    EXPECT_TRUE(std::any_of(inbox.letters.cbegin(), inbox.letters.cend(),
                            [&id](const LetterSummary &summary) { return summary.id == *id; }));
}

TEST_F(LetterComposerTest, APersonWhoLeftStopsTheSendBeforeAnyUpload)
{
    struct Case
    {
        const char *name;
        bool asMention;
    };
    for (const Case &c : {Case{"recipient", false}, Case{"mention", true}}) {
        LetterComposerNotifier &draft = composer();
        draft.reset();
        fillLetter(draft);
        const QString omid = QString::fromLatin1(dev::WorkspaceStore::kOmidId);
        draft.addMember(person(omid, QStringLiteral("امید")), c.asMention);
        QList<QJsonObject> &people = server->letterStore().people[own()];
        const QList<QJsonObject> before = people;
        people.removeIf([&omid](const QJsonObject &p) { return p.value("id").toString() == omid; });
        server->resetCounters();

        const LetterComposerState draftBefore = draft.state();
        EXPECT_FALSE(runTask(draft.send())) << c.name;
        EXPECT_EQ(draft.state().errorKey, "mail.member_changed") << c.name;
        EXPECT_FALSE(draft.state().isSending) << c.name;
        EXPECT_FALSE(draft.state().isCheckingRecipients) << c.name;
        // The person who left is not silently dropped from the draft; both lists stay as they
        // were.
        EXPECT_EQ(draft.state().recipients, draftBefore.recipients) << c.name;
        EXPECT_EQ(draft.state().mentionedUsers, draftBefore.mentionedUsers) << c.name;
        EXPECT_EQ(requestsTo("POST", ""), 0) << c.name;
        people = before;
    }
}

TEST_F(LetterComposerTest, AFailedSendKeepsTheDraftForAnotherTry)
{
    LetterComposerNotifier &draft = composer();
    fillLetter(draft);
    draft.addFiles({inMemory("a.txt", 1)});
    // The server's own text ends up in errorKey, where other failures put a message key. The
    // answer applies to the first send only, as the second one goes through without any edit to
    // the draft.
    reply(QString(), 500, R"({"error": "Server is busy."})");
    EXPECT_FALSE(runTask(draft.send()));
    EXPECT_EQ(draft.state().errorKey, "Server is busy.");
    EXPECT_FALSE(draft.state().isSending);
    EXPECT_EQ(draft.state().subject, QStringLiteral("بودجه"));
    EXPECT_EQ(draft.state().attachments.size(), 1);
    EXPECT_EQ(draft.state().recipients.size(), 1);

    EXPECT_TRUE(runTask(draft.send()));
    EXPECT_FALSE(draft.state().hasContent());
}

TEST_F(LetterComposerTest, ForwardingSendsTheNoteToNewRecipients)
{
    const QString original = QString::fromLatin1(dev::LetterStore::kParafLetterId);
    LetterComposerNotifier &draft = composer(LetterComposeModeModel::forward, original);
    // A forward needs no subject or body of its own; a note and a recipient are enough.
    draft.updateFields({.forwardNote = QStringLiteral("برای اطلاع")});
    draft.addMember(person(reza(), QStringLiteral("رضا")), false);
    const std::optional<QString> id = runTask(draft.send());
    ASSERT_TRUE(id);
    const QJsonObject *letter = store().letter(*id, own());
    ASSERT_TRUE(letter);
    // The returned id is that of the new letter, whose body opens with the note, while the request
    // itself goes to the original letter's path.
    EXPECT_TRUE(letter->value("body").toString().startsWith(QStringLiteral("برای اطلاع")));
    EXPECT_EQ(requestsTo("POST", original + "/forward/"), 1);
}

TEST_F(LetterComposerTest, TheWritingAssistantNeedsASubjectAndReportsEditsMadeMeanwhile)
{
    LetterComposerNotifier &draft = composer();
    draft.updateFields({.subject = QStringLiteral("  ")});
    runTask(draft.generateWithAi());
    EXPECT_EQ(draft.state().errorKey, "mail.ai_input_required");
    EXPECT_EQ(requestsTo("POST", "ai-assist/"), 0);

    // A subject with an empty body is enough.
    draft.updateFields({.subject = QStringLiteral("جلسه")});
    runTask(draft.generateWithAi());
    // The answer waits in pendingAiHtml and enters the body only when it is applied.
    ASSERT_TRUE(draft.state().pendingAiHtml);
    EXPECT_TRUE(draft.state().pendingAiHtml->contains(QStringLiteral("جلسه")));
    EXPECT_FALSE(draft.state().errorKey);
    draft.applyPendingAiHtml();
    EXPECT_FALSE(draft.state().pendingAiHtml);
    EXPECT_TRUE(draft.state().bodyHtml.contains(QStringLiteral("جلسه")));

    // Typing while the answer is on its way: the answer is still offered, with a warning.
    server->script(QStringLiteral("businesses/") + own() + QStringLiteral("/letters/ai-assist/"),
                   {200, {}, 300, false, "application/json", 1, true});
    bool done = false;
    // The task is started but not awaited, so that the steps up to waitUntil act while the request
    // is open.
    auto running = markDone(draft.generateWithAi(), &done);
    EXPECT_TRUE(draft.state().isAiGenerating);
    // A second request and a send are refused while one runs; edits go on.
    runTask(draft.generateWithAi());
    EXPECT_FALSE(runTask(draft.send()));
    draft.updateFields({.bodyHtml = QStringLiteral("<p>تایپ شد</p>")});
    ASSERT_TRUE(waitUntil([&] { return done; }));
    // One request from the first draft and one from the run just finished. The refused call in
    // between never reached the server.
    EXPECT_EQ(requestsTo("POST", "ai-assist/"), 2);
    EXPECT_FALSE(draft.state().isAiGenerating);
    EXPECT_TRUE(draft.state().pendingAiHtml);
    EXPECT_EQ(draft.state().errorKey, "mail.ai_draft_changed");

    // An answer that arrives after a workspace switch is dropped.
    server->script(QStringLiteral("businesses/") + own() + QStringLiteral("/letters/ai-assist/"),
                   {200, {}, 300, false, "application/json", 1, true});
    // Still true from the previous run; without this the wait below would return at once.
    done = false;
    draft.updateFields({.subject = QStringLiteral("جلسه")});
    auto dropped = markDone(draft.generateWithAi(), &done);
    notifiers->workspaceChanged();
    ASSERT_TRUE(waitUntil([&] { return done; }));
    EXPECT_EQ(draft.state(), LetterComposerState{});
}

TEST_F(LetterComposerTest, AFailedDraftRequestEndsWithItsError)
{
    LetterComposerNotifier &draft = composer();
    draft.updateFields({.subject = QStringLiteral("جلسه")});
    // The status is 200, but the body does not report success, so the request still ends as a
    // failure with nothing to apply.
    reply(QStringLiteral("ai-assist/"), 200, R"({"success": false})");
    runTask(draft.generateWithAi());
    EXPECT_EQ(draft.state().errorKey, "mail.invalid_response");
    EXPECT_FALSE(draft.state().isAiGenerating);
    EXPECT_FALSE(draft.state().pendingAiHtml);
}

TEST_F(LetterComposerTest, ASendOvertakenByAWorkspaceSwitchIsDropped)
{
    LetterComposerNotifier &draft = composer();
    fillLetter(draft);
    server->script(QStringLiteral("businesses/") + own() + QStringLiteral("/letters/members/"),
                   {200, {}, 300, false, "application/json", 1, true});
    // The outer optional says whether the send has finished, the inner one holds the letter id. A
    // dropped send ends as a set outer value with an empty inner one.
    std::optional<std::optional<QString>> result;
    auto sending = keepResult(draft.send(), &result);
    EXPECT_TRUE(draft.state().isSending);
    // Fields are locked during a send, so the old subject stays. While the assistant is running,
    // by contrast, edits are let through.
    draft.updateFields({.subject = QStringLiteral("changed")});
    EXPECT_EQ(draft.state().subject, QStringLiteral("بودجه"));
    notifiers->workspaceChanged();
    ASSERT_TRUE(waitUntil([&] { return result.has_value(); }));
    EXPECT_FALSE(*result);
    EXPECT_EQ(draft.state(), LetterComposerState{});
    // The switch came during the member check, so the send must stop there and not go on to post
    // the letter.
    EXPECT_EQ(requestsTo("POST", ""), 0);
}

} // namespace
} // namespace vesk::test

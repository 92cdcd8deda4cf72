/*
 * Checks what a user can do with a chat message: which menu entries are offered, where and when
 * the conversation submenu opens, and what an action does once it is picked. The menu rules and
 * the submenu placement are called directly with tables of inputs and expected results. The action
 * tests build a list state over the fixture's room view model and replace its outer services with
 * lambdas that record into fixture members. They open a room first and make the list state second,
 * because the state takes pointers to the room and shell. Several hooks change the busy flag or
 * the workspace in the middle of a running action, to prove that it looks again before it goes on.
 */
#include "chat/screens/actions/chat_ai_link.h"
#include "chat/screens/actions/chat_message_list_state.h"
#include "chat/screens/actions/explain_in_ai_chat_submenu_state.h"
#include "chat/screens/actions/message_menu_rules.h"
#include "chat/screens/chat_room_fixture.h"
#include "tasks/data/dio_task_repository.h"
#include "tasks/data/task_cache_service.h"
#include "ui_kit/looks/app_dropdown_item_look.h"
#include "ui_kit/theme/app_colors.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

namespace vesk::test {
namespace {

// The AI chat as the test drives it: whether it is answering, what opening a conversation
// gives, and what the explain steps did to it.
class FakeChatAiLink : public ChatAiLink
{
public:
    bool isGenerating() const override { return generating; }
    QCoro::Task<ChatAiOpened> openConversation(std::optional<QString> id) override
    {
        // A request without an id is recorded as "new", so a test can tell it from one that names
        // a conversation.
        opened.append(id.value_or(QStringLiteral("new")));
        // The hook runs before the result is filled in, while the caller is still inside its
        // request. That lets a test start a second request at this point or change failOpen and
        // openAs for this very answer.
        if (onOpen)
            onOpen();
        ChatAiOpened result;
        result.failed = failOpen;
        // openAs overrides the id that was asked for, to play a conversation other than the
        // requested one. A failed open still carries an id, so a caller has to look at failed as
        // well and not take an id as a sign of success.
        result.conversationId = openAs ? openAs : std::optional(id.value_or(QStringLiteral("new")));
        co_return result;
    }
    void stageAttachments(const QList<AiPromptAttachment> &attachments) override
    {
        // Replaces the earlier list, unlike the other recorders, which append. After several
        // explain runs it shows the last staging.
        staged = attachments;
    }
    void navigate(const QString &location) override { locations.append(location); }
    QCoro::Task<> sendPrompt(QString prompt) override
    {
        prompts.append(prompt);
        co_return;
    }
    QList<AiConversationSearchHit> conversations() const override { return history; }

    bool generating = false;
    bool failOpen = false;
    std::optional<QString> openAs;
    std::function<void()> onOpen;
    QStringList opened;
    QStringList locations;
    QStringList prompts;
    QList<AiPromptAttachment> staged;
    QList<AiConversationSearchHit> history;
};

// Builds a message with the fixed id "m1". The default sender "me" equals the currentUserId in the
// rule contexts, so a message is the user's own unless a test passes another sender such as "u2".
// Attachments are numbered from 1: a count of 2 gives a1 with file1.pdf and a2 with file2.pdf.
ChatMessageModel message(const QString &body, const QString &senderId = QStringLiteral("me"),
                         int attachments = 0)
{
    ChatMessageModel m;
    m.id = QStringLiteral("m1");
    m.body = body;
    m.sender = ChatUserModel{
        senderId, QStringLiteral("Reza"), QString(), QString(), QString(), QString(), false, {}};
    for (int i = 0; i < attachments; ++i) {
        ChatAttachmentModel a;
        a.id = QStringLiteral("a%1").arg(i + 1);
        a.fileName = QStringLiteral("file%1.pdf").arg(i + 1);
        m.attachments.append(a);
    }
    return m;
}

// memberCanPost has three states. Left out, the room has no membership and the post policy is what
// remains to decide on replies; true or false creates a membership that carries that answer.
ChatRoomModel roomOf(ChatRoomTypeModel type, ChatPostPolicyModel policy = {},
                     std::optional<bool> memberCanPost = {})
{
    ChatRoomModel room;
    room.id = QStringLiteral("r1");
    room.type = type;
    room.postPolicy = policy;
    if (memberCanPost) {
        room.membership = ChatRoomMembershipModel{};
        room.membership->canPost = *memberCanPost;
    }
    return room;
}

// The entries as one line: actions joined by "," within a section, sections by "|".
QString layout(const QList<QList<MessageMenuEntry>> &sections)
{
    QStringList parts;
    for (const QList<MessageMenuEntry> &section : sections) {
        QStringList actions;
        for (const MessageMenuEntry &entry : section)
            actions.append(entry.action);
        parts.append(actions.join(QLatin1Char(',')));
    }
    return parts.join(QLatin1Char('|'));
}

TEST(MessageMenuRulesTest, EntriesFollowTheMessageTheRoomAndTheHost)
{
    const auto chat = [](std::optional<ChatRoomModel> room, bool files = false) {
        MessageMenuContext c;
        c.room = std::move(room);
        c.currentUserId = QStringLiteral("me");
        c.hasDownloadedFiles = files;
        return c;
    };
    // In embedded mode the host decides about replies and deletion, so there is no room in this
    // context. The user is "me" here too, which shows that being the sender is not enough for a
    // delete entry when hostDeletes is false.
    const auto embedded = [](bool replies, bool deletes) {
        MessageMenuContext c;
        c.mode = MessageListMode::embedded;
        c.currentUserId = QStringLiteral("me");
        c.hostReplies = replies;
        c.hostDeletes = deletes;
        return c;
    };
    ChatMessageModel deletable = message(QStringLiteral("report"));
    deletable.metadata.insert(QStringLiteral("can_delete"), true);
    ChatMessageModel notDeletable = message(QStringLiteral("report"));
    // The text "true" stands in for the boolean. A loose conversion such as QVariant::toBool would
    // accept it, so this row fails if the rule converts the value without checking its type first.
    notDeletable.metadata.insert(QStringLiteral("can_delete"), QStringLiteral("true"));
    MessageMenuContext cannotPost = chat(roomOf(ChatRoomTypeModel::group));
    // The room itself would allow a reply here, so a missing reply entry can come from this flag
    // alone.
    cannotPost.canPost = false;

    struct Row
    {
        const char *name;
        ChatMessageModel message;
        MessageMenuContext context;
        // The number of earlier AI conversations. It goes to sections and not to actionsFor, and
        // decides whether explainIn follows explain: 2 adds it in the downloaded files row, while
        // 3 adds nothing for a blank message because that has nothing to explain.
        qsizetype conversations;
        const char *expected;
    };
    // Neighbouring rows mostly differ in one input, so a failing name points at the rule that
    // broke. For example, policy everyone with a membership that may not post loses the reply,
    // while policy admins with a membership that may post keeps it. Without a membership, admins
    // alone takes the reply away.
    const QList<Row> rows{
        {"own text in a group", message(QStringLiteral("hi")),
         chat(roomOf(ChatRoomTypeModel::group)), 0, "reply,forward|copyText|explain|delete"},
        {"someone else's message has no delete",
         message(QStringLiteral("hi"), QStringLiteral("u2")),
         chat(roomOf(ChatRoomTypeModel::group)), 0, "reply,forward|copyText|explain"},
        {"read-only channel membership", message(QStringLiteral("hi"), QStringLiteral("u2")),
         chat(roomOf(ChatRoomTypeModel::channel, ChatPostPolicyModel::everyone, false)), 0,
         "forward|copyText|explain"},
        {"membership decides over the post policy",
         message(QStringLiteral("hi"), QStringLiteral("u2")),
         chat(roomOf(ChatRoomTypeModel::channel, ChatPostPolicyModel::admins, true)), 0,
         "reply,forward|copyText|explain"},
        {"admins-only room without membership", message(QStringLiteral("hi"), QStringLiteral("u2")),
         chat(roomOf(ChatRoomTypeModel::channel, ChatPostPolicyModel::admins)), 0,
         "forward|copyText|explain"},
        {"unknown room allows replies", message(QStringLiteral("hi"), QStringLiteral("u2")),
         chat(std::nullopt), 0, "reply,forward|copyText|explain"},
        {"no composer, no reply", message(QStringLiteral("hi"), QStringLiteral("u2")), cannotPost,
         0, "forward|copyText|explain"},
        {"blank body, no attachments", message(QStringLiteral("  \n ")),
         chat(roomOf(ChatRoomTypeModel::group)), 3, "reply,forward|delete"},
        {"attachments not downloaded", message(QString(), QStringLiteral("u2"), 2),
         chat(roomOf(ChatRoomTypeModel::group)), 0, "reply,forward|explain"},
        {"downloaded files", message(QStringLiteral("see"), QStringLiteral("u2"), 1),
         chat(roomOf(ChatRoomTypeModel::group), true), 2,
         "reply,forward|copyFile,copyText|explain,explainIn|saveAs,showInFolder"},
        {"mail reply: no forward, never delete", deletable, embedded(true, false), 0,
         "reply|copyText|explain"},
        {"task report the host may delete", deletable, embedded(true, true), 0,
         "reply|copyText|explain|delete"},
        {"can_delete must be true itself", notDeletable, embedded(false, true), 0,
         "copyText|explain"},
    };
    for (const Row &row : rows) {
        // Two steps: actionsFor turns message and context into flags, and sections turns the flags
        // into ordered entries. A wrong row can come from either, so look at the flags first when
        // an entry is missing and at sections when the order is wrong.
        const MessageMenuActions actions = MessageMenuRules::actionsFor(row.message, row.context);
        EXPECT_EQ(layout(MessageMenuRules::sections(row.message, actions, row.conversations)),
                  QString::fromLatin1(row.expected))
            << row.name;
    }

    // Looks of the entries that differ: the explain entries secondary, delete in error.
    const QList<QList<MessageMenuEntry>> full = MessageMenuRules::sections(
        message(QStringLiteral("x")), {.reply = true, .remove = true}, 1);
    // The single conversation passed in is what gives the explain section its second entry.
    // Sections count from 0, so 2 is the explain section and 3 holds delete; a new section placed
    // before them shifts both indexes.
    EXPECT_EQ(full.at(2).at(1).labelKey, QStringLiteral("chat.explain_in_ai_chat"));
    EXPECT_EQ(full.at(2).at(1).variant, int(AppDropdownItemLook::Secondary));
    EXPECT_EQ(full.at(3).at(0).variant, int(AppDropdownItemLook::Error));
}

TEST(MessageMenuRulesTest, RecentConversationsAreTheSixNewest)
{
    // The dates are scrambled against the insertion order, so taking the first or last six of the
    // list would fail. Sorted from new to old the ids run 7, 5, 3, 1, 8, 6, 4, 2, and the cut
    // after six drops 4 and 2, dated 3 and 2 March.
    QList<AiConversationSearchHit> all;
    for (int day = 1; day <= 8; ++day) {
        AiConversationSearchHit hit;
        hit.id = QString::number(day);
        hit.createdAt = Timestamp(QDate(2024, 3, (day * 5) % 9 + 1), 0, true);
        all.append(hit);
    }
    QStringList ids;
    for (const AiConversationSearchHit &hit : MessageMenuRules::recent(all))
        ids.append(hit.id);
    // Days of March: 1→6, 2→2, 3→7, 4→3, 5→8, 6→4, 7→9, 8→5.
    EXPECT_EQ(ids, (QStringList{QStringLiteral("7"), QStringLiteral("5"), QStringLiteral("3"),
                                QStringLiteral("1"), QStringLiteral("8"), QStringLiteral("6")}));
}

TEST(ExplainSubmenuTest, PlacementKeepsTheSubmenuBesideTheEntryAndOnScreen)
{
    const QSizeF screen(1000, 700);
    struct Row
    {
        const char *name;
        QRectF entry;
        int count;
        bool rtl;
        QRectF expected;
    };
    // The expected heights follow 10 plus 32 per conversation, held between 40 and 292. Three
    // conversations give 106, and as the entry ends at 430 the top is 430 - 106 = 324. Twelve
    // would give 394, so the height is cut to 292, and the top of 130 - 292 = -162 is moved to 8.
    // The width is 260 throughout the filled rows: left to right it starts at the entry's right
    // edge, 300 + 200 = 500, and right to left it ends at the entry's left edge, 300 - 260 = 40.
    const QList<Row> rows{
        {"one conversation", {300, 400, 200, 30}, 1, false, {500, 388, 260, 42}},
        {"none: the 40 floor", {300, 400, 200, 30}, 0, false, {500, 390, 260, 40}},
        {"bottom level with the entry", {300, 400, 200, 30}, 3, false, {500, 324, 260, 106}},
        {"right to left opens to the left", {300, 400, 200, 30}, 2, true, {40, 356, 260, 74}},
        {"at most 292 tall, 8 from the top", {300, 100, 200, 30}, 12, false, {500, 8, 260, 292}},
        {"kept inside the right edge", {800, 400, 190, 30}, 1, false, {740, 388, 260, 42}},
        {"kept inside the left edge", {100, 400, 190, 30}, 1, true, {8, 388, 260, 42}},
        {"an entry without a box", {}, 3, false, {}},
    };
    for (const Row &row : rows)
        EXPECT_EQ(ExplainInAiChatSubmenuState::placement(row.entry, screen, row.count, row.rtl),
                  row.expected)
            << row.name;
}

TEST(ExplainSubmenuTest, HoverOpensAfterTheSettleTimeAndClosesAfterLeaving)
{
    ExplainInAiChatSubmenuState state;
    // The age of the menu in milliseconds, read through the lambda below. Changing this variable
    // moves the state past its settle time without waiting: 50 is too early for a hover and 200 is
    // late enough.
    qint64 elapsed = 50;
    state.setElapsed([&] { return elapsed; });

    // Right after the menu opened a hover does nothing; a tap opens at once.
    state.entryEntered();
    EXPECT_FALSE(state.openPending());
    state.entryTapped();
    EXPECT_TRUE(state.isOpen());
    // Closes what the tap opened, so that the hover steps below start from a closed submenu and
    // their open checks mean something.
    state.hide();

    elapsed = 200;
    state.entryEntered();
    EXPECT_TRUE(state.openPending());
    // Moving over the entry while an open is pending changes nothing; the open comes.
    state.entryMoved();
    EXPECT_FALSE(state.isOpen());
    EXPECT_TRUE(QTest::qWaitFor([&] { return state.isOpen(); }, 1000));

    // Reaching the submenu before the close fires keeps it open; leaving it closes it.
    state.entryExited();
    EXPECT_TRUE(state.closePending());
    state.submenuEntered();
    EXPECT_FALSE(state.closePending());
    // Gives a close that was not really cancelled time to fire. Checking isOpen straight away
    // would pass even if the timer were still running.
    QTest::qWait(350);
    EXPECT_TRUE(state.isOpen());
    state.submenuExited();
    EXPECT_TRUE(state.closePending());
    EXPECT_TRUE(state.isOpen());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !state.isOpen(); }, 1000));

    // Leaving before the open fires cancels it.
    state.entryEntered();
    state.entryExited();
    // The submenu is closed already at this point, so the wait is what makes the check count: an
    // open that survived the exit would show up during it.
    QTest::qWait(200);
    EXPECT_FALSE(state.isOpen());
}

// The list state over the room view model and the stand-in, with a fake AI chat, recorded
// clipboard and downloads of the test's own.
class ChatMessageActionsTest : public ChatRoomTest
{
protected:
    // Builds the repository, the state and the toast spy afresh and returns a reference that holds
    // until the next call or TearDown. Call it after openReady, since the client and the room are
    // used here. The lambdas capture the fixture and read its members when they run, so a test can
    // change downloads, now or the hooks after the state is made.
    ChatMessageListState &listState(MessageListMode mode = MessageListMode::chat)
    {
        tasks =
            std::make_unique<DioTaskRepository>(*client, taskCache, translations, processLogger);
        ChatMessageListServices made{translations};
        made.room = room.get();
        made.shell = &shell;
        made.ai = &ai;
        made.logger = processLogger;
        made.clock = [this] { return now; };
        made.downloadedFile = [this](const QString &id) -> std::optional<QString> {
            return downloads.contains(id) ? std::optional(downloads.value(id)) : std::nullopt;
        };
        made.revealInFolder = [this](const QString &path) {
            revealed.append(path);
            return true;
        };
        made.copyText = [this](const QString &text) {
            copiedText = text;
            return true;
        };
        made.copyFiles = [this](const QStringList &paths) {
            // The throw comes before the assignment, so copiedFiles keeps the paths of the last
            // copy that worked.
            if (clipboardFails)
                throw std::runtime_error("clipboard busy");
            copiedFiles = paths;
        };
        made.loadAiAttachments =
            [this](QList<ChatAttachmentModel> list) -> QCoro::Task<QList<AiPromptAttachment>> {
            // Runs inside the load, after the conversation was opened and before the files are
            // handed back. Tests use it to make the AI busy or to switch the workspace at exactly
            // that moment.
            if (onAttachments)
                onAttachments();
            QList<AiPromptAttachment> loaded;
            for (const ChatAttachmentModel &a : list)
                loaded.append({a.id, a.fileName, QStringLiteral("file")});
            co_return loaded;
        };
        made.getTask = [this](QString taskId, QString workspaceId) {
            return tasks->getTask(taskId, workspaceId);
        };
        made.showTaskDetail = [this](const QString &taskId, const TaskItem &task,
                                     std::function<void()> closed) {
            // Joins the id that was asked for with the id of the task that was loaded, so a dialog
            // showing the wrong task would be noticed.
            shownTasks.append(taskId + QLatin1Char(':') + task.id);
            // Keeps the callback instead of calling it, so the dialog counts as open until the
            // test runs closeTask.
            closeTask = std::move(closed);
        };
        state = std::make_unique<ChatMessageListState>(std::move(made), mode);
        toasts = std::make_unique<QSignalSpy>(state.get(), &ChatMessageListState::toastRequested);
        return *state;
    }

    void TearDown() override
    {
        // The spy and the state go before the base fixture is taken down, because the state holds
        // plain pointers to the room and the shell and must not outlive them.
        toasts.reset();
        state.reset();
        ChatRoomTest::TearDown();
    }

    // The first signal argument is the text and the second the colour role, which tests read from
    // the spy themselves. The expected texts are translation keys, not wording, so a change of
    // translation does not break them.
    QStringList toastTexts() const
    {
        QStringList texts;
        for (const QList<QVariant> &args : *toasts)
            texts.append(args.at(0).toString());
        return texts;
    }

    // The first message of the open room sent by `userId` (the demo user when empty), or by
    // someone else when `own` is false.
    ChatMessageModel findMessage(bool own) const
    {
        // Skips messages without a sender, blank bodies and bubbles that are not regular, because
        // such messages lack some of the entries the tests rely on. If nothing fits, the test is
        // marked as failed but runs on with an empty message, so later failures in the same test
        // may be mere consequences.
        for (const ChatMessageModel &m : room->state().messages)
            if (m.sender && (m.sender->id == ownId()) == own && !m.body.trimmed().isEmpty() &&
                ChatBubbleLayout::kindOf(m) == ChatBubbleKind::Regular)
                return m;
        ADD_FAILURE() << "no such message";
        return {};
    }

    // Reads the entries back from the variant map that openMessageMenu returns. One string per
    // section is kept, with its actions joined by commas, and their order is part of the
    // comparison.
    QStringList sections(const QVariantMap &menu) const
    {
        QStringList parts;
        for (const QVariant &section : menu.value(QStringLiteral("sections")).toList()) {
            QStringList actions;
            for (const QVariant &entry : section.toList())
                actions.append(entry.toMap().value(QStringLiteral("action")).toString());
            parts.append(actions.join(QLatin1Char(',')));
        }
        return parts;
    }

    // The clock of the list state. It stands still until a test moves it, so the guard against
    // double clicks is tested with exact gaps and no waiting.
    QDateTime now = QDateTime(QDate(2024, 5, 1), QTime(10, 0), Qt::UTC);
    FakeChatAiLink ai;
    QHash<QString, QString> downloads;
    QStringList revealed;
    QString copiedText;
    QStringList copiedFiles;
    bool clipboardFails = false;
    std::function<void()> onAttachments;
    QStringList shownTasks;
    std::function<void()> closeTask;
    // Declared before tasks, because the repository is built on this cache and members are
    // destroyed in reverse order.
    TaskCacheService taskCache{cache, processLogger};
    // Made with the list state, once the fixture's client exists.
    std::unique_ptr<DioTaskRepository> tasks;
    std::unique_ptr<ChatMessageListState> state;
    std::unique_ptr<QSignalSpy> toasts;
};

TEST_F(ChatMessageActionsTest, MenuOpensOncePerClickAndOnlyOnRegularBubbles)
{
    openReady(groupRoom());
    ChatMessageListState &list = listState();
    const ChatMessageModel mine = findMessage(true);

    const QVariantMap first = list.openMessageMenu(mine.id);
    EXPECT_EQ(sections(first),
              (QStringList{QStringLiteral("reply,forward"), QStringLiteral("copyText"),
                           QStringLiteral("explain"), QStringLiteral("delete")}));
    EXPECT_EQ(first.value(QStringLiteral("width")).toDouble(), 200);
    EXPECT_EQ(first.value(QStringLiteral("estimatedHeight")).toDouble(), 340);
    // The raw pointer and the gesture of the same click: one menu.
    now = now.addMSecs(120);
    EXPECT_TRUE(list.openMessageMenu(mine.id).isEmpty());
    // 120 + 180 puts this click 300 ms after the first opening, and that is late enough for a menu
    // again. It comes only 180 ms after the refused click.
    now = now.addMSecs(180);
    const ChatMessageModel theirs = findMessage(false);
    EXPECT_EQ(sections(list.openMessageMenu(theirs.id)),
              (QStringList{QStringLiteral("reply,forward"), QStringLiteral("copyText"),
                           QStringLiteral("explain")}));

    // System lines open nothing, nor unknown messages.
    now = now.addSecs(1);
    for (const ChatMessageModel &m : room->state().messages) {
        if (ChatBubbleLayout::kindOf(m) == ChatBubbleKind::SystemLine) {
            EXPECT_TRUE(list.openMessageMenu(m.id).isEmpty());
        }
    }
    EXPECT_TRUE(list.openMessageMenu(QStringLiteral("no-such-message")).isEmpty());

    // A finished download adds the file entries at the next opening; the history offers the
    // submenu with the newest six.
    ChatMessageModel withFile = theirs;
    ChatAttachmentModel file;
    file.id = QStringLiteral("att-1");
    file.fileName = QStringLiteral("plan.pdf");
    withFile.attachments = {file};
    // Replaces the message in the room view model, where the list state finds it at the next
    // opening. The attachment alone adds no file entries; the path put into downloads below does.
    room->updateMessage(room->state().roomId, theirs.id,
                        [&](const ChatMessageModel &) { return withFile; });
    downloads.insert(QStringLiteral("att-1"), QStringLiteral("/tmp/plan.pdf"));
    for (int i = 0; i < 8; ++i) {
        AiConversationSearchHit hit;
        hit.id = QStringLiteral("c%1").arg(i);
        hit.title = QStringLiteral("Talk %1").arg(i);
        hit.createdAt = Timestamp(QDate(2024, 1, 1 + i), 0, true);
        ai.history.append(hit);
    }
    now = now.addSecs(1);
    const QVariantMap withFiles = list.openMessageMenu(theirs.id);
    EXPECT_EQ(
        sections(withFiles),
        (QStringList{QStringLiteral("reply,forward"), QStringLiteral("copyFile,copyText"),
                     QStringLiteral("explain,explainIn"), QStringLiteral("saveAs,showInFolder")}));
    const QVariantList offered = withFiles.value(QStringLiteral("conversations")).toList();
    // The eight talks are dated 1 to 8 January in order of their number, so the newest six run
    // from c7 down to c2, and c1 and c0 are left out.
    ASSERT_EQ(offered.size(), 6);
    EXPECT_EQ(offered.first().toMap().value(QStringLiteral("id")), QStringLiteral("c7"));
    EXPECT_EQ(offered.last().toMap().value(QStringLiteral("id")), QStringLiteral("c2"));
}

TEST_F(ChatMessageActionsTest, ReplyCopyAndForwardHandOverTheMessage)
{
    openReady(groupRoom());
    ChatMessageListState &list = listState();
    const ChatMessageModel theirs = findMessage(false);
    QSignalSpy focus(&list, &ChatMessageListState::focusComposerRequested);
    QSignalSpy forward(&list, &ChatMessageListState::forwardRequested);

    // A reply is set on the room's own state, and the composer is asked for focus once. It shows
    // no toast, which the exact toast list after copying the text confirms.
    list.runAction(QStringLiteral("reply"), theirs.id);
    ASSERT_TRUE(room->state().replyTo);
    EXPECT_EQ(room->state().replyTo->id, theirs.id);
    EXPECT_EQ(focus.size(), 1);

    list.runAction(QStringLiteral("copyText"), theirs.id);
    EXPECT_EQ(copiedText, theirs.body);
    EXPECT_EQ(toastTexts(), QStringList{QStringLiteral("chat.text_copied")});

    // Forwarding is passed on as a signal with the message id. Choosing where the message goes is
    // not the list state's work.
    list.runAction(QStringLiteral("forward"), theirs.id);
    ASSERT_EQ(forward.size(), 1);
    EXPECT_EQ(forward.first().at(0).toString(), theirs.id);
}

TEST_F(ChatMessageActionsTest, FileActionsWorkOnTheDownloadedFilesInOrder)
{
    openReady(groupRoom());
    ChatMessageListState &list = listState();
    QTemporaryDir folder;
    ChatMessageModel target = findMessage(false);
    const auto attachment = [](const char *id) {
        ChatAttachmentModel a;
        a.id = QString::fromLatin1(id);
        return a;
    };
    target.attachments = {attachment("a1"), attachment("a2"), attachment("a3")};
    room->updateMessage(room->state().roomId, target.id,
                        [&](const ChatMessageModel &) { return target; });
    // The second attachment is not downloaded.
    const QString first = folder.filePath(QStringLiteral("one.txt"));
    const QString third = folder.filePath(QStringLiteral("sub/three.txt"));
    QDir(folder.path()).mkpath(QStringLiteral("sub"));
    for (const QString &path : {first, third}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Each file holds its own path as content, so the saved copy can be traced back to the
        // file it came from.
        file.write(path.toUtf8());
    }
    downloads.insert(QStringLiteral("a1"), first);
    downloads.insert(QStringLiteral("a3"), third);

    list.runAction(QStringLiteral("copyFile"), target.id);
    EXPECT_EQ(copiedFiles, (QStringList{first, third}));
    EXPECT_EQ(toastTexts(), QStringList{QStringLiteral("chat.file_copied")});
    // A clipboard that refuses: logged, nothing shown.
    clipboardFails = true;
    list.runAction(QStringLiteral("copyFile"), target.id);
    // The count is still the one toast of the first copy, so the exception from the clipboard
    // neither escaped the action nor reached the user.
    EXPECT_EQ(toasts->size(), 1);

    list.runAction(QStringLiteral("showInFolder"), target.id);
    EXPECT_EQ(revealed, (QStringList{first, third}));

    // Save as asks once per file, one dialog after the other; a cancelled dialog says nothing.
    QSignalSpy asks(&list, &ChatMessageListState::saveTargetRequested);
    list.runAction(QStringLiteral("saveAs"), target.id);
    ASSERT_EQ(asks.size(), 1);
    EXPECT_EQ(asks.at(0).at(0).toString(), first);
    EXPECT_EQ(asks.at(0).at(1).toString(), QStringLiteral("one.txt"));
    // Cancelling ends the wait for the first file and brings up the dialog for the next. a2 has no
    // downloaded file and gets no dialog, so three.txt follows one.txt directly.
    list.saveTargetCancelled();
    ASSERT_EQ(asks.size(), 2);
    EXPECT_EQ(asks.at(1).at(1).toString(), QStringLiteral("three.txt"));
    const QString copy = folder.filePath(QStringLiteral("saved.txt"));
    // Counted before the target is chosen, because the toast arrives later and the wait has to see
    // the number grow.
    const qsizetype toastsBefore = toasts->size();
    list.saveTargetChosen(QUrl::fromLocalFile(copy));
    // The copy runs off the GUI thread: its toast comes when it is done.
    ASSERT_TRUE(waitUntil([&] { return toasts->size() > toastsBefore; }));
    EXPECT_EQ(asks.size(), 2);
    QFile saved(copy);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), third.toUtf8());
    EXPECT_EQ(toastTexts().last(), QStringLiteral("image_preview.saved_success"));

    // A file that went meanwhile, and a target that cannot be written, fail with the toast.
    QFile::remove(first);
    list.runAction(QStringLiteral("saveAs"), target.id);
    EXPECT_EQ(toastTexts().last(), QStringLiteral("image_preview.save_failed"));
    ASSERT_EQ(asks.size(), 3);
    // The last toast already has the text that is expected next, so comparing the text alone would
    // pass before the second failure happened. The count proves that a new toast came.
    const qsizetype failedBefore = toasts->size();
    list.saveTargetChosen(QUrl::fromLocalFile(folder.filePath(QStringLiteral("no/such/dir.txt"))));
    ASSERT_TRUE(waitUntil([&] { return toasts->size() > failedBefore; }));
    EXPECT_EQ(toastTexts().last(), QStringLiteral("image_preview.save_failed"));

    // A Windows path has to give its last part on other platforms too, where QFileInfo would not
    // split at backslashes.
    EXPECT_EQ(ChatMessageListState::suggestedFileName(QStringLiteral("C:\\Users\\me\\a b.pdf")),
              QStringLiteral("a b.pdf"));
}

TEST_F(ChatMessageActionsTest, DeleteIsToldOnlyAfterTheServerAgreed)
{
    openReady(groupRoom());
    ChatMessageListState &list = listState();
    const ChatMessageModel mine = findMessage(true);
    QSignalSpy confirmations(&list, &ChatMessageListState::deleteConfirmationRequested);
    // Running the action just asks for confirmation. The message stays and no toast appears until
    // deleteMessage is called, as the dialog would do after a yes.
    list.runAction(QStringLiteral("delete"), mine.id);
    ASSERT_EQ(confirmations.size(), 1);
    const QVariantMap dialog = confirmations.first().at(1).toMap();
    EXPECT_EQ(dialog.value(QStringLiteral("dialogId")),
              QStringLiteral("delete_message_") + mine.id);
    EXPECT_EQ(dialog.value(QStringLiteral("title")), QStringLiteral("chat.delete_message"));
    EXPECT_EQ(dialog.value(QStringLiteral("message")),
              QStringLiteral("chat.delete_message_confirm"));
    EXPECT_EQ(dialog.value(QStringLiteral("confirmLabel")),
              QStringLiteral("chat.delete_message_button"));
    EXPECT_TRUE(toasts->isEmpty());

    const QString path =
        zPath(QStringLiteral("rooms/") + groupRoom() + QStringLiteral("/messages/") + mine.id);
    // The failure applies to the next request on this path and is then used up, so the second
    // deleteMessage below reaches the server normally.
    failNext(path, 500);
    runTask(list.deleteMessage(mine.id));
    ASSERT_EQ(toasts->size(), 1);
    // Only the start is compared, because the error detail after the colon is not fixed here.
    EXPECT_TRUE(
        toastTexts().first().startsWith(QStringLiteral("chat.errors.delete_message_failed: ")))
        << toastTexts().first().toStdString();
    EXPECT_EQ(toasts->first().at(1).toInt(), int(ColorRole::Error));
    // A refused delete leaves the message in the list, so the user can try again.
    EXPECT_TRUE(list.findMessage(mine.id));

    runTask(list.deleteMessage(mine.id));
    ASSERT_EQ(toasts->size(), 2);
    EXPECT_EQ(toastTexts().last(), QStringLiteral("chat.message_deleted"));
    EXPECT_EQ(toasts->last().at(1).toInt(), int(ColorRole::Info));
    EXPECT_FALSE(list.findMessage(mine.id));
}

TEST_F(ChatMessageActionsTest, ExplainWithAi)
{
    openReady(groupRoom());
    ChatMessageListState &list = listState();
    const ChatMessageModel theirs = findMessage(false);

    // Busy: nothing is opened.
    ai.generating = true;
    runTask(list.explainInAiChat(theirs));
    EXPECT_EQ(toastTexts(), QStringList{QStringLiteral("chat.ai_busy")});
    EXPECT_TRUE(ai.opened.isEmpty());
    ai.generating = false;

    // Nothing to explain.
    runTask(list.explainInAiChat(message(QStringLiteral("   "))));
    EXPECT_EQ(toastTexts().last(), QStringLiteral("chat.ai_explanation_failed"));
    EXPECT_TRUE(ai.opened.isEmpty());

    // A new conversation: the prompt, its files staged, then the page.
    ChatMessageModel withFile =
        message(QStringLiteral("  line one\nline two "), QStringLiteral("u2"), 1);
    runTask(list.explainInAiChat(withFile));
    EXPECT_EQ(ai.opened, QStringList{QStringLiteral("new")});
    EXPECT_EQ(ai.locations, QStringList{QStringLiteral("/ai/conversation/new")});
    // The prompt is the instruction, a blank line and then the body exactly as written. The spaces
    // at both ends are kept, so the trimming used to recognise a blank body must not leak into the
    // text that is sent.
    EXPECT_EQ(ai.prompts,
              QStringList{QStringLiteral("chat.ai_explanation_prompt\n\n  line one\nline two ")});
    ASSERT_EQ(ai.staged.size(), 1);
    EXPECT_EQ(ai.staged.first().id, QStringLiteral("a1"));
    EXPECT_FALSE(list.isExplaining());

    // A picked conversation, through the menu's action.
    list.runAction(QStringLiteral("explainIn"), theirs.id, QStringLiteral("conv-9"));
    // runAction returns nothing to wait on, so the test waits for the page to be recorded, the
    // second after /ai/conversation/new.
    EXPECT_TRUE(waitUntil([&] { return ai.locations.size() == 2; }));
    EXPECT_EQ(ai.locations.last(), QStringLiteral("/ai/conversation/conv-9"));

    // The conversation that opened is another one, or carries an error.
    const int shown = int(toasts->size());
    // Asking for conv-9 and getting conv-1 counts as a failure, as the prompt would land in the
    // wrong conversation. The second run fails through the failed flag although an id is present.
    // Neither sends anything, so the prompts stay at 2.
    ai.openAs = QStringLiteral("conv-1");
    runTask(list.explainInAiChat(theirs, QStringLiteral("conv-9")));
    ai.openAs.reset();
    ai.failOpen = true;
    runTask(list.explainInAiChat(theirs));
    ai.failOpen = false;
    EXPECT_EQ(toastTexts().mid(shown), (QStringList{QStringLiteral("chat.ai_explanation_failed"),
                                                    QStringLiteral("chat.ai_explanation_failed")}));
    EXPECT_EQ(ai.prompts.size(), 2);

    // Busy by the time the files are in.
    onAttachments = [&] { ai.generating = true; };
    runTask(list.explainInAiChat(withFile));
    EXPECT_EQ(toastTexts().last(), QStringLiteral("chat.ai_busy"));
    ai.generating = false;

    // A workspace switch while the files load ends it without a word or a page.
    const int before = int(toasts->size());
    onAttachments = [&] { shell.switchTo(QStringLiteral("another-workspace")); };
    runTask(list.explainInAiChat(withFile));
    EXPECT_EQ(toasts->size(), before);
    EXPECT_EQ(ai.locations.size(), 2);
    // Back to the workspace the room belongs to; otherwise the last step would run in the other
    // workspace.
    shell.switchTo(own());

    // Another request while one runs does nothing.
    onAttachments = {};
    bool again = true;
    ai.onOpen = [&] {
        // The flag lets the nested request run once. Should the guard against a second request
        // fail, that request would call onOpen again, and without the flag it would recurse
        // without end instead of failing the checks below.
        if (std::exchange(again, false))
            runTask(list.explainInAiChat(theirs, QStringLiteral("conv-2")));
    };
    runTask(list.explainInAiChat(theirs));
    EXPECT_EQ(ai.opened.count(QStringLiteral("conv-2")), 0);
    // Two prompts from before plus the outer request make 3, so the refused inner one did not
    // disturb the request that was running.
    EXPECT_EQ(ai.prompts.size(), 3);
}

TEST_F(ChatMessageActionsTest, OpeningATaskFromASystemLine)
{
    openReady(groupRoom());
    ChatMessageListState &list = listState();
    const QString task = QString::fromLatin1(dev::TaskStore::kDesignTaskId);

    // Two clicks while the first opens: one dialog, and none until it closes.
    QCoro::Task<> first = list.openTaskFromMessage(task);
    QCoro::Task<> second = list.openTaskFromMessage(task);
    runTask(std::move(first));
    runTask(std::move(second));
    EXPECT_EQ(shownTasks, QStringList{task + QLatin1Char(':') + task});
    // The load is long finished, but the dialog has not reported its closing, so the id is still
    // marked and the click is ignored.
    runTask(list.openTaskFromMessage(task));
    EXPECT_EQ(shownTasks.size(), 1);
    // Calling an empty std::function throws, so the test stops here if no dialog was shown.
    ASSERT_TRUE(closeTask);
    closeTask();
    EXPECT_TRUE(list.openingTaskIds().isEmpty());

    runTask(list.openTaskFromMessage(QStringLiteral("no-such-task")));
    EXPECT_EQ(toastTexts(), QStringList{QStringLiteral("tasks.task_not_found")});
    failNext(QStringLiteral("tasks/items/") + task + QLatin1Char('/'), 500);
    // The task was loaded above and may be cached. Without this the cache could answer, and the
    // prepared failure would never be met.
    taskCache.removeTask(task);
    runTask(list.openTaskFromMessage(task));
    EXPECT_EQ(toastTexts().last(), QStringLiteral("common.unknown_error"));
    EXPECT_EQ(shownTasks.size(), 1);
    // A failed load has to clear its mark as well, or the task could not be opened again.
    EXPECT_TRUE(list.openingTaskIds().isEmpty());

    // A workspace switch while the task loads shows nothing.
    holdNext(QStringLiteral("tasks/items/") + task + QLatin1Char('/'), 300);
    QCoro::Task<> late = list.openTaskFromMessage(task);
    shell.switchTo(QStringLiteral("another-workspace"));
    runTask(std::move(late));
    EXPECT_EQ(shownTasks.size(), 1);
    // The two toasts are those of the unknown task and the failed load; the abandoned load added
    // none.
    EXPECT_EQ(toasts->size(), 2);
}

} // namespace
} // namespace vesk::test

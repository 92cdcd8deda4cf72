/*
 * Fills a DevServer's in-memory stores with extreme letters, messages, files, tasks and AI answers
 * that strain a client's parsing, layout and text handling. add() is the entry point: it passes
 * each store to a helper, and the helpers take their texts from the public builder functions
 * further down. Most records are copies of seeded ones with a few fields replaced, so they keep
 * the shape of ordinary data and depend on those seeds being there. Each copy is changed before it
 * is put in the store, which leaves its model as it was.
 */
#include "devserver/hostile_content.h"

#include "devserver/dev_server.h"
#include "devserver/workspace_store.h"

#include <QJsonArray>
#include <QJsonObject>

namespace vesk::dev::HostileContent {

namespace {

QString s(const char *text)
{
    // The header's constants are UTF-8, and kBidiFileName holds a character outside Latin-1, so a
    // Latin-1 conversion would turn it into several wrong characters.
    return QString::fromUtf8(text);
}

// The attachment record of a file message: `announced` bytes in the record, `served` bytes
// from its address.
QJsonObject fileRecord(const QString &id, const QString &name, qint64 announced, qint64 served)
{
    // The two-argument arg() fills both places of %1 with the id: "hostile-file-1" with 64 bytes
    // gives "/media/chat/hostile-file-1/hostile-file-1.bin?size=64". The query carries the served
    // size while file_size below carries the announced one, which is how the two can differ.
    const QString path =
        QStringLiteral("/media/chat/%1/%1.bin?size=%2").arg(id, QString::number(served));
    return {{QStringLiteral("id"), id},
            {QStringLiteral("drive_file_id"), QStringLiteral("drive-") + id},
            {QStringLiteral("file_url"), path},
            {QStringLiteral("download_url"), path},
            {QStringLiteral("preview_url"), path},
            {QStringLiteral("thumbnail_url"), path},
            {QStringLiteral("kind"), QStringLiteral("file")},
            {QStringLiteral("file_name"), name},
            {QStringLiteral("file_size"), announced},
            {QStringLiteral("mime_type"), QStringLiteral("application/octet-stream")},
            {QStringLiteral("position"), 0}};
}

// A group room of the demo workspace with the group room's members, first in the list.
void addRoom(ChatStore &chat, const QString &id, const QString &title)
{
    const QString group = s(ChatStore::kGroupRoomId);
    QJsonObject record = chat.rooms.value(group);
    record.insert(QStringLiteral("id"), id);
    record.insert(QStringLiteral("title"), title);
    chat.rooms.insert(id, record);
    // Prepending means that the room added last stands first, so the names room ends up above the
    // long room.
    chat.roomOrder[s(WorkspaceStore::kOwnWorkspaceId)].prepend(id);
    QList<QJsonObject> members;
    for (QJsonObject entry : chat.members.value(group)) {
        // Member ids are built from the end of the room id and the user id, as in "00e1-<user
        // id>", so the same person gets different ids in the two added rooms.
        entry.insert(QStringLiteral("id"),
                     id.right(4) + QLatin1Char('-') +
                         entry.value(QStringLiteral("user")).toObject().value("id").toString());
        entry.insert(QStringLiteral("room_id"), id);
        members.append(entry);
    }
    chat.members.insert(id, members);
}

QJsonObject message(const QJsonObject &sender, const QString &body,
                    const QJsonArray &attachments = {})
{
    return {{QStringLiteral("message_type"),
             attachments.isEmpty() ? QStringLiteral("text") : QStringLiteral("file")},
            {QStringLiteral("body"), body},
            {QStringLiteral("sender"), sender},
            {QStringLiteral("metadata"), QJsonObject()},
            {QStringLiteral("attachments"), attachments},
            {QStringLiteral("reactions"), QJsonArray()}};
}

// A copy of the read letter, unread and sent by Reza, with its own id, subject, body and time.
void addLetterLike(LetterStore &letters, const QString &id, const QString &subject,
                   const QString &body, const QString &sentAt)
{
    const QString own = s(WorkspaceStore::kOwnWorkspaceId);
    // The letter is copied out through this pointer before the append below changes the list.
    // Without the model letter nothing is added.
    QJsonObject *model = letters.letter(s(LetterStore::kReadLetterId), own);
    if (!model)
        return;
    QJsonObject letter = *model;
    letter.insert(QStringLiteral("id"), id);
    letter.insert(QStringLiteral("number"), QStringLiteral("ن-") + id);
    letter.insert(QStringLiteral("subject"), subject);
    letter.insert(QStringLiteral("body"), body);
    letter.insert(QStringLiteral("sender_id"), s(WorkspaceStore::kRezaId));
    letter.insert(QStringLiteral("sent_at"), sentAt);
    QJsonArray recipients = letter.value(QStringLiteral("recipients")).toArray();
    for (qsizetype i = 0; i < recipients.size(); ++i) {
        QJsonObject entry = recipients.at(i).toObject();
        // Gives each recipient entry an id of its own: letter "666" at index 0 gives "96660",
        // letter "667" gives "96670".
        entry.insert(QStringLiteral("id"), QStringLiteral("9%1%2").arg(id).arg(i));
        entry.insert(QStringLiteral("is_read"), false);
        // toObject() and toArray() return copies, so the entry has to be written back to the
        // array, and the array to the letter after the loop.
        recipients[i] = entry;
    }
    letter.insert(QStringLiteral("recipients"), recipients);
    letters.letters.append(letter);
}

void addLetters(LetterStore &letters)
{
    // Newer than every seeded letter, so that it is the first row of the inbox.
    addLetterLike(letters, s(kDeepLetterId), s(kDeepLetterSubject), deepLetterBody(),
                  QStringLiteral("2026-12-01T09:30:00Z"));
    addLetterLike(letters, s(kBidiLetterId), bidiTitle(),
                  QStringLiteral("<p>") + bidiTitle().toHtmlEscaped() +
                      QStringLiteral(" <b>bold</b></p><p>The second paragraph.</p>"),
                  QStringLiteral("2026-12-01T09:29:00Z"));
}

// A copy of the design task with the bidi title and description, assigned to the demo user.
void addBidiTask(TaskStore &tasks)
{
    // Nothing below sets an assignee, so the task belongs to the demo user only as long as the
    // design task does.
    const QJsonObject *design = tasks.task(s(TaskStore::kDesignTaskId));
    if (!design)
        return;
    QJsonObject task = *design;
    task.insert(QStringLiteral("id"), s(kBidiTaskId));
    task.insert(QStringLiteral("title"), bidiTitle());
    task.insert(QStringLiteral("description"), bidiTitle());
    tasks.tasks.append(task);
}

// A copy of the welcome conversation, the newest of the history, titled and answered with
// the bidi text.
void addBidiConversation(AiStore &ai)
{
    const QString welcome = s(AiStore::kWelcomeConversationId);
    const QJsonObject *model = ai.conversation(welcome);
    const QList<QJsonObject> modelMessages = ai.messages.value(welcome);
    // Both of the first two messages are needed as models below, the first for the question and
    // the second for the answer.
    if (!model || modelMessages.size() < 2)
        return;
    const QString id = s(kBidiConversationId);
    const QString at = QStringLiteral("2026-12-01T09:30:00Z");
    QJsonObject conversation = *model;
    conversation.insert(QStringLiteral("id"), id);
    conversation.insert(QStringLiteral("title"), bidiTitle());
    conversation.insert(QStringLiteral("created_at"), at);
    conversation.insert(QStringLiteral("updated_at"), at);
    const auto messageLike = [&](const QJsonObject &model, const char *messageId,
                                 const QString &content) {
        QJsonObject made = model;
        made.insert(QStringLiteral("id"), s(messageId));
        made.insert(QStringLiteral("content"), content);
        made.insert(QStringLiteral("created_at"), at);
        return made;
    };
    ai.conversations.append(conversation);
    ai.messages.insert(
        id, {messageLike(modelMessages.at(0), "3901", QStringLiteral("What is in the file?")),
             messageLike(modelMessages.at(1), "3902",
                         QStringLiteral("## ") + bidiTitle() + QStringLiteral("\n\n") +
                             bidiTitle() + QStringLiteral("\n\n- ") + bidiTitle() +
                             QStringLiteral("\n- The second item."))});
}

void addRooms(ChatStore &chat)
{
    const QString longRoom = s(kLongRoomId);
    addRoom(chat, longRoom, s(kLongRoomName));
    // The ordinary messages go in first, so that the long one is appended after them.
    chat.generateMessages(longRoom, kNormalMessages);
    // Takes the sender by position, the second member copied from the group room, so it relies on
    // that room's member order and on addRoom() having run. With fewer members the sender would be
    // an empty object.
    const QJsonObject reza = chat.members.value(longRoom).value(1).value("user").toObject();
    chat.append(longRoom, message(reza, longMessageBody()));

    const QString namesRoom = s(kNamesRoomId);
    addRoom(chat, namesRoom, s(kNamesRoomName));
    chat.generateMessages(namesRoom, 3);
    const QString names[] = {s(kTraversalName), s(kLeadingDotsName), s(kBidiFileName),
                             longFileName()};
    int n = 0;
    for (const QString &name : names) {
        const QString id = QStringLiteral("hostile-file-%1").arg(++n);
        // Announced and served sizes are equal here, which leaves the name as the only unusual
        // thing about these files.
        chat.append(namesRoom,
                    message(reza, QString(), {fileRecord(id, name, kFileBytes, kFileBytes)}));
    }
    chat.append(namesRoom,
                message(reza, QString(),
                        {fileRecord(QStringLiteral("hostile-file-oversized"), s(kOversizedName),
                                    kOversizedAnnounced, kOversizedServed)}));
    // Last, so that the room opens on it.
    QJsonObject bidi = message(reza, bidiMessageBody());
    // A fixed id lets a test find this message; the other messages built here are appended without
    // one.
    bidi.insert(QStringLiteral("id"), s(kBidiMessageId));
    chat.append(namesRoom, bidi);
}

} // namespace

QString deepLetterBody()
{
    // Every opened tag is closed, so depth is the only difficulty: 50,000 pairs of 11 characters
    // and the 38 of the text make 550,038.
    const QString open = QStringLiteral("<div>");
    const QString close = QStringLiteral("</div>");
    return open.repeated(kDeepLetterDepth) + s(kDeepLetterText) + close.repeated(kDeepLetterDepth);
}

QString longMessageBody()
{
    const QString start = s(kLongMessageStart) + QLatin1Char(' ');
    const QString end = QLatin1Char(' ') + s(kLongMessageEnd);
    const QString filler = QStringLiteral("lorem ipsum dolor sit amet ");
    // The filler takes what the two marker sentences leave: 1,048,576 - 34 - 32 = 1,048,510
    // characters. One copy more than the whole division gives, 38,834 of 27 characters, is enough
    // to cut from. The text is ASCII, so characters equal UTF-8 bytes.
    const qsizetype fill = kLongMessageBytes - start.size() - end.size();
    return start + filler.repeated(fill / filler.size() + 1).left(fill) + end;
}

QString bidiMessageBody()
{
    return QStringLiteral("Holiday photo: ") + QChar(0x202E) + QStringLiteral("gpj.exe");
}

QString bidiTitle()
{
    // Neither the override (U+202E) nor the isolate (U+2066) is closed, so their effect can reach
    // text that a client puts after the title in the same paragraph.
    return QStringLiteral("Quarterly report ") + QChar(0x202E) + QStringLiteral("gpj.exe ") +
           QChar(0x2066) + QStringLiteral("(draft)");
}

QString longFileName()
{
    // The name is cut to 296 characters before the extension is added, so it totals exactly 300
    // and still ends in ".pdf". Persian letters take two bytes each in UTF-8, which makes it 547
    // bytes, beyond the 255-byte name limit of common Linux file systems.
    const QString extension = QStringLiteral(".pdf");
    return QString::fromUtf8("گزارش-")
               .repeated(kLongNameCharacters)
               .left(kLongNameCharacters - extension.size()) +
           extension;
}

QString nestedAnswer()
{
    // In Markdown each repeated marker on the line opens a list or quote inside the one before.
    // The blank line after the quote matters: without it the closing text would be read as a
    // continuation of the deepest quote.
    return s(kNestedBefore) + QStringLiteral("\n\n") +
           QStringLiteral("- ").repeated(kNestingDepth) + s(kNestedListText) +
           QStringLiteral("\n\n") + QStringLiteral("> ").repeated(kNestingDepth) +
           s(kNestedQuoteText) + QStringLiteral("\n\n") + s(kNestedAfter);
}

QString hugeCodeAnswer()
{
    QString code;
    code.reserve(kHugeCodeBytes + 64);
    // Whole lines are added until the size is reached. Padding the number to seven digits keeps
    // each at 67 characters, so 78,252 lines give 5,242,884, four over the target and within the
    // reserved space.
    for (int line = 1; code.size() < kHugeCodeBytes; ++line)
        code += QStringLiteral("int value_%1 = %1; // a generated line of the huge block\n")
                    .arg(line, 7, 10, QLatin1Char('0'));
    // The code ends with a line break, so the closing fence starts on its own line, as Markdown
    // requires.
    return QStringLiteral("Here is the code:\n\n```cpp\n") + code + QStringLiteral("```\n\n") +
           s(kHugeCodeAfter);
}

bool requested()
{
    // Only the exact value "1" counts; an unset variable or a value such as "true" gives false.
    return qEnvironmentVariable("VESK_DEVSERVER_HOSTILE") == QLatin1String("1");
}

void add(DevServer &server)
{
    // The long room marks a server that already has the set. Without this check a second call
    // would append the letters, task, conversation and messages again.
    if (server.chatStore().rooms.contains(s(kLongRoomId)))
        return;
    addLetters(server.letterStore());
    addRooms(server.chatStore());
    addBidiTask(server.taskStore());
    addBidiConversation(server.aiStore());
    // The answers are built once here and stored under their exact prompts.
    server.aiStore().fixedAnswers.insert(s(kNestedPrompt), nestedAnswer());
    server.aiStore().fixedAnswers.insert(s(kHugeCodePrompt), hugeCodeAnswer());
}

} // namespace vesk::dev::HostileContent

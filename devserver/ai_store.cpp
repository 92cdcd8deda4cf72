/*
 * Fills an in-memory set of conversations, messages and models, then answers lookups and searches
 * on it. Conversations and messages are stored apart and joined by the conversation id, which is a
 * field in one and the hash key in the other. Filtering in list() goes through listItem(), which
 * takes its snippet from the last message stored, so messages must be kept oldest first. Order by
 * time rests on comparing ISO texts, so the records' times have to come from iso(). New message
 * ids come from the counter behind newId().
 */
#include "devserver/ai_store.h"
#include "devserver/workspace_store.h"

#include <QDateTime>
#include <QRegularExpression>

#include <algorithm>

namespace vesk::dev {

namespace {

// These two objects are built during static initialisation. Code in another source file that calls
// demo() from its own static initialiser could run before they exist.
const QString kUser = QString::fromLatin1(WorkspaceStore::kDemoUserId);
// A fixed UTC start instead of the current time, so the seeded records carry the same dates on
// each run.
const QDateTime kSeeded(QDate(2025, 5, 4), QTime(9, 0), Qt::UTC);

// A UTC time gives a fixed-width text with milliseconds and a closing Z, such as "T09:00:00.000Z".
// Texts of this form sort as the times they stand for, which the comparison in list() depends on.
// A local time or a form without milliseconds would break that.
QString iso(const QDateTime &time)
{
    return time.toString(Qt::ISODateWithMs);
}

QJsonObject creator()
{
    return {{QStringLiteral("id"), kUser},
            {QStringLiteral("display_name"), QStringLiteral("کاربر نمونه")},
            {QStringLiteral("avatar"), QStringLiteral("/media/avatars/demo.png")}};
}

// Builds one record for a history list. It does not store it: the caller decides where it goes and
// keeps the order.
QJsonObject message(const QString &id, const QString &role, const QString &content,
                    const QDateTime &at)
{
    QJsonObject m{{QStringLiteral("id"), id},
                  {QStringLiteral("role"), role},
                  {QStringLiteral("content"), content},
                  {QStringLiteral("created_at"), iso(at)}};
    // Only a user's message has a "sender_id". For an assistant's message the key is absent, not
    // null.
    if (role == QLatin1String("user"))
        m.insert(QStringLiteral("sender_id"), kUser);
    return m;
}

// A new record has the same creation and update time. Later messages do not move "updated_at" by
// themselves, so whoever adds one must set it if the conversation is to rise in list().
QJsonObject conversationRecord(const QString &id, const QString &workspace, const QString &project,
                               const QString &title, const QDateTime &at)
{
    // An empty project becomes a JSON null. Reading it back with toString() gives an empty text
    // again, so the two forms match inside this store.
    return {{QStringLiteral("id"), id},
            {QStringLiteral("business_id"), workspace},
            {QStringLiteral("sub_project_id"), project.isEmpty() ? QJsonValue() : project},
            {QStringLiteral("title"), title},
            {QStringLiteral("model"), QStringLiteral("gpt-4o")},
            {QStringLiteral("system_prompt"), QString()},
            {QStringLiteral("is_pinned"), false},
            {QStringLiteral("created_at"), iso(at)},
            {QStringLiteral("updated_at"), iso(at)},
            {QStringLiteral("created_by"), creator()}};
}

// One character of the range is enough, so a prompt that mixes an English word with a Persian one
// counts as Persian. Empty text gives false.
bool isPersian(const QString &text)
{
    return std::any_of(text.cbegin(), text.cend(),
                       [](QChar c) { return c.unicode() >= 0x0600 && c.unicode() <= 0x06FF; });
}

} // namespace

// The three conversations are dated an hour apart, at 09:00, 10:00 and 11:00, and share one
// workspace. An unfiltered list() of it therefore returns them as 33, 32, 31.
AiStore AiStore::demo()
{
    AiStore store;
    const QString own = QString::fromLatin1(WorkspaceStore::kOwnWorkspaceId);
    const QString project = QString::fromLatin1(WorkspaceStore::kWebsiteProjectId);

    store.conversations.append(
        conversationRecord(QString::fromLatin1(kWelcomeConversationId), own, QString(),
                           QStringLiteral("برنامه‌ی هفته"), kSeeded));
    store.messages.insert(
        QString::fromLatin1(kWelcomeConversationId),
        {message(
             QStringLiteral("3101"), QStringLiteral("user"),
             QStringLiteral(
                 "برای این هفته یک برنامه‌ی کاری کوتاه بنویس."),
             kSeeded),
         message(QStringLiteral("3102"), QStringLiteral("assistant"),
                 answerTo(QStringLiteral("برنامه‌ی کاری این هفته")),
                 kSeeded.addSecs(20))});

    // One hour after the first conversation. The messages below are offset from this time, so the
    // answer stays later than its question.
    const QDateTime later = kSeeded.addSecs(3600);
    store.conversations.append(conversationRecord(QString::fromLatin1(kProjectConversationId), own,
                                                  project, QStringLiteral("Landing page copy"),
                                                  later));
    // message() takes no attachments, so the record is built first and extended before it goes
    // into the list.
    QJsonObject withPicture =
        message(QStringLiteral("3201"), QStringLiteral("user"),
                QStringLiteral("What do you think of this hero image?"), later);
    withPicture.insert(
        QStringLiteral("attachments"),
        QJsonArray{
            QJsonObject{{QStringLiteral("checksum"), QStringLiteral("c3201")},
                        {QStringLiteral("file_name"), QStringLiteral("hero.png")},
                        {QStringLiteral("kind"), QStringLiteral("image")},
                        {QStringLiteral("mime_type"), QStringLiteral("image/png")},
                        {QStringLiteral("file_url"), QStringLiteral("/media/attachments/hero.png")},
                        {QStringLiteral("file_size"), 48213}}});
    store.messages.insert(
        QString::fromLatin1(kProjectConversationId),
        {withPicture, message(QStringLiteral("3202"), QStringLiteral("assistant"),
                              answerTo(QStringLiteral("hero image")), later.addSecs(15))});

    // A long conversation for paging back through its history.
    const QDateTime latest = kSeeded.addSecs(7200);
    store.conversations.append(conversationRecord(QString::fromLatin1(kLongConversationId), own,
                                                  QString(), QStringLiteral("Release notes"),
                                                  latest));
    store.messages.insert(QString::fromLatin1(kLongConversationId),
                          {message(QStringLiteral("3301"), QStringLiteral("user"),
                                   QStringLiteral("Summarise the release notes."), latest),
                           message(QStringLiteral("3302"), QStringLiteral("assistant"),
                                   answerTo(QStringLiteral("release notes")), latest.addSecs(10))});
    // This must follow the insert above, because the new messages are dated back from the first
    // one present. The 120 records get the ids 100 to 219, clear of the hand-written ones, and
    // reach from 10:59 back to 09:00. The history then holds 122 messages.
    store.addOlderMessages(QString::fromLatin1(kLongConversationId), 120);

    // The last entry names itself with "label" where the others use "name", so a reader of this
    // list has to handle both keys.
    store.models = QJsonArray{
        QJsonObject{{QStringLiteral("id"), QStringLiteral("gpt-4o")},
                    {QStringLiteral("name"), QStringLiteral("GPT-4o")},
                    {QStringLiteral("provider"), QStringLiteral("openai")}},
        QJsonObject{{QStringLiteral("id"), QStringLiteral("claude-sonnet")},
                    {QStringLiteral("name"), QStringLiteral("Claude Sonnet")},
                    {QStringLiteral("provider"), QStringLiteral("anthropic")}},
        QJsonObject{{QStringLiteral("id"), QStringLiteral("gemini-pro")},
                    {QStringLiteral("label"), QStringLiteral("Gemini Pro")},
                    {QStringLiteral("provider"), QStringLiteral("google")}},
    };
    return store;
}

// The pointer leads into the list itself, so changes through it are kept. It may dangle once a
// conversation is added or removed, so do not hold it across such a change. An unknown id gives
// null.
QJsonObject *AiStore::conversation(const QString &id)
{
    for (QJsonObject &c : conversations) {
        if (c.value(QStringLiteral("id")).toString() == id)
            return &c;
    }
    return nullptr;
}

void AiStore::addOlderMessages(const QString &conversationId, int count)
{
    // An id without messages gets an empty list here, which is then filled. The id is not checked
    // against the conversations.
    QList<QJsonObject> &list = messages[conversationId];
    // Counting starts at the oldest message present, parsed back from its own text with
    // milliseconds. An empty list counts from the fixed start time.
    QDateTime at = list.isEmpty()
                       ? kSeeded
                       : QDateTime::fromString(
                             list.constFirst().value(QStringLiteral("created_at")).toString(),
                             Qt::ISODateWithMs);
    QList<QJsonObject> older;
    older.reserve(count);
    // Counting down puts the oldest first. A count of 3 gives "Answer 3" at minus 180 seconds,
    // "Question 2" at minus 120 and "Answer 1" at minus 60. The last one added is an answer, so a
    // list that starts with a question keeps alternating.
    for (int i = count; i > 0; --i) {
        const bool question = i % 2 == 0;
        older.append(message(newId(),
                             question ? QStringLiteral("user") : QStringLiteral("assistant"),
                             question ? QStringLiteral("Question %1").arg(i)
                                      : QStringLiteral("Answer %1: noted.").arg(i),
                             at.addSecs(-60 * i)));
    }
    list = older + list;
}

QList<QJsonObject> AiStore::list(const QString &workspace, const QString &scope,
                                 const QString &search) const
{
    QList<QJsonObject> out;
    for (const QJsonObject &c : conversations) {
        if (c.value(QStringLiteral("business_id")).toString() != workspace)
            continue;
        // A conversation outside a project holds null here and reads as empty, so it does not
        // match a project's id.
        const QString project = c.value(QStringLiteral("sub_project_id")).toString();
        if (!scope.isEmpty() && scope != QLatin1String("global") && project != scope)
            continue;
        // The item is built before the search test because the test reads the snippet as the
        // client will see it, with whitespace folded and the end cut.
        const QJsonObject item = listItem(c);
        if (!search.isEmpty() &&
            !item.value(QStringLiteral("title")).toString().contains(search, Qt::CaseInsensitive) &&
            !item.value(QStringLiteral("last_message"))
                 .toString()
                 .contains(search, Qt::CaseInsensitive))
            continue;
        out.append(item);
    }
    // Newest first by text comparison. Conversations with equal times may come out in either
    // order, since std::sort is not stable.
    std::sort(out.begin(), out.end(), [](const QJsonObject &a, const QJsonObject &b) {
        return a.value(QStringLiteral("updated_at")).toString() >
               b.value(QStringLiteral("updated_at")).toString();
    });
    return out;
}

QJsonObject AiStore::listItem(const QJsonObject &conversation) const
{
    const QString id = conversation.value(QStringLiteral("id")).toString();
    // value() returns an empty list for an unknown id and adds nothing, so a conversation without
    // messages gets an empty snippet.
    const QList<QJsonObject> history = messages.value(id);
    QString snippet = history.isEmpty()
                          ? QString()
                          : history.constLast().value(QStringLiteral("content")).toString();
    // Line breaks are folded before the length is measured, so the markdown of an answer becomes
    // one line and the limit counts what is shown. A text of exactly 60 stays whole, while one of
    // 61 becomes 60 plus the ellipsis.
    snippet = snippet.simplified();
    if (snippet.size() > 60)
        snippet = snippet.left(60) + QChar(0x2026);
    QJsonObject item{
        {QStringLiteral("id"), id},
        {QStringLiteral("sub_project_id"), conversation.value(QStringLiteral("sub_project_id"))},
        {QStringLiteral("title"), conversation.value(QStringLiteral("title"))},
        {QStringLiteral("created_at"), conversation.value(QStringLiteral("created_at"))},
        {QStringLiteral("updated_at"), conversation.value(QStringLiteral("updated_at"))},
        {QStringLiteral("last_message"), snippet}};
    return item;
}

QString AiStore::answerTo(const QString &prompt)
{
    // Only the quoted topic is shortened. The script is chosen below from the whole prompt, so a
    // Persian letter after the 80th character still counts.
    const QString topic = prompt.simplified().left(80);
    if (isPersian(prompt)) {
        return QStringLiteral("## پاسخ نمونه\n\n"
                              "درباره‌ی «%1» چند نکته:\n\n"
                              "1. هدف را در یک جمله بنویسید.\n"
                              "2. کارها را به گام‌های کوچک بشکنید.\n"
                              "3. برای هر گام یک مسئول و یک موعد بگذارید.\n\n"
                              "- جلسه‌ی کوتاه روزانه\n"
                              "- بازبینی در پایان هفته\n\n"
                              "این پاسخ را سرور آزمایشی نوشته است.")
            .arg(topic);
    }
    // The topic goes in with a single arg() call, so a "%1" typed in the prompt is quoted as it
    // stands and not replaced again.
    return QStringLiteral("## A sample answer\n\n"
                          "About \"%1\", a few points:\n\n"
                          "1. State the goal in one sentence.\n"
                          "2. Break the work into small steps.\n"
                          "3. Give every step an owner and a date.\n\n"
                          "```\nplan = [goal, steps, owners]\n```\n\n"
                          "This answer was written by the stand-in server.")
        .arg(topic);
}

} // namespace vesk::dev

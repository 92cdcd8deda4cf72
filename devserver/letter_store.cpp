/*
 * Holds the letters of all workspaces in one list of JSON objects and answers questions about them
 * from the view of the demo user. Replies are letters too, told apart by a parent id, and a
 * person's read, archive, label and paraf state sits in that person's entry in the letter's
 * recipients. Changes are written into the stored objects, while folders, counts, summaries and
 * full records are worked out from them on each call, so there is nothing to keep in step. Entries
 * are looked up by user id, and names are joined in from the workspace's people.
 */
#include "devserver/letter_store.h"

#include "devserver/workspace_store.h"

#include <QDateTime>
#include <QJsonArray>

#include <algorithm>

namespace vesk::dev {

namespace {

const QString kUser = QString::fromLatin1(WorkspaceStore::kDemoUserId);
const QString kOwn = QString::fromLatin1(WorkspaceStore::kOwnWorkspaceId);
const QString kMemberWorkspace = QString::fromLatin1(WorkspaceStore::kMemberWorkspaceId);

// Gives an empty string for a missing key, for null and for values that are not strings.
QString text(const QJsonObject &object, const char *key)
{
    return object.value(QLatin1String(key)).toString();
}

// Counts back from a fixed moment, so the demo data is the same on every run: at(30) is
// "2026-12-01T08:30:00Z". A larger number means an older letter.
QString at(int minutesAgo)
{
    return QDateTime(QDate(2026, 12, 1), QTime(9, 0), Qt::UTC)
        .addSecs(-60LL * minutesAgo)
        .toString(Qt::ISODate);
}

// The initial is the first character of the name, or empty when the name is.
QJsonObject personRecord(const char *id, const QString &name, bool online)
{
    return {
        {QStringLiteral("id"), QString::fromLatin1(id)},    {QStringLiteral("display_name"), name},
        {QStringLiteral("initial"), name.left(1)},          {QStringLiteral("avatar"), QString()},
        {QStringLiteral("role"), QStringLiteral("member")}, {QStringLiteral("online"), online}};
}

// The state of one recipient. "parafed_at" is written out as null on purpose: the test for an open
// paraf is isNull(), which is false for a key that is missing.
QJsonObject entry(const QString &id, const QString &userId, bool read, bool needsParaf = false,
                  const QString &role = QStringLiteral("to"))
{
    return {{QStringLiteral("id"), id},
            {QStringLiteral("user_id"), userId},
            {QStringLiteral("role"), role},
            {QStringLiteral("is_read"), read},
            {QStringLiteral("is_archived"), false},
            {QStringLiteral("needs_paraf"), needsParaf},
            {QStringLiteral("paraf_note"), QString()},
            {QStringLiteral("parafed_at"), QJsonValue::Null},
            {QStringLiteral("label"), QString()}};
}

// A top-level letter without label, attachments or viewers; callers insert these afterwards where
// needed. The null parent has to be present, because the folders skip a letter whose parent id is
// anything but null, and a missing key reads as undefined.
QJsonObject letterOf(const QString &id, const QString &workspace, const QString &subject,
                     const QString &body, const char *senderId, int minutesAgo,
                     const QJsonArray &recipients)
{
    return {{QStringLiteral("id"), id},
            {QStringLiteral("_workspace"), workspace},
            {QStringLiteral("subject"), subject},
            {QStringLiteral("number"), QStringLiteral("ن-") + id},
            {QStringLiteral("body"), body},
            {QStringLiteral("sender_id"), QString::fromLatin1(senderId)},
            {QStringLiteral("sent_at"), at(minutesAgo)},
            {QStringLiteral("parent_id"), QJsonValue::Null},
            {QStringLiteral("recipients"), recipients},
            {QStringLiteral("sender_label"), QString()},
            {QStringLiteral("attachments"), QJsonArray()},
            {QStringLiteral("viewers"), QJsonArray()},
            {QStringLiteral("mentioned_user_ids"), QJsonArray()}};
}

// Lets folder() drop letters between other people before it looks at their state.
bool isVisible(const QJsonObject &letter)
{
    return text(letter, "sender_id") == kUser || !LetterStore::myEntryOf(letter).isEmpty();
}

} // namespace

// Builds a small mail that covers each folder. In the own workspace the inbox holds two letters,
// one of them unread, and paraf, outbox and archive hold one each. The other workspace has a
// single unread letter.
LetterStore LetterStore::demo()
{
    LetterStore store;
    const QList<QJsonObject> people{
        personRecord(WorkspaceStore::kDemoUserId, QStringLiteral("کاربر نمونه"), true),
        personRecord(WorkspaceStore::kRezaId, QStringLiteral("رضا احمدی"), true),
        personRecord(WorkspaceStore::kMaryamId, QStringLiteral("مریم کریمی"), false),
        personRecord(WorkspaceStore::kOmidId, QStringLiteral("امید رستمی"), false)};
    // Both workspaces start with the same four people, each with its own entry in the map.
    store.people.insert(kOwn, people);
    store.people.insert(kMemberWorkspace, people);

    const QString reza = QString::fromLatin1(WorkspaceStore::kRezaId);
    const QString maryam = QString::fromLatin1(WorkspaceStore::kMaryamId);

    // Unread and waiting for the user's paraf, so it shows in both the inbox and the paraf folder.
    // The second entry belongs to someone else and has no effect on the user's folders.
    QJsonObject paraf = letterOf(
        QString::fromLatin1(kParafLetterId), kOwn, QStringLiteral("قرارداد پشتیبانی سال آینده"),
        QStringLiteral(
            "<p>لطفاً پیش‌نویس قرارداد را بررسی و <b>پاراف</b> "
            "کنید.</p>"),
        WorkspaceStore::kRezaId, 30,
        {entry(QString::fromLatin1(kParafRecipientId), kUser, false, true),
         entry(QStringLiteral("9003"), maryam, true, true, QStringLiteral("cc"))});
    // Replaces the empty list that letterOf put there.
    paraf.insert(
        QStringLiteral("attachments"),
        QJsonArray{
            QJsonObject{{QStringLiteral("id"), 1},
                        {QStringLiteral("name"), QStringLiteral("contract.pdf")},
                        {QStringLiteral("content_type"), QStringLiteral("application/pdf")},
                        {QStringLiteral("url"), QStringLiteral("/media/letters/contract.pdf")},
                        {QStringLiteral("size"), 48213}},
            QJsonObject{
                {QStringLiteral("id"), 2},
                {QStringLiteral("name"), QStringLiteral("prices.xlsx")},
                {QStringLiteral("content_type"), QStringLiteral("application/vnd.ms-excel")},
                {QStringLiteral("url"), QStringLiteral("/media/letters/prices.xlsx")},
                {QStringLiteral("size"), 9120}}});
    // Qt's JSON values are copies, so changing a nested one takes three steps: take the entry out,
    // change it, then put it into the array and the array into the letter. Index 0 is the user's
    // own entry, so this label becomes "my_label".
    QJsonObject recipientLabel = paraf.value(QLatin1String("recipients")).toArray()[0].toObject();
    recipientLabel.insert(QStringLiteral("label"), QStringLiteral("قرارداد"));
    QJsonArray parafRecipients = paraf.value(QLatin1String("recipients")).toArray();
    parafRecipients[0] = recipientLabel;
    paraf.insert(QStringLiteral("recipients"), parafRecipients);
    store.letters.append(paraf);

    // Both replies have no subject and no recipients. The parent id set after each is what places
    // them in the thread and keeps them out of the folders; without it, the second would turn up
    // in the outbox, as the user sent it.
    QJsonObject firstReply =
        letterOf(QStringLiteral("201"), kOwn, QString(),
                 QStringLiteral("<p>نسخهٔ اصلاح‌شده پیوست شد.</p>"),
                 WorkspaceStore::kMaryamId, 20, {});
    firstReply.insert(QStringLiteral("parent_id"), QString::fromLatin1(kParafLetterId));
    store.letters.append(firstReply);
    QJsonObject secondReply =
        letterOf(QStringLiteral("202"), kOwn, QString(),
                 QStringLiteral("<p>ممنون، بررسی می‌کنم.</p>"),
                 WorkspaceStore::kDemoUserId, 10, {});
    secondReply.insert(QStringLiteral("parent_id"), QString::fromLatin1(kParafLetterId));
    store.letters.append(secondReply);

    store.letters.append(
        letterOf(QString::fromLatin1(kReadLetterId), kOwn, QStringLiteral("گزارش هفتگی فروش"),
                 QStringLiteral("<p>گزارش این هفته آماده است.</p>"), WorkspaceStore::kMaryamId, 120,
                 {entry(QString::fromLatin1(kReadRecipientId), kUser, true)}));

    // The user has no entry here, so it belongs to the outbox alone and its label has to be the
    // sender's.
    QJsonObject sent =
        letterOf(QString::fromLatin1(kSentLetterId), kOwn, QStringLiteral("درخواست مرخصی"),
                 QStringLiteral("<p>برای هفتهٔ آینده دو روز مرخصی لازم دارم.</p>"),
                 WorkspaceStore::kDemoUserId, 240, {entry(QStringLiteral("9004"), reza, false)});
    sent.insert(QStringLiteral("sender_label"), QStringLiteral("اداری"));
    store.letters.append(sent);

    QJsonObject archived =
        letterOf(QString::fromLatin1(kArchivedLetterId), kOwn,
                 QStringLiteral("صورت‌جلسهٔ قدیمی"),
                 QStringLiteral("<p>صورت‌جلسهٔ ماه گذشته.</p>"),
                 WorkspaceStore::kRezaId, 600, {entry(QStringLiteral("9005"), kUser, true)});
    // The same copy, change and put back as above, this time for the archive flag. It moves the
    // letter from the inbox to the archive for this user.
    QJsonArray archivedRecipients = archived.value(QLatin1String("recipients")).toArray();
    QJsonObject archivedEntry = archivedRecipients[0].toObject();
    archivedEntry.insert(QStringLiteral("is_archived"), true);
    archivedRecipients[0] = archivedEntry;
    archived.insert(QStringLiteral("recipients"), archivedRecipients);
    store.letters.append(archived);

    store.letters.append(
        letterOf(QStringLiteral("301"), kMemberWorkspace, QStringLiteral("خوش آمدید"),
                 QStringLiteral("<p>به تیم خوش آمدید.</p>"), WorkspaceStore::kRezaId, 60,
                 {entry(QStringLiteral("9101"), kUser, false)}));
    return store;
}

// Both id and workspace have to match, so a letter cannot be reached through another workspace's
// path. The pointer leads into the list itself and is valid only until the list grows or is
// detached; null means no match.
QJsonObject *LetterStore::letter(const QString &id, const QString &workspace)
{
    for (QJsonObject &letter : letters)
        if (text(letter, "id") == id && text(letter, "_workspace") == workspace)
            return &letter;
    return nullptr;
}

void LetterStore::addInboxLetters(const QString &workspace, int count, int readEvery)
{
    for (int i = 0; i < count; ++i) {
        // With readEvery 3, the third, sixth and ninth letters are read; with 1, all are. The test
        // for zero comes first because it also guards the remainder against division by zero, and
        // zero leaves all unread.
        const bool read = readEvery > 0 && (i + 1) % readEvery == 0;
        const QString id = newId();
        // Each letter is a minute older than the one before, so "Letter 1" comes first among them
        // in a folder. Starting at 1000 minutes puts them behind the demo letters, the oldest of
        // which is 600 minutes old.
        letters.append(letterOf(id, workspace, QStringLiteral("Letter %1").arg(i + 1),
                                QStringLiteral("<p>Body %1</p>").arg(i + 1),
                                WorkspaceStore::kOmidId, 1000 + i,
                                {entry(QStringLiteral("e") + id, kUser, read)}));
    }
}

// Finds one entry of the demo user by its id, hands a copy to the callback and stores the result.
// The callback runs at most once. On false nothing has changed and letterId keeps its old value;
// it may be null if the caller does not need it.
bool LetterStore::changeMyEntry(const QString &entryId, const QString &workspace,
                                const std::function<void(QJsonObject &entry)> &change,
                                QString *letterId)
{
    for (QJsonObject &letter : letters) {
        if (text(letter, "_workspace") != workspace)
            continue;
        QJsonArray recipients = letter.value(QLatin1String("recipients")).toArray();
        for (qsizetype i = 0; i < recipients.size(); ++i) {
            QJsonObject entryObject = recipients[i].toObject();
            // Both must match: the id of another person's entry counts as not found.
            if (text(entryObject, "id") != entryId || text(entryObject, "user_id") != kUser)
                continue;
            change(entryObject);
            // Both writes are needed, as the entry is a copy from the array and the array a copy
            // from the letter.
            recipients[i] = entryObject;
            letter.insert(QStringLiteral("recipients"), recipients);
            if (letterId)
                *letterId = text(letter, "id");
            return true;
        }
    }
    return false;
}

// Returns a copy of the first matching entry, or an empty object when the user is not a recipient.
// Callers use isEmpty() as that test; changes have to go through changeMyEntry to be kept.
QJsonObject LetterStore::myEntryOf(const QJsonObject &letter)
{
    const QJsonArray recipients = letter.value(QLatin1String("recipients")).toArray();
    for (const QJsonValue &value : recipients)
        if (text(value.toObject(), "user_id") == kUser)
            return value.toObject();
    return {};
}

QJsonObject LetterStore::person(const QString &workspace, const QString &userId) const
{
    for (const QJsonObject &entry : people.value(workspace))
        if (text(entry, "id") == userId)
            return entry;
    // Someone not in the workspace's people still gets an object with the id, so a letter can be
    // shown without a name for that person.
    return {{QStringLiteral("id"), userId}};
}

// Finds direct replies only, as copies in the order they were stored.
QList<QJsonObject> LetterStore::replies(const QString &letterId, const QString &workspace) const
{
    QList<QJsonObject> list;
    for (const QJsonObject &letter : letters)
        if (text(letter, "_workspace") == workspace && text(letter, "parent_id") == letterId)
            list.append(letter);
    return list;
}

// The short form for the folder lists, without the body. The id goes out as a number here, while
// record() gives it as a string.
QJsonObject LetterStore::summary(const QJsonObject &letter) const
{
    const QString workspace = text(letter, "_workspace");
    const QJsonObject mine = myEntryOf(letter);
    const bool own = text(letter, "sender_id") == kUser;
    const QJsonArray entries = letter.value(QLatin1String("recipients")).toArray();
    QJsonArray brief;
    // At most three people are listed and the rest only counted: five recipients give three here
    // and a "recipient_extra" of 2, while two recipients give 0.
    for (qsizetype i = 0; i < entries.size() && i < 3; ++i)
        brief.append(person(workspace, text(entries[i].toObject(), "user_id")));
    const QJsonObject sender = person(workspace, text(letter, "sender_id"));
    // Sender and recipient labels are kept apart, and the sender's is taken when the user is both.
    const QString label = own ? text(letter, "sender_label") : text(mine, "label");
    // An own letter always counts as read. A paraf is asked for only until its time is recorded.
    // The thread count includes the letter itself, so the demo letter with two replies gives 3.
    // The counterparty is the other side of the exchange: the first recipient for an own letter,
    // otherwise the sender, who also stands in when an own letter has no recipients.
    return {
        {QStringLiteral("id"), text(letter, "id").toLongLong()},
        {QStringLiteral("subject"), text(letter, "subject")},
        {QStringLiteral("number"), text(letter, "number")},
        {QStringLiteral("my_label"), label},
        {QStringLiteral("recipient_id"),
         mine.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(text(mine, "id"))},
        {QStringLiteral("sent_at"), text(letter, "sent_at")},
        {QStringLiteral("is_read"), own || mine.value(QLatin1String("is_read")).toBool()},
        {QStringLiteral("is_archived"), mine.value(QLatin1String("is_archived")).toBool()},
        {QStringLiteral("needs_paraf"), mine.value(QLatin1String("needs_paraf")).toBool() &&
                                            mine.value(QLatin1String("parafed_at")).isNull()},
        {QStringLiteral("is_own"), own},
        {QStringLiteral("thread_count"), 1 + replies(text(letter, "id"), workspace).size()},
        {QStringLiteral("recipient_extra"), std::max<qsizetype>(0, entries.size() - 3)},
        {QStringLiteral("attachment_count"),
         letter.value(QLatin1String("attachments")).toArray().size()},
        {QStringLiteral("counterparty"),
         own && !brief.isEmpty() ? brief.first().toObject() : sender},
        {QStringLiteral("sender"), sender},
        {QStringLiteral("recipients_brief"), brief},
    };
}

// The full form for an opened letter and each letter of its thread. Stored user ids are replaced
// by person objects, and the user's own entry is given separately from the recipient list.
QJsonObject LetterStore::record(const QJsonObject &letter) const
{
    const QString workspace = text(letter, "_workspace");
    const QJsonObject mine = myEntryOf(letter);
    const bool own = text(letter, "sender_id") == kUser;
    QJsonArray recipients;
    for (const QJsonValue &value : letter.value(QLatin1String("recipients")).toArray()) {
        const QJsonObject entryObject = value.toObject();
        // Starts from the person and adds four fields of the entry. Read state, archive flag and
        // label are left out, so they appear only for the user's own entry below.
        QJsonObject recipient = person(workspace, text(entryObject, "user_id"));
        for (const char *key : {"role", "paraf_note", "needs_paraf", "parafed_at"})
            recipient.insert(QLatin1String(key), entryObject.value(QLatin1String(key)));
        recipients.append(recipient);
    }
    QJsonArray viewers;
    for (const QJsonValue &value : letter.value(QLatin1String("viewers")).toArray()) {
        // The viewing time is added to a copy of the person, so the same person can appear more
        // than once with different times.
        QJsonObject viewer = person(workspace, text(value.toObject(), "user_id"));
        viewer.insert(QStringLiteral("viewed_at"),
                      value.toObject().value(QLatin1String("viewed_at")));
        viewers.append(viewer);
    }
    QJsonArray mentioned;
    for (const QJsonValue &id : letter.value(QLatin1String("mentioned_user_ids")).toArray())
        mentioned.append(person(workspace, id.toString()));
    QJsonObject myRecipient;
    if (!mine.isEmpty()) {
        // Copies the entry as stored, including the raw "needs_paraf", which the insert after the
        // loop then replaces.
        for (const char *key :
             {"id", "label", "paraf_note", "is_read", "is_archived", "needs_paraf", "parafed_at"})
            myRecipient.insert(QLatin1String(key), mine.value(QLatin1String(key)));
        // As in the summaries: a paraf once recorded is no longer asked of the user.
        myRecipient.insert(QStringLiteral("needs_paraf"),
                           mine.value(QLatin1String("needs_paraf")).toBool() &&
                               mine.value(QLatin1String("parafed_at")).isNull());
    }
    const QJsonValue parent = letter.value(QLatin1String("parent_id"));
    // Null in "my_recipient" tells the client that the user has no entry and so nothing to mark or
    // archive. "reply_to" carries only the parent's id. "views_count" counts viewer records and
    // not distinct people.
    return {
        {QStringLiteral("id"), text(letter, "id")},
        {QStringLiteral("subject"), text(letter, "subject")},
        {QStringLiteral("number"), text(letter, "number")},
        {QStringLiteral("body"), text(letter, "body")},
        {QStringLiteral("my_label"), own ? text(letter, "sender_label") : text(mine, "label")},
        {QStringLiteral("parent_id"), parent},
        {QStringLiteral("sent_at"), text(letter, "sent_at")},
        {QStringLiteral("sender"), person(workspace, text(letter, "sender_id"))},
        {QStringLiteral("is_own"), own},
        {QStringLiteral("can_label"), own || !mine.isEmpty()},
        {QStringLiteral("my_recipient"),
         mine.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(myRecipient)},
        {QStringLiteral("recipients"), recipients},
        {QStringLiteral("attachments"), letter.value(QLatin1String("attachments"))},
        {QStringLiteral("viewers"), viewers},
        {QStringLiteral("mentioned_users"), mentioned},
        {QStringLiteral("reply_to"), parent.isNull()
                                         ? QJsonValue(QJsonValue::Null)
                                         : QJsonValue(QJsonObject{{QStringLiteral("id"), parent}})},
        {QStringLiteral("views_count"), viewers.size()},
    };
}

// Collects matching letters as copies, then sorts them. An empty search matches everything, and a
// folder name not handled here gives an empty list.
QList<QJsonObject> LetterStore::folder(const QString &workspace, const QString &folderName,
                                       const QString &search) const
{
    QList<QJsonObject> list;
    for (const QJsonObject &letter : letters) {
        // Replies are left out here, whoever sent them, and are reached through their thread.
        if (text(letter, "_workspace") != workspace ||
            !letter.value(QLatin1String("parent_id")).isNull() || !isVisible(letter))
            continue;
        const QJsonObject mine = myEntryOf(letter);
        // False as well when the user has no entry, which is why the recipient folders also test
        // that the entry exists.
        const bool archived = mine.value(QLatin1String("is_archived")).toBool();
        bool inFolder = false;
        // Folders are not exclusive: a letter waiting for a paraf is in both inbox and paraf, and
        // one the user sent to themselves is in inbox and outbox. Archiving removes a letter from
        // inbox and paraf but not from the outbox.
        if (folderName == QLatin1String("inbox"))
            inFolder = !mine.isEmpty() && !archived;
        else if (folderName == QLatin1String("outbox"))
            inFolder = text(letter, "sender_id") == kUser;
        else if (folderName == QLatin1String("paraf"))
            inFolder = !mine.isEmpty() && !archived &&
                       mine.value(QLatin1String("needs_paraf")).toBool() &&
                       mine.value(QLatin1String("parafed_at")).isNull();
        else if (folderName == QLatin1String("archived"))
            inFolder = !mine.isEmpty() && archived;
        if (!inFolder)
            continue;
        // A match in either the subject or the body is enough, whatever the case.
        if (!search.isEmpty() && !text(letter, "subject").contains(search, Qt::CaseInsensitive) &&
            !text(letter, "body").contains(search, Qt::CaseInsensitive))
            continue;
        list.append(letter);
    }
    // Newest first. The times are ISO strings in UTC with the year leading, so comparing them as
    // text orders them by time. The stable sort keeps letters of the same time in stored order, so
    // pages do not shift between calls.
    std::stable_sort(list.begin(), list.end(), [](const QJsonObject &a, const QJsonObject &b) {
        return text(a, "sent_at") > text(b, "sent_at");
    });
    return list;
}

// Uses the same folder queries as the lists, so the numbers agree with what an unfiltered list
// shows. The demo's own workspace gives one unread of two in the inbox.
QJsonObject LetterStore::counts(const QString &workspace) const
{
    const QList<QJsonObject> inbox = folder(workspace, QStringLiteral("inbox"), {});
    // Each inbox letter has an entry for the user, so the lookup cannot come back empty here.
    const auto unread = std::count_if(inbox.begin(), inbox.end(), [](const QJsonObject &letter) {
        return !myEntryOf(letter).value(QLatin1String("is_read")).toBool();
    });
    return {{QStringLiteral("inbox_unread"), qint64(unread)},
            {QStringLiteral("inbox_total"), inbox.size()},
            {QStringLiteral("paraf"), folder(workspace, QStringLiteral("paraf"), {}).size()},
            {QStringLiteral("outbox"), folder(workspace, QStringLiteral("outbox"), {}).size()},
            {QStringLiteral("archived"), folder(workspace, QStringLiteral("archived"), {}).size()}};
}

} // namespace vesk::dev

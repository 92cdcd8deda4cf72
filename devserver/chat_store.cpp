/*
 * Builds the chat's in-memory data and works out what one user sees of it. Seeded messages go
 * through append like any other: it numbers a message within its room, fills in missing fields and
 * notes the number on the room's record. roomFor joins room, members and last message afresh on
 * every call, so nothing of that view is stored and it can't go stale. In demo a room and its
 * members must be in place before messages are generated, because senders are picked from the
 * member list.
 */
#include "devserver/chat_store.h"

#include "devserver/workspace_store.h"

#include <QDateTime>
#include <QJsonArray>

namespace vesk::dev {

namespace {

// Decodes as UTF-8, since the literals below hold Persian text and emoji that a Latin-1 conversion
// would garble.
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// Both are built during static initialisation, so demo() must not run from another file's static
// initialiser, where they could still be empty.
const QString kOwn = s(WorkspaceStore::kOwnWorkspaceId);
const QString kUser = s(WorkspaceStore::kDemoUserId);

// The name fills both name fields, and the avatar path comes from the handle: "sara" gives
// "/media/avatars/sara.png".
QJsonObject person(const char *id, const char *name, const char *handle, bool online = false)
{
    return {{QStringLiteral("id"), s(id)},
            {QStringLiteral("name"), s(name)},
            {QStringLiteral("display_name"), s(name)},
            {QStringLiteral("username_handle"), s(handle)},
            {QStringLiteral("avatar"), QStringLiteral("/media/avatars/%1.png").arg(s(handle))},
            {QStringLiteral("online"), online}};
}

QJsonObject demoUser()
{
    return person(WorkspaceStore::kDemoUserId, "سارا احمدی", "sara", true);
}

// The bare record as the store keeps it. It has no "last_seq" until the first append writes one,
// and the member count, membership and last message are added only by roomFor.
QJsonObject room(const char *id, const char *type, const char *title,
                 const char *policy = "everyone")
{
    return {{QStringLiteral("id"), s(id)},
            {QStringLiteral("business_id"), kOwn},
            {QStringLiteral("type"), s(type)},
            {QStringLiteral("post_policy"), s(policy)},
            {QStringLiteral("title"), s(title)},
            {QStringLiteral("description"), QString()},
            {QStringLiteral("img"), QString()},
            {QStringLiteral("auto_join"), false},
            {QStringLiteral("created_by"), kUser},
            {QStringLiteral("created_at"), QStringLiteral("2024-03-01T09:00:00Z")},
            {QStringLiteral("updated_at"), QStringLiteral("2024-03-01T09:00:00Z")}};
}

// The read mark starts at 0, so roomFor counts every message of the room as unread until something
// raises it.
QJsonObject member(const QString &roomId, const QJsonObject &user, const char *role)
{
    return {{QStringLiteral("id"),
             roomId.left(8) + QLatin1Char('-') + user.value(QStringLiteral("id")).toString()},
            {QStringLiteral("room_id"), roomId},
            {QStringLiteral("user"), user},
            {QStringLiteral("role"), s(role)},
            {QStringLiteral("status"), QStringLiteral("active")},
            {QStringLiteral("can_post"), true},
            {QStringLiteral("last_read_seq"), 0},
            {QStringLiteral("notifications_enabled"), true},
            {QStringLiteral("is_pinned"), false},
            {QStringLiteral("joined_at"), QStringLiteral("2024-03-01T09:00:00Z")}};
}

// Every address key filled with a working address of the stand-in.
QJsonObject attachment(const QString &id, const char *kind, const char *name, const char *mime,
                       qint64 size)
{
    // For id "att-1" and name "board.png" this is "/media/chat/att-1/board.png". DevServer draws a
    // file for a GET under "/media/chat/" when none is registered there, so the address works
    // without stored bytes.
    const QString path = QStringLiteral("/media/chat/") + id + QLatin1Char('/') + s(name);
    // The shown file name carries a prefix that the path lacks: "202403010900_1_board.png" against
    // "board.png". The size is the caller's number and isn't measured from a file.
    QJsonObject a{{QStringLiteral("id"), id},
                  {QStringLiteral("drive_file_id"), QStringLiteral("drive-") + id},
                  {QStringLiteral("file_url"), path},
                  {QStringLiteral("download_url"), path},
                  {QStringLiteral("preview_url"), path},
                  {QStringLiteral("thumbnail_url"), path},
                  {QStringLiteral("kind"), s(kind)},
                  {QStringLiteral("file_name"), QStringLiteral("202403010900_1_") + s(name)},
                  {QStringLiteral("file_size"), size},
                  {QStringLiteral("mime_type"), s(mime)},
                  {QStringLiteral("position"), 0}};
    // The kinds are compared as text; comparing the two pointers with == would not compare their
    // characters. A kind other than "voice" or "image" gets no extra fields.
    if (QLatin1String(kind) == QLatin1String("voice")) {
        a.insert(QStringLiteral("is_voice"), true);
        a.insert(QStringLiteral("duration_ms"), 4200);
        a.insert(QStringLiteral("waveform"), QJsonArray{2, 8, 5, 9, 3, 7, 4});
    }
    if (QLatin1String(kind) == QLatin1String("image")) {
        a.insert(QStringLiteral("width"), 640);
        a.insert(QStringLiteral("height"), 480);
    }
    return a;
}

// Message bodies for generateMessages, in right-to-left and left-to-right scripts. The index is
// taken modulo the array's size, so lines can be added or removed here without touching the loop.
const char *const kLines[] = {
    "سلام، صبح بخیر",
    "گزارش هفته را فرستادم",
    "جلسه ساعت ۱۰ برگزار می‌شود",
    "Thanks, I'll take a look.",
    "مرسی، بررسی می‌کنم",
    "فایل طراحی را به‌روز کردم",
    "شمارهٔ نسخهٔ جدید چیست؟",
    "Done ✅",
};

} // namespace

// value() returns an empty record for an unknown room and inserts nothing, so asking about a room
// can't create it.
QString ChatStore::workspaceOf(const QString &roomId) const
{
    return rooms.value(roomId).value(QStringLiteral("business_id")).toString();
}

// Works on its own copy and returns it completed, so the caller gets exactly the stored form, with
// its id and seq. The room must already exist: operator[] would otherwise create a record holding
// nothing but "last_seq".
QJsonObject ChatStore::append(const QString &roomId, QJsonObject message)
{
    QList<QJsonObject> &list = messages[roomId];
    // Counts on from the last message and not from the list's size, so taking out an earlier
    // message doesn't lead to a repeated number: after 1, 2, 4 comes 5. This relies on the list
    // staying in ascending order.
    const qint64 seq =
        list.isEmpty() ? 1 : qint64(list.last().value(QStringLiteral("seq")).toDouble()) + 1;
    // These two overwrite whatever the caller passed, while id, status and created_at below are
    // filled in only when absent.
    message.insert(QStringLiteral("seq"), seq);
    message.insert(QStringLiteral("room_id"), roomId);
    // The last four characters of the room id and the seq: message 5 of the direct room becomes
    // "0001-m5".
    if (!message.contains(QStringLiteral("id")))
        message.insert(QStringLiteral("id"),
                       QStringLiteral("%1-m%2").arg(roomId.right(4)).arg(seq));
    if (!message.contains(QStringLiteral("status")))
        message.insert(QStringLiteral("status"), QStringLiteral("sent"));
    // A fixed start plus 90 seconds per seq keeps times ascending and the same on every run: seq
    // 40 is 3600 seconds on, at 09:00 UTC.
    if (!message.contains(QStringLiteral("created_at")))
        message.insert(QStringLiteral("created_at"),
                       QDateTime(QDate(2024, 3, 2), QTime(8, 0), Qt::UTC)
                           .addSecs(seq * 90)
                           .toString(Qt::ISODateWithMs));
    list.append(message);
    // Must follow each append, so that the room's record and its newest message agree on the
    // number.
    rooms[roomId].insert(QStringLiteral("last_seq"), seq);
    return message;
}

// Uses no randomness, so the same calls on the same store give the same messages. A count of zero
// or less adds nothing.
void ChatStore::generateMessages(const QString &roomId, int count)
{
    const QList<QJsonObject> people = members.value(roomId);
    for (int i = 0; i < count; ++i) {
        // Read again on each round because append has just lengthened the list.
        const qsizetype existing = messages.value(roomId).size();
        QJsonObject message{
            {QStringLiteral("message_type"), QStringLiteral("text")},
            {QStringLiteral("body"), s(kLines[(existing + i) % int(std::size(kLines))])},
            {QStringLiteral("metadata"), QJsonObject()},
            {QStringLiteral("attachments"), QJsonArray()},
            {QStringLiteral("reactions"), QJsonArray()}};
        // Members take turns in list order: with four of them, round 5 falls to index 1. In a room
        // without members the message simply has no sender.
        if (!people.isEmpty())
            message.insert(QStringLiteral("sender"),
                           people.at(i % people.size()).value(QStringLiteral("user")));
        // Rounds 9, 19, 29 and so on reply to the message just before them: in an empty room the
        // tenth message answers seq 9. The preview is a copy of that body, so a later edit of the
        // original doesn't reach it.
        if (existing > 0 && i % 10 == 9) {
            const QJsonObject previous = messages.value(roomId).at(existing - 1);
            message.insert(QStringLiteral("reply_to_id"), previous.value(QStringLiteral("id")));
            message.insert(QStringLiteral("reply_preview"), previous.value(QStringLiteral("body")));
        }
        append(roomId, message);
    }
}

// Fills in a copy of the room's record, so one user's membership never leaks into the shared
// store. A user who isn't a member gets a record without "membership".
QJsonObject ChatStore::roomFor(const QString &roomId, const QString &userId) const
{
    QJsonObject record = rooms.value(roomId);
    const QList<QJsonObject> roomMembers = members.value(roomId);
    record.insert(QStringLiteral("member_count"), int(roomMembers.size()));
    const QList<QJsonObject> list = messages.value(roomId);
    qint64 lastRead = 0;
    for (const QJsonObject &entry : roomMembers) {
        const QJsonObject user = entry.value(QStringLiteral("user")).toObject();
        if (user.value(QStringLiteral("id")).toString() == userId) {
            lastRead = qint64(entry.value(QStringLiteral("last_read_seq")).toDouble());
            QJsonObject membership{
                {QStringLiteral("role"), entry.value(QStringLiteral("role"))},
                {QStringLiteral("status"), entry.value(QStringLiteral("status"))},
                {QStringLiteral("last_read_seq"), lastRead},
                {QStringLiteral("notifications_enabled"), true},
                {QStringLiteral("is_pinned"), entry.value(QStringLiteral("is_pinned"))},
                {QStringLiteral("can_post"), entry.value(QStringLiteral("can_post"))}};
            // A plain difference of numbers, so the user's own messages count too: last seq 120
            // and read mark 100 give 20. A mark past the end, or an empty room, gives 0 and not a
            // negative count.
            const qint64 lastSeq =
                list.isEmpty() ? 0 : qint64(list.last().value(QStringLiteral("seq")).toDouble());
            membership.insert(QStringLiteral("unread_count"), qMax<qint64>(0, lastSeq - lastRead));
            record.insert(QStringLiteral("membership"), membership);
        } else if (record.value(QStringLiteral("type")) == QLatin1String("direct") ||
                   record.value(QStringLiteral("type")) == QLatin1String("convo")) {
            // Any entry that isn't the caller's is taken as the peer. This suits rooms of two;
            // with more members the last one in the list would win.
            record.insert(QStringLiteral("peer"), user);
            record.insert(QStringLiteral("peer_last_read_seq"),
                          entry.value(QStringLiteral("last_read_seq")));
        }
    }
    // An empty room leaves these keys out altogether. The preview is the raw body, so a file
    // message with an empty body gives an empty preview.
    if (!list.isEmpty()) {
        const QJsonObject last = list.last();
        record.insert(QStringLiteral("last_message_at"), last.value(QStringLiteral("created_at")));
        record.insert(QStringLiteral("last_message_preview"), last.value(QStringLiteral("body")));
        record.insert(QStringLiteral("last_message_sender"), last.value(QStringLiteral("sender")));
        record.insert(QStringLiteral("last_message_status"), last.value(QStringLiteral("status")));
    }
    return record;
}

// Order matters here: rooms with members first, then the generated text, then the files and the
// records that refer to both.
ChatStore ChatStore::demo()
{
    ChatStore store;
    const QJsonObject sara = demoUser();
    const QJsonObject reza = person(WorkspaceStore::kRezaId, "رضا کریمی", "reza", true);
    const QJsonObject maryam = person(WorkspaceStore::kMaryamId, "مریم نوری", "maryam");
    const QJsonObject omid = person(WorkspaceStore::kOmidId, "امید رحیمی", "omid");

    // The first person given becomes the owner and the others members, and the order of the calls
    // becomes the room order in the workspace. Listing somebody else first would change who owns
    // the room.
    const auto add = [&](QJsonObject record, QList<QJsonObject> people) {
        const QString id = record.value(QStringLiteral("id")).toString();
        store.rooms.insert(id, record);
        store.roomOrder[kOwn].append(id);
        QList<QJsonObject> entries;
        for (qsizetype i = 0; i < people.size(); ++i)
            entries.append(member(id, people.at(i), i == 0 ? "owner" : "member"));
        store.members.insert(id, entries);
    };
    QJsonObject direct = room(kDirectRoomId, "direct", "");
    direct.insert(QStringLiteral("dm_peer_id"), reza.value(QStringLiteral("id")));
    direct.insert(QStringLiteral("dm_key"), kUser + QLatin1Char(':') + s(WorkspaceStore::kRezaId));
    add(direct, {sara, reza});
    add(room(kConvoRoomId, "convo", "بودجهٔ فصل بعد"), {sara, maryam});
    add(room(kGroupRoomId, "group", "تیم طراحی"), {sara, reza, maryam, omid});
    // The policy is only recorded. append doesn't check it, so the generated messages below come
    // from the ordinary members as well.
    add(room(kChannelRoomId, "channel", "اطلاعیه‌ها", "admins"),
        {sara, reza, maryam, omid});
    QJsonObject projectRoom = room(kProjectRoomId, "group", "وب‌سایت");
    projectRoom.insert(QStringLiteral("project_id"), s(WorkspaceStore::kWebsiteProjectId));
    add(projectRoom, {sara, reza, omid});
    add(room(kSelfRoomId, "self", ""), {sara});

    // A few hundred messages, replies among them, and files of each kind in the group.
    store.generateMessages(s(kDirectRoomId), 120);
    store.generateMessages(s(kConvoRoomId), 40);
    store.generateMessages(s(kGroupRoomId), 150);
    store.generateMessages(s(kChannelRoomId), 25);
    store.generateMessages(s(kProjectRoomId), 30);
    // Three messages by the only member; the first reply would need a tenth.
    store.generateMessages(s(kSelfRoomId), 3);
    const QString group = s(kGroupRoomId);
    // Message type and attachment kind are separate values: the picture is a "photo" message
    // holding an "image" attachment.
    const std::tuple<const char *, const char *, const char *, const char *, qint64> files[] = {
        {"photo", "image", "board.png", "image/png", 48213},
        {"file", "file", "report.pdf", "application/pdf", 230411},
        {"voice", "voice", "voice.ogg", "audio/ogg", 18002},
    };
    int n = 0;
    for (const auto &[type, kind, name, mime, size] : files) {
        // Ids run from "att-1" to "att-3". The files follow the 150 generated messages, so they
        // get seq 151 to 153 and the voice message is the group's last.
        const QString id = QStringLiteral("att-%1").arg(++n);
        store.append(group, {{QStringLiteral("message_type"), s(type)},
                             {QStringLiteral("body"), QString()},
                             {QStringLiteral("sender"), reza},
                             {QStringLiteral("metadata"), QJsonObject()},
                             {QStringLiteral("reactions"),
                              QJsonArray{QJsonObject{{QStringLiteral("emoji"), s("👍")},
                                                     {QStringLiteral("count"), 2},
                                                     {QStringLiteral("reacted_by_me"), true}}}},
                             {QStringLiteral("attachments"),
                              QJsonArray{attachment(id, kind, name, mime, size)}}});
    }
    // Index 4 is the message with seq 5, so the group must hold at least five by now. The pin
    // keeps a copy, which later changes to the message don't reach.
    const QJsonObject pinned = store.messages.value(group).at(4);
    store.pins[group].append(
        {{QStringLiteral("id"), QStringLiteral("pin-1")},
         {QStringLiteral("room_id"), group},
         {QStringLiteral("message"), pinned},
         {QStringLiteral("pinned_by"), kUser},
         {QStringLiteral("pinned_at"), QStringLiteral("2024-03-03T10:00:00Z")}});
    store.drafts.insert(s(kConvoRoomId),
                        {{QStringLiteral("room_id"), s(kConvoRoomId)},
                         {QStringLiteral("body"), s("پیش‌نویس پاسخ")},
                         {QStringLiteral("updated_at"), QStringLiteral("2024-03-03T11:00:00Z")}});
    // Folders are kept by workspace, unlike the pins, drafts, join requests and invite links
    // around them, which are kept by room.
    store.folders[kOwn].append(
        {{QStringLiteral("id"), QStringLiteral("folder-work")},
         {QStringLiteral("name"), s("کار")},
         {QStringLiteral("position"), 0},
         {QStringLiteral("room_ids"), QJsonArray{s(kGroupRoomId), s(kProjectRoomId)}}});
    // The person asking is not in the channel's member list, which is what makes the pending
    // request consistent.
    store.joinRequests[s(kChannelRoomId)].append(
        {{QStringLiteral("id"), QStringLiteral("join-1")},
         {QStringLiteral("room_id"), s(kChannelRoomId)},
         {QStringLiteral("user"), person(WorkspaceStore::kRezvanId, "رضوان", "rezvan")},
         {QStringLiteral("status"), QStringLiteral("pending")},
         {QStringLiteral("created_at"), QStringLiteral("2024-03-04T09:00:00Z")}});
    store.inviteLinks[s(kGroupRoomId)].append(
        {{QStringLiteral("id"), QStringLiteral("link-1")},
         {QStringLiteral("room_id"), s(kGroupRoomId)},
         {QStringLiteral("token"), QStringLiteral("gr0up")},
         {QStringLiteral("usage_count"), 1},
         {QStringLiteral("created_at"), QStringLiteral("2024-03-04T09:00:00Z")}});
    // The uploads map is left empty; the seeded files exist only as attachments within their
    // messages.
    return store;
}

} // namespace vesk::dev

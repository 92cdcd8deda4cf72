// Chat area of the stand-in backend: rooms, folders, messages, read positions, uploads, pins,
// drafts, members, join requests and invite links of the demo user's workspace, all served
// from one ChatStore. Every caller with a bearer token is the demo user.

#include "devserver/chat_routes.h"

#include "devserver/chat_socket_hub.h"
#include "devserver/chat_store.h"
#include "devserver/dev_server.h"
#include "devserver/workspace_store.h"

#include <QDateTime>
#include <QJsonArray>
#include <QMimeDatabase>
#include <QUuid>

namespace vesk::dev {

namespace {

using Store = std::shared_ptr<ChatStore>;
using Handler = std::function<DevResponse(ChatStore &, const DevRequest &, const QString &room)>;

// Compared below with the "id" values of member records to find the demo user's own entry.
const QString kUser = QString::fromLatin1(WorkspaceStore::kDemoUserId);
// Patterns are built by appending to this, so the trailing slash matters. The <workspace> part
// comes back as the request parameter of that name, which the check in addChatRoutes reads.
const QString kZ = QStringLiteral("businesses/<workspace>/zozizoro/");

// A random UUID as 36 characters with hyphens and no braces, so it can stand in a URL path as it
// is.
QString newId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// UTC time in ISO form with three digits of milliseconds and a closing Z.
QString now()
{
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
}

// The caller passes the bare noun: "Room" becomes "Room not found." under "detail", with status
// 404.
DevResponse notFound(const QString &what)
{
    return DevResponse::json({{QStringLiteral("detail"), what + QStringLiteral(" not found.")}},
                             404);
}

// An empty list still answers 200 with the key present and an empty array, so a client can tell
// "nothing there" from an error.
DevResponse listOf(const char *key, const QList<QJsonObject> &entries)
{
    QJsonArray array;
    for (const QJsonObject &entry : entries)
        array.append(entry);
    return DevResponse::json({{QLatin1String(key), array}});
}

// Puts the record under one named key. Routes that create something pass 201 in place of the
// default 200.
DevResponse wrapped(const char *key, const QJsonObject &record, int status = 200)
{
    return DevResponse::json({{QLatin1String(key), record}}, status);
}

// The entry of the list whose "id" is the given one, or null.
QJsonObject *byId(QList<QJsonObject> &list, const QString &id)
{
    // The result points into the list itself, so inserting through it changes the stored record.
    // It is good only until the list is next appended to or pruned; callers that need the record
    // later copy it first.
    for (QJsonObject &entry : list)
        if (entry.value(QStringLiteral("id")).toString() == id)
            return &entry;
    // Callers must test for null, and they turn it into a 404.
    return nullptr;
}

// The user record the store holds for the person in any room, or one with only the id.
QJsonObject knownUser(const ChatStore &store, const QString &userId)
{
    // Searches the members of all rooms and stops at the first match, so the caller gets whichever
    // copy of the person is met first.
    for (const QList<QJsonObject> &entries : store.members)
        for (const QJsonObject &entry : entries) {
            const QJsonObject user = entry.value(QStringLiteral("user")).toObject();
            if (user.value(QStringLiteral("id")).toString() == userId)
                return user;
        }
    // Callers can store the result without a check, since an unknown person still gets a record
    // carrying the id.
    return {{QStringLiteral("id"), userId}};
}

// Looks in this one room, unlike knownUser. When the demo user has no entry there, for instance
// after leaving, the sender is reduced to the id.
QJsonObject demoSender(const ChatStore &store, const QString &roomId)
{
    for (const QJsonObject &entry : store.members.value(roomId)) {
        const QJsonObject user = entry.value(QStringLiteral("user")).toObject();
        if (user.value(QStringLiteral("id")).toString() == kUser)
            return user;
    }
    return {{QStringLiteral("id"), kUser}};
}

} // namespace

void addChatRoutes(DevServer &server, std::shared_ptr<ChatStore> store, ChatSocketHub &sockets)
{
    // The handlers keep this bare pointer, so the hub must outlive the routes registered on the
    // server.
    ChatSocketHub *hub = &sockets;
    // Room routes answer only for a room of the workspace named in the path.
    const auto add = [&server, store](const char *method, const QString &pattern, Handler handler) {
        // The route keeps its own copies of the store pointer and the handler, because it runs
        // long after addChatRoutes has returned. The server is used by reference only while
        // registering.
        server.route(QLatin1String(method), pattern, [store, handler](const DevRequest &request) {
            if (request.bearerToken().isEmpty())
                return DevResponse::json(
                    {{QStringLiteral("detail"),
                      QStringLiteral("Authentication credentials were not provided.")}},
                    401);
            // The token test above comes first, so a caller without one gets 401 whether or not
            // the room exists.
            const QString workspace = request.params.value(QStringLiteral("workspace"));
            const QString room = request.params.value(QStringLiteral("room"));
            // Patterns without <room> leave the parameter empty and skip this test. For the
            // others, a room of workspace A asked for under workspace B answers 404, so handlers
            // can take the room as belonging to the path's workspace.
            if (!room.isEmpty() && store->workspaceOf(room) != workspace)
                return notFound(QStringLiteral("Room"));
            return handler(*store, request, room);
        });
    };
    // The name must match the placeholder in the route pattern, such as "message" for <message>.
    const auto param = [](const DevRequest &request, const char *name) {
        return request.params.value(QLatin1String(name));
    };
    // Prefix of the routes for a single room. The placeholder has to be called <room>, since that
    // is the name the ownership check looks up.
    const QString r = kZ + QStringLiteral("rooms/<room>/");

    // ---- Rooms and folders ----
    add("GET", kZ + "rooms/", [param](ChatStore &s, const DevRequest &request, const QString &) {
        QList<QJsonObject> rooms;
        // The order of the answer is the order kept in roomOrder, where a newly created room is
        // put at the front.
        for (const QString &id : s.roomOrder.value(param(request, "workspace")))
            rooms.append(s.roomFor(id, kUser));
        return listOf("rooms", rooms);
    });
    // Stores the room, its place in the order and its members first, then tells the sockets, then
    // reads the room back through roomFor, so the answer is built from the finished state.
    add("POST", kZ + "rooms/",
        [param, hub](ChatStore &s, const DevRequest &request, const QString &) {
            const QJsonObject body = request.json();
            const QString id = newId();
            const QString workspace = param(request, "workspace");
            // "type" and "post_policy" are copied as sent: when the body lacks one, the value is
            // undefined and Qt leaves the key out. "title" and "description" go through toString,
            // so a missing one is stored as an empty string.
            QJsonObject room{
                {QStringLiteral("id"), id},
                {QStringLiteral("business_id"), workspace},
                {QStringLiteral("type"), body.value(QStringLiteral("type"))},
                {QStringLiteral("post_policy"), body.value(QStringLiteral("post_policy"))},
                {QStringLiteral("title"), body.value(QStringLiteral("title")).toString()},
                {QStringLiteral("description"),
                 body.value(QStringLiteral("description")).toString()},
                {QStringLiteral("created_by"), kUser},
                {QStringLiteral("last_seq"), 0},
                {QStringLiteral("created_at"), now()},
                {QStringLiteral("updated_at"), now()}};
            // The key is added only when the client sent it; an explicit null is kept as null.
            if (body.contains(QStringLiteral("project_id")))
                room.insert(QStringLiteral("project_id"), body.value(QStringLiteral("project_id")));
            s.rooms.insert(id, room);
            // Prepending puts the new room first in the room list.
            s.roomOrder[workspace].prepend(id);
            // This reference is used again for the peer further down. Nothing in between may add
            // another room to s.members, since that could move the lists; knownUser only reads.
            QList<QJsonObject> &members = s.members[id];
            // The creator becomes the owner, with a user record that holds just the id.
            members.append({{QStringLiteral("id"), QStringLiteral("mem-") + newId()},
                            {QStringLiteral("room_id"), id},
                            {QStringLiteral("user"), QJsonObject{{QStringLiteral("id"), kUser}}},
                            {QStringLiteral("role"), QStringLiteral("owner")},
                            {QStringLiteral("status"), QStringLiteral("active")},
                            {QStringLiteral("can_post"), true},
                            {QStringLiteral("last_read_seq"), 0}});
            // A room with one colleague names them and holds them as its second member, known
            // from another room when they are in one.
            const QString peer = body.value(QStringLiteral("peer_user_id")).toString();
            // Without a peer the room keeps the owner as its single member and gets no
            // "dm_peer_id".
            if (!peer.isEmpty()) {
                room.insert(QStringLiteral("dm_peer_id"), peer);
                // The store took a copy of the room earlier, so it must be inserted again for
                // "dm_peer_id" to reach it.
                s.rooms.insert(id, room);
                const QJsonObject user = knownUser(s, peer);
                members.append({{QStringLiteral("id"), QStringLiteral("mem-") + newId()},
                                {QStringLiteral("room_id"), id},
                                {QStringLiteral("user"), user},
                                {QStringLiteral("role"), QStringLiteral("member")},
                                {QStringLiteral("status"), QStringLiteral("active")},
                                {QStringLiteral("can_post"), true},
                                {QStringLiteral("last_read_seq"), 0}});
            }
            // No room frame is given, so this goes to the inbox sockets alone.
            hub->roomChanged(id, QStringLiteral("room.created"));
            return wrapped("room", s.roomFor(id, kUser), 201);
        });
    add("GET", kZ + "folders/", [param](ChatStore &s, const DevRequest &request, const QString &) {
        // Reading with value() gives an empty list for a workspace without folders and adds no
        // entry to the store.
        return listOf("folders", s.folders.value(param(request, "workspace")));
    });
    add("GET", r, [](ChatStore &s, const DevRequest &, const QString &room) {
        return wrapped("room", s.roomFor(room, kUser));
    });
    add("DELETE", r, [param, hub](ChatStore &s, const DevRequest &request, const QString &room) {
        // The choice is read from the body of the DELETE. A missing or non-boolean "for_all"
        // counts as false, which means the demo user leaves and the room stays.
        if (request.json().value(QStringLiteral("for_all")).toBool()) {
            s.rooms.remove(room);
            s.messages.remove(room);
            // The id must leave the order as well, or the room list would go on asking roomFor for
            // a room that is gone.
            s.roomOrder[param(request, "workspace")].removeAll(room);
        } else {
            // Takes out the demo user's entry and keeps the room, its messages and its other
            // members.
            s.members[room].removeIf([](const QJsonObject &entry) {
                return entry.value(QStringLiteral("user")).toObject().value(QStringLiteral("id")) ==
                       kUser;
            });
        }
        // Deleting and leaving send the same inbox event; the store has already changed when it
        // goes out.
        hub->roomChanged(room, QStringLiteral("room.deleted"));
        return DevResponse::json({{QStringLiteral("deleted"), true}});
    });

    // ---- Messages ----
    add("GET", r + "messages/", [](ChatStore &s, const DevRequest &request, const QString &room) {
        const QList<QJsonObject> &all = s.messages[room];
        bool ok = false;
        int limit = request.queryValue(QStringLiteral("limit")).toInt(&ok);
        // A limit that is missing, not a number, zero or negative becomes 50. For example, "abc"
        // fails the conversion and "-5" fails the range test.
        if (!ok || limit <= 0)
            limit = 50;
        const QString before = request.queryValue(QStringLiteral("before_seq"));
        const QString after = request.queryValue(QStringLiteral("after_seq"));
        QList<QJsonObject> page;
        // "after_seq" wins when both bounds are sent. It collects forwards from the oldest match:
        // with messages 1 to 120, after_seq=100 and a limit of 50 give 101 to 120.
        if (!after.isEmpty()) {
            for (const QJsonObject &m : all)
                if (m.value(QStringLiteral("seq")).toDouble() > after.toDouble() &&
                    page.size() < limit)
                    page.append(m);
        } else {
            // Walks back from the newest message and prepends, so the page holds the latest
            // matches yet reads oldest first. With messages 1 to 120, before_seq=71 and a limit of
            // 50, it passes over 120 to 71 and returns 21 to 70. Without "before_seq" it returns
            // 71 to 120.
            for (auto it = all.crbegin(); it != all.crend() && page.size() < limit; ++it)
                if (before.isEmpty() ||
                    it->value(QStringLiteral("seq")).toDouble() < before.toDouble())
                    page.prepend(*it);
        }
        return listOf("messages", page);
    });
    add("POST", r + "messages/",
        [hub](ChatStore &s, const DevRequest &request, const QString &room) {
            const QJsonObject body = request.json();
            QJsonArray attachments;
            for (const QJsonValue &driveId :
                 body.value(QStringLiteral("attachment_drive_file_ids")).toArray()) {
                // Attachments must have been uploaded beforehand, as the id is the one the upload
                // route returned. One unknown id rejects the whole message, before anything is
                // stored.
                const auto upload = s.uploads.constFind(driveId.toString());
                if (upload == s.uploads.constEnd())
                    return DevResponse::error(400, QStringLiteral("Unknown attachment."));
                // The full file record is copied into the message, so readers need no second
                // lookup.
                attachments.append(*upload);
            }
            // A message sent without a type is taken to be a file message.
            QString type = body.value(QStringLiteral("message_type")).toString();
            if (type.isEmpty())
                type = QStringLiteral("file");
            QJsonObject message{
                {QStringLiteral("id"), newId()},
                {QStringLiteral("sender"), demoSender(s, room)},
                {QStringLiteral("message_type"), type},
                {QStringLiteral("body"), body.value(QStringLiteral("body")).toString()},
                {QStringLiteral("metadata"), QJsonObject()},
                {QStringLiteral("created_at"), now()},
                {QStringLiteral("attachments"), attachments},
                {QStringLiteral("reactions"), QJsonArray()}};
            // Reply and forward ids are set only when sent, so an ordinary message carries neither
            // key.
            for (const char *key : {"reply_to_id", "forward_of_id"})
                if (body.contains(QLatin1String(key)))
                    message.insert(QLatin1String(key), body.value(QLatin1String(key)));
            // The record that append returns, not the local one, goes to both the sockets and the
            // caller, so the two see the same message.
            const QJsonObject sent = s.append(room, message);
            hub->messageAdded(room, sent);
            return wrapped("message", sent, 201);
        });
    add("DELETE", r + "messages/<message>/",
        [param, hub](ChatStore &s, const DevRequest &request, const QString &room) {
            // Points at the stored message, so the two inserts below change it in place.
            QJsonObject *message = byId(s.messages[room], param(request, "message"));
            if (!message)
                return notFound(QStringLiteral("Message"));
            // The message is marked and emptied but stays in the list, so it keeps its place among
            // the sequence numbers and later pages still contain it.
            message->insert(QStringLiteral("deleted_for_all_at"), now());
            message->insert(QStringLiteral("body"), QString());
            // Room sockets learn which message went; the inbox frame carries just the event type
            // and the room id.
            hub->roomChanged(room, QStringLiteral("message.deleted"),
                             {{QStringLiteral("type"), QStringLiteral("message.deleted")},
                              {QStringLiteral("message_id"), param(request, "message")},
                              {QStringLiteral("for_all"), true}});
            return DevResponse::json({{QStringLiteral("deleted"), true}});
        });
    add("POST", r + "read/", [](ChatStore &s, const DevRequest &request, const QString &room) {
        // JSON numbers arrive as doubles, so a fraction is cut off: 12.7 is stored as 12. A
        // missing "seq" reads as 0.
        const qint64 seq = qint64(request.json().value(QStringLiteral("seq")).toDouble());
        for (QJsonObject &entry : s.members[room])
            if (entry.value(QStringLiteral("user")).toObject().value(QStringLiteral("id")) == kUser)
                entry.insert(QStringLiteral("last_read_seq"), seq);
        return DevResponse::json({{QStringLiteral("last_read_seq"), seq}});
    });
    add("POST", kZ + "attachments/upload/",
        [](ChatStore &s, const DevRequest &request, const QString &) {
            // Takes the first part named "file" that has a file name and returns from inside the
            // loop, so one request stores one file.
            for (const MultipartPart &part : request.multipart()) {
                if (part.name != QLatin1String("file") || part.fileName.isEmpty())
                    continue;
                const QString id = newId();
                // Both the name and the content are weighed, so a file with no useful extension
                // can still be recognised from its bytes.
                const QString mime =
                    QMimeDatabase().mimeTypeForFileNameAndData(part.fileName, part.data).name();
                // The same path is used for the file, download, preview and thumbnail addresses.
                // The id in it keeps two uploads of the same name apart.
                const QString path = QStringLiteral("/media/chat/%1/%2").arg(id, part.fileName);
                // The part before the slash decides: "image/png" gives "image", while
                // "application/pdf" matches none of the three and gives "file".
                const QString kind =
                    mime.startsWith(QLatin1String("image/"))   ? QStringLiteral("image")
                    : mime.startsWith(QLatin1String("video/")) ? QStringLiteral("video")
                    : mime.startsWith(QLatin1String("audio/")) ? QStringLiteral("audio")
                                                               : QStringLiteral("file");
                // Stored under a time-stamped name, as the backend does.
                const QJsonObject file{
                    {QStringLiteral("id"), id},
                    {QStringLiteral("file_name"),
                     QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddhhmmss")) +
                         QStringLiteral("_1_") + part.fileName},
                    {QStringLiteral("file_url"), path},
                    {QStringLiteral("download_url"), path},
                    {QStringLiteral("preview_url"), path},
                    {QStringLiteral("thumbnail_url"), path},
                    {QStringLiteral("file_size"), part.data.size()},
                    {QStringLiteral("mime_type"), mime},
                    {QStringLiteral("kind"), kind}};
                // Stored under the id the client gets back, which it later sends in
                // "attachment_drive_file_ids".
                s.uploads.insert(id, file);
                return wrapped("file", file, 201);
            }
            // Reached when no part had both the right name and a file name.
            return DevResponse::error(400, QStringLiteral("No file was sent."));
        });

    // ---- Pins and drafts ----
    add("GET", r + "pins/", [](ChatStore &s, const DevRequest &, const QString &room) {
        return listOf("pins", s.pins.value(room));
    });
    add("GET", r + "draft/", [](ChatStore &s, const DevRequest &, const QString &room) {
        // A room with no saved draft answers with "draft" set to null and not with an empty
        // object.
        const auto draft = s.drafts.constFind(room);
        return DevResponse::json(
            {{QStringLiteral("draft"),
              draft == s.drafts.constEnd() ? QJsonValue(QJsonValue::Null) : QJsonValue(*draft)}});
    });
    add("PUT", r + "draft/", [](ChatStore &s, const DevRequest &request, const QString &room) {
        // There is one draft per room, and a save replaces it whole. Saving an empty text keeps a
        // draft with an empty body, so reading it back does not give null.
        const QJsonObject draft{
            {QStringLiteral("room_id"), room},
            {QStringLiteral("body"), request.json().value(QStringLiteral("body")).toString()},
            {QStringLiteral("updated_at"), now()}};
        s.drafts.insert(room, draft);
        return wrapped("draft", draft);
    });

    // ---- Members, join requests, invite links ----
    add("GET", r + "members/", [](ChatStore &s, const DevRequest &, const QString &room) {
        return listOf("members", s.members.value(room));
    });
    add("POST", r + "members/",
        [hub](ChatStore &s, const DevRequest &request, const QString &room) {
            const QJsonObject body = request.json();
            const QString userId = body.value(QStringLiteral("user_id")).toString();
            // The error is keyed by the field's name, not by "detail", so a client can show it
            // beside that field.
            if (userId.isEmpty())
                return DevResponse::json(
                    {{QStringLiteral("user_id"), QStringLiteral("This field is required.")}}, 400);
            // A person known from another room comes back with their name and picture, as the
            // server's own user record would.
            const QJsonObject entry{{QStringLiteral("id"), QStringLiteral("mem-") + newId()},
                                    {QStringLiteral("room_id"), room},
                                    {QStringLiteral("user"), knownUser(s, userId)},
                                    {QStringLiteral("role"), body.value(QStringLiteral("role"))},
                                    {QStringLiteral("status"), QStringLiteral("active")},
                                    {QStringLiteral("can_post"), true},
                                    {QStringLiteral("last_read_seq"), 0},
                                    {QStringLiteral("joined_at"), now()}};
            s.members[room].append(entry);
            // The inbox gets the general "room.updated", while sockets in the room get
            // "member.added" with the new entry.
            hub->roomChanged(room, QStringLiteral("room.updated"),
                             {{QStringLiteral("type"), QStringLiteral("member.added")},
                              {QStringLiteral("member"), entry}});
            return wrapped("member", entry, 201);
        });
    add("PATCH", r + "members/<member>/",
        [param, hub](ChatStore &s, const DevRequest &request, const QString &room) {
            QJsonObject *entry = byId(s.members[room], param(request, "member"));
            if (!entry)
                return notFound(QStringLiteral("Member"));
            const QJsonObject body = request.json();
            // These two keys can be changed here; anything else in the body is ignored, and a key
            // that was not sent keeps its value.
            for (const char *key : {"role", "can_post"})
                if (body.contains(QLatin1String(key)))
                    entry->insert(QLatin1String(key), body.value(QLatin1String(key)));
            // Copied after the changes, so the frame and the answer carry the new values and do
            // not depend on the pointer into the list.
            const QJsonObject updated = *entry;
            hub->roomChanged(room, QStringLiteral("room.updated"),
                             {{QStringLiteral("type"), QStringLiteral("member.updated")},
                              {QStringLiteral("member"), updated}});
            return wrapped("member", updated);
        });
    add("DELETE", r + "members/<member>/",
        [param, hub](ChatStore &s, const DevRequest &request, const QString &room) {
            const QString id = param(request, "member");
            // Checked before removing, so an unknown member gives 404 and no frame is sent.
            if (!byId(s.members[room], id))
                return notFound(QStringLiteral("Member"));
            s.members[room].removeIf([&id](const QJsonObject &entry) {
                return entry.value(QStringLiteral("id")).toString() == id;
            });
            // The entry is gone by now, so the frame names it by id.
            hub->roomChanged(room, QStringLiteral("room.updated"),
                             {{QStringLiteral("type"), QStringLiteral("member.removed")},
                              {QStringLiteral("member_id"), id}});
            return DevResponse::json({{QStringLiteral("removed"), true}});
        });
    add("GET", r + "join-requests/", [](ChatStore &s, const DevRequest &, const QString &room) {
        return listOf("requests", s.joinRequests.value(room));
    });
    add("POST", r + "join-requests/<request>/review/",
        [param](ChatStore &s, const DevRequest &request, const QString &room) {
            QJsonObject *entry = byId(s.joinRequests[room], param(request, "request"));
            if (!entry)
                return notFound(QStringLiteral("Request"));
            // Only the exact text "approve" approves; another value or a missing "action" rejects
            // the request.
            const bool approve =
                request.json().value(QStringLiteral("action")) == QLatin1String("approve");
            // The request stays in the list with its new status, so it still shows up when the
            // requests are fetched.
            entry->insert(QStringLiteral("status"),
                          approve ? QStringLiteral("approved") : QStringLiteral("rejected"));
            entry->insert(QStringLiteral("reviewed_at"), now());
            // Taken after both inserts, so the answer includes the status and the review time.
            const QJsonObject reviewed = *entry;
            // An approved request makes its person a member, as the backend does.
            if (approve) {
                // The person's record comes from the request itself, so no search through other
                // rooms is needed.
                const QJsonObject user = reviewed.value(QStringLiteral("user")).toObject();
                s.members[room].append({{QStringLiteral("id"), QStringLiteral("mem-") + newId()},
                                        {QStringLiteral("room_id"), room},
                                        {QStringLiteral("user"), user},
                                        {QStringLiteral("role"), QStringLiteral("member")},
                                        {QStringLiteral("status"), QStringLiteral("active")},
                                        {QStringLiteral("can_post"), true},
                                        {QStringLiteral("last_read_seq"), 0},
                                        {QStringLiteral("joined_at"), now()}});
            }
            return wrapped("request", reviewed);
        });
    add("GET", r + "invite-links/", [](ChatStore &s, const DevRequest &, const QString &room) {
        return listOf("links", s.inviteLinks.value(room));
    });
    add("POST", r + "invite-links/", [](ChatStore &s, const DevRequest &, const QString &room) {
        // The token is the first 8 characters of a new UUID, which is its first group of hex
        // digits, before the first hyphen.
        const QJsonObject link{{QStringLiteral("id"), newId()},
                               {QStringLiteral("room_id"), room},
                               {QStringLiteral("token"), newId().left(8)},
                               {QStringLiteral("usage_count"), 0},
                               {QStringLiteral("created_at"), now()}};
        s.inviteLinks[room].append(link);
        return wrapped("link", link, 201);
    });
    add("POST", r + "invite-links/<link>/revoke/",
        [param](ChatStore &s, const DevRequest &request, const QString &room) {
            QJsonObject *link = byId(s.inviteLinks[room], param(request, "link"));
            if (!link)
                return notFound(QStringLiteral("Link"));
            // The link is kept and marked with the time, so the list of links still shows it as
            // revoked.
            link->insert(QStringLiteral("revoked_at"), now());
            return DevResponse::json({{QStringLiteral("revoked"), true}});
        });
}

} // namespace vesk::dev

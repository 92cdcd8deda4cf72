// Letters area of the stand-in backend: the folders with paging and search, counters, a letter
// with its thread (opening it marks it read), new letters, replies and forwards (JSON or
// multipart with files), recipient actions, labels, the people mail can address and the
// writing assistant.

#include "devserver/letter_routes.h"

#include "devserver/dev_server.h"
#include "devserver/letter_socket_hub.h"
#include "devserver/letter_store.h"
#include "devserver/workspace_store.h"

#include <QDateTime>
#include <QJsonArray>

namespace vesk::dev {

namespace {

using Store = std::shared_ptr<LetterStore>;
using Handler = std::function<DevResponse(LetterStore &, const DevRequest &, const QString &)>;

// Every handler acts for this one user. The bearer token only has to be present and does not
// choose who the caller is.
const QString kUser = QString::fromLatin1(WorkspaceStore::kDemoUserId);
// 100 * 1024 * 1024 bytes, applied to each file on its own and not to the sum of a form. A file of
// exactly this size still passes, because the check is "greater than".
constexpr qint64 kMaxFileBytes = 104857600;

// A missing key and a value that is not a string both give an empty string, so callers test for
// emptiness and never for presence.
QString text(const QJsonObject &object, const char *key)
{
    return object.value(QLatin1String(key)).toString();
}

QString now()
{
    // UTC and ISO form matter here: the store sorts letters by comparing these strings as text.
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
}

// The backend's answer for a workspace without an active mail plan (zero-width non-joiners
// written out, so that the source stays plain).
QString planInactiveMessage()
{
    const QChar joiner(0x200C);
    return QStringLiteral("سیستم نامه") + joiner + QStringLiteral("نگاری برای این کسب") + joiner +
           QStringLiteral("وکار فعال نیست");
}

// Also the answer for a letter that exists but that the user neither sent nor received, so the two
// cases look the same to the client.
DevResponse notFound()
{
    return DevResponse::json({{QStringLiteral("detail"), QStringLiteral("Letter not found.")}},
                             404);
}

// The fields of a send as the client sent them: a JSON body, or the text fields of a
// multipart form (a repeated name gives a list) with its files.
struct SendFields
{
    // Holds the same value types whichever way the client sent them, so newLetter reads both forms
    // with one set of lookups.
    QJsonObject json;
    // Attachment records in the shape a letter stores, ready to be passed to newLetter.
    QJsonArray files;
    // Set by any one oversized file. Parsing goes on regardless, so each route that calls
    // sendFields has to check this before it uses the rest.
    bool tooLarge = false;
};

// Brings both body formats to one shape. In a form the part decides its own type: a file name
// makes it a file, a name ending in "_ids" a list, "needs_paraf" a boolean, and anything else a
// string.
SendFields sendFields(const DevRequest &request)
{
    SendFields fields;
    const QList<MultipartPart> parts = request.multipart();
    // No parts means the body is read as JSON, in which case no files can come with it.
    if (parts.isEmpty()) {
        fields.json = request.json();
        return fields;
    }
    for (const MultipartPart &part : parts) {
        if (!part.fileName.isEmpty()) {
            if (part.data.size() > kMaxFileBytes)
                fields.tooLarge = true;
            // Only the description of the file is kept, not its bytes. Ids count from 1 within
            // this send, since the size is read before the append: the first file finds 0 and gets
            // 1.
            fields.files.append(QJsonObject{
                {QStringLiteral("id"), fields.files.size() + 1},
                {QStringLiteral("name"), part.fileName},
                {QStringLiteral("content_type"), QString::fromLatin1(part.contentType)},
                {QStringLiteral("url"), QStringLiteral("/media/letters/") + part.fileName},
                {QStringLiteral("size"), part.data.size()}});
            continue;
        }
        const QString value = QString::fromUtf8(part.data);
        // A list is made even for a single value, because the readers call toArray(), which gives
        // an empty array for a plain string. "recipient_ids" sent as 7 and then 9 becomes
        // ["7","9"]. The array is a copy, so it has to be inserted again after each append.
        if (part.name.endsWith(QLatin1String("_ids"))) {
            QJsonArray list = fields.json.value(part.name).toArray();
            list.append(value);
            fields.json.insert(part.name, list);
        } else if (part.name == QLatin1String("needs_paraf")) {
            // The form carries text, and toBool() on a JSON string is false, so the conversion
            // happens here. Only the exact word "true" counts.
            fields.json.insert(part.name, value == QLatin1String("true"));
        } else {
            // A repeated plain name keeps its last value.
            fields.json.insert(part.name, value);
        }
    }
    return fields;
}

// Builds a complete letter but does not store it: the caller may still change fields and must
// append it to store.letters itself. Keys absent from the fields become empty strings, false or
// empty lists, so required fields have to be checked before this call.
QJsonObject newLetter(LetterStore &store, const QString &workspace, const QJsonObject &fields,
                      const QJsonArray &files)
{
    // Taken once and used again below, as the recipient entries build their ids from it.
    const QString id = store.newId();
    QJsonArray recipients;
    for (const QJsonValue &userId : fields.value(QLatin1String("recipient_ids")).toArray())
        recipients.append(QJsonObject{
            {QStringLiteral("id"), QStringLiteral("e") + id + QLatin1Char('-') + userId.toString()},
            {QStringLiteral("user_id"), userId.toString()},
            {QStringLiteral("role"), QStringLiteral("to")},
            {QStringLiteral("is_read"), false},
            {QStringLiteral("is_archived"), false},
            {QStringLiteral("needs_paraf"), fields.value(QLatin1String("needs_paraf")).toBool()},
            {QStringLiteral("paraf_note"), QString()},
            {QStringLiteral("parafed_at"), QJsonValue::Null},
            {QStringLiteral("label"), QString()}});
    // "_workspace" is what ties the letter to its workspace in every lookup; the store's summaries
    // and records leave it out. The null parent makes this a top-level letter, which the folders
    // require. The sender's label sits on the letter, while recipients keep theirs in their
    // entries.
    return {{QStringLiteral("id"), id},
            {QStringLiteral("_workspace"), workspace},
            {QStringLiteral("subject"), text(fields, "subject")},
            {QStringLiteral("number"), text(fields, "number")},
            {QStringLiteral("body"), text(fields, "body")},
            {QStringLiteral("sender_id"), kUser},
            {QStringLiteral("sent_at"), now()},
            {QStringLiteral("parent_id"), QJsonValue::Null},
            {QStringLiteral("recipients"), recipients},
            {QStringLiteral("sender_label"), text(fields, "label")},
            {QStringLiteral("attachments"), files},
            {QStringLiteral("viewers"), QJsonArray()},
            {QStringLiteral("mentioned_user_ids"),
             fields.value(QLatin1String("mentioned_user_ids")).toArray()}};
}

// Whether mail knows the workspace; one the user has joined or made since the start gets an
// empty mail whose people are the workspace's active members.
bool knowsWorkspace(LetterStore &store, const WorkspaceStore &workspaces, const QString &id)
{
    // The key itself marks a known workspace, so the people are built on the first call only and
    // later calls use that list as it stands.
    if (store.people.contains(id))
        return true;
    // An empty role means the user does not belong to the workspace, and nothing is added to the
    // store.
    if (workspaces.roleOf(id, kUser).isEmpty())
        return false;
    QList<QJsonObject> people;
    for (const QJsonObject &member : workspaces.members.value(id)) {
        if (member.value(QLatin1String("status")).toString() != QLatin1String("active"))
            continue;
        // Name and avatar come from the nested user object, while id, role and online state belong
        // to the membership around it.
        const QJsonObject user = member.value(QLatin1String("user")).toObject();
        const QString name = text(user, "display_name");
        people.append({{QStringLiteral("id"), member.value(QLatin1String("user_id")).toString()},
                       {QStringLiteral("display_name"), name},
                       {QStringLiteral("initial"), name.left(1)},
                       {QStringLiteral("avatar"), text(user, "avatar")},
                       {QStringLiteral("role"), text(member, "role")},
                       {QStringLiteral("online"), member.value(QLatin1String("online")).toBool()}});
    }
    // Inserted even when the list is empty, since the check at the top looks for the key and not
    // for people.
    store.people.insert(id, people);
    return true;
}

// The sender needs no recipient entry; anyone else does. The single-letter routes test this after
// the lookup, because LetterStore::letter matches only id and workspace.
bool visible(const QJsonObject &letter)
{
    return text(letter, "sender_id") == kUser || !LetterStore::myEntryOf(letter).isEmpty();
}

} // namespace

void addLetterRoutes(DevServer &server, Store store,
                     std::shared_ptr<const WorkspaceStore> workspaces, LetterSocketHub &sockets)
{
    // The handlers capture by value and a QObject cannot be copied, so they hold this pointer. The
    // hub therefore has to outlive the routes.
    LetterSocketHub *hub = &sockets;
    // Wraps each handler in the checks shared by all routes, so a handler runs only for a known
    // workspace with an active plan. The server reference is used during registration alone, while
    // the inner lambda copies the shared pointers because it runs later, once per request.
    const auto add = [&server, store, workspaces](const char *method, const QString &tail,
                                                  Handler handler) {
        server.route(
            QLatin1String(method), QStringLiteral("businesses/<workspace>/letters/") + tail,
            [store, workspaces, handler](const DevRequest &request) {
                // The first failing check decides the answer: 401 for no token, 400 for a header
                // that differs from the path, 404 for an unknown workspace, 403 for an inactive
                // plan.
                if (request.bearerToken().isEmpty())
                    return DevResponse::json(
                        {{QStringLiteral("detail"),
                          QStringLiteral("Authentication credentials were not provided.")}},
                        401);
                const QString workspace = request.params.value(QStringLiteral("workspace"));
                if (QString::fromUtf8(request.header("X-Business-Id")) != workspace)
                    return DevResponse::error(
                        400, QStringLiteral("X-Business-Id must name the workspace."));
                // May fill in the people of a workspace seen for the first time, so it has to come
                // before the handler, which reads names from that list.
                if (!knowsWorkspace(*store, *workspaces, workspace))
                    return DevResponse::error(404, QStringLiteral("Workspace not found."));
                if (store->inactivePlans.contains(workspace))
                    return DevResponse::error(403, planInactiveMessage());
                return handler(*store, request, workspace);
            });
    };

    add("GET", QString(), [](LetterStore &s, const DevRequest &request, const QString &workspace) {
        const QString folder = request.queryValue(QStringLiteral("folder"));
        // A request without a folder has an empty name here and is refused as well; there is no
        // default folder.
        if (!QStringList{"inbox", "outbox", "paraf", "archived"}.contains(folder))
            return DevResponse::error(400, QStringLiteral("Unknown folder."));
        bool ok = false;
        // Text that is not a number, zero and negative values all fall back to the first page
        // instead of failing. The size below is treated the same way, with 25 as its default.
        int page = request.queryValue(QStringLiteral("page")).toInt(&ok);
        if (!ok || page < 1)
            page = 1;
        int size = request.queryValue(QStringLiteral("page_size")).toInt(&ok);
        if (!ok || size < 1)
            size = 25;
        // The label is filtered here and not in the store's folder query, because "my_label"
        // exists only in the summary, which picks the sender's or the recipient's label.
        QString label = request.queryValue(QStringLiteral("label"));
        QList<QJsonObject> letters =
            s.folder(workspace, folder, request.queryValue(QStringLiteral("q")).trimmed());
        QJsonArray items;
        qsizetype total = 0;
        // Runs through all matches even when the page is already full, as the total has to cover
        // the whole folder.
        for (const QJsonObject &letter : letters) {
            const QJsonObject item = s.summary(letter);
            if (!label.isEmpty() && text(item, "my_label") != label)
                continue;
            // Until it is raised below, total is the position of this letter among the matches.
            // Page 2 with size 25 takes positions 25 to 49. The cast comes before the
            // multiplication so that large page numbers are not multiplied as int.
            if (total >= qsizetype(page - 1) * size && total < qsizetype(page) * size)
                items.append(item);
            ++total;
        }
        // With 51 matches, page 2 of 25 has a next page since 50 < 51. With exactly 50 it has
        // none.
        return DevResponse::json(
            {{QStringLiteral("letters"), items},
             {QStringLiteral("pagination"),
              QJsonObject{{QStringLiteral("page"), page},
                          {QStringLiteral("total_count"), total},
                          {QStringLiteral("has_next"), qsizetype(page) * size < total}}}});
    });

    add("GET", QStringLiteral("counts/"),
        [](LetterStore &s, const DevRequest &, const QString &workspace) {
            return DevResponse::json({{QStringLiteral("counts"), s.counts(workspace)}});
        });

    add("GET", QStringLiteral("members/"),
        [](LetterStore &s, const DevRequest &request, const QString &workspace) {
            const QString q = request.queryValue(QStringLiteral("q")).trimmed();
            QJsonArray members;
            // An empty search lists everyone; otherwise any part of the display name may match, in
            // either case.
            for (const QJsonObject &person : s.people.value(workspace))
                if (q.isEmpty() || text(person, "display_name").contains(q, Qt::CaseInsensitive))
                    members.append(person);
            return DevResponse::json({{QStringLiteral("members"), members}});
        });

    add("POST", QStringLiteral("ai-assist/"),
        [](LetterStore &, const DevRequest &request, const QString &) {
            const QJsonObject body = request.json();
            const QString subject = text(body, "subject");
            // A fixed template that echoes the request and leaves the store alone. Both texts are
            // escaped because the result is HTML. They go into one arg() call, which replaces both
            // places in a single pass, so a "%2" typed in the subject stays as it is.
            return DevResponse::json(
                {{QStringLiteral("success"), true},
                 {QStringLiteral("html"),
                  QStringLiteral("<p>با سلام و احترام،</p><p>دربارهٔ «%1»: %2</p>")
                      .arg(subject.toHtmlEscaped(), text(body, "current_text").toHtmlEscaped())}});
        });

    add("POST", QStringLiteral("recipients/<recipient>/action/"),
        [hub](LetterStore &s, const DevRequest &request, const QString &workspace) {
            const QJsonObject body = request.json();
            const QString action = text(body, "action");
            // Checked before the store is searched, which also lets the last branch below stand
            // for "paraf" without naming it.
            if (!QStringList{"read", "unread", "archive", "unarchive", "paraf"}.contains(action))
                return DevResponse::error(400, QStringLiteral("Unknown action."));
            QString letterId;
            // The path names a recipient entry, not a user or a letter. Entries of other users are
            // not found, so they end in the 404 below.
            const bool found = s.changeMyEntry(
                request.params.value(QStringLiteral("recipient")), workspace,
                [&](QJsonObject &entry) {
                    if (action == QLatin1String("read") || action == QLatin1String("unread"))
                        entry.insert(QStringLiteral("is_read"), action == QLatin1String("read"));
                    else if (action == QLatin1String("archive") ||
                             action == QLatin1String("unarchive"))
                        entry.insert(QStringLiteral("is_archived"),
                                     action == QLatin1String("archive"));
                    else {
                        // The time is what completes the paraf: "needs_paraf" stays true, but the
                        // store counts the request as open only while this is null. A second paraf
                        // replaces both time and note.
                        entry.insert(QStringLiteral("parafed_at"), now());
                        entry.insert(QStringLiteral("paraf_note"), text(body, "note"));
                    }
                },
                &letterId);
            if (!found)
                return DevResponse::error(404, QStringLiteral("Recipient not found."));
            // Announced after the store has changed, so a client that reloads on the frame gets
            // the new state. The letter id was filled in by changeMyEntry.
            hub->changed(letterId);
            return DevResponse::json({{QStringLiteral("success"), true}});
        });

    add("POST", QString(),
        [hub](LetterStore &s, const DevRequest &request, const QString &workspace) {
            const SendFields fields = sendFields(request);
            if (fields.tooLarge)
                return DevResponse::error(413, QStringLiteral("File too large."));
            // A subject of spaces alone is refused, though an accepted one is stored untrimmed.
            if (text(fields.json, "subject").trimmed().isEmpty() ||
                fields.json.value(QLatin1String("recipient_ids")).toArray().isEmpty())
                return DevResponse::error(400,
                                          QStringLiteral("Subject and recipients are required."));
            const QJsonObject letter = newLetter(s, workspace, fields.json, fields.files);
            s.letters.append(letter);
            // No letter is named, so only the inboxes are told; a letter just created has no
            // thread that could be open.
            hub->changed();
            return DevResponse::json({{QStringLiteral("letter"),
                                       QJsonObject{{QStringLiteral("id"), text(letter, "id")}}}},
                                     201);
        });

    add("GET", QStringLiteral("<letter>/"),
        [hub](LetterStore &s, const DevRequest &request, const QString &workspace) {
            // Points into the store's list, so changes made through it are stored directly. It
            // must not be used after something is appended to the list.
            QJsonObject *letter =
                s.letter(request.params.value(QStringLiteral("letter")), workspace);
            if (!letter || !visible(*letter))
                return notFound();
            const QString id = text(*letter, "id");
            const QJsonObject mine = LetterStore::myEntryOf(*letter);
            // Applies only to a recipient whose entry is unread. A sender who is not also a
            // recipient leaves no trace, and opening a read letter again changes nothing.
            if (!mine.isEmpty() && !mine.value(QLatin1String("is_read")).toBool()) {
                s.changeMyEntry(text(mine, "id"), workspace, [](QJsonObject &entry) {
                    entry.insert(QStringLiteral("is_read"), true);
                });
                // Fetched again because changeMyEntry walks the list through non-const access,
                // which may detach a shared QList and leave the earlier pointer behind.
                letter = s.letter(id, workspace);
                // One viewer record is added per change from unread to read, so a letter set back
                // to unread and opened again gets a second one.
                QJsonArray viewers = letter->value(QLatin1String("viewers")).toArray();
                viewers.append(QJsonObject{{QStringLiteral("user_id"), kUser},
                                           {QStringLiteral("viewed_at"), now()}});
                letter->insert(QStringLiteral("viewers"), viewers);
                hub->changed();
            }
            // A reply carries its parent's id as a string, a top-level letter carries null.
            // Opening demo reply 202 therefore shows the thread of its parent: the parent, then
            // 201, then 202.
            const QString root = letter->value(QLatin1String("parent_id")).isString()
                                     ? text(*letter, "parent_id")
                                     : id;
            QJsonArray thread;
            if (const QJsonObject *rootLetter = s.letter(root, workspace))
                thread.append(s.record(*rootLetter));
            // Replies follow in the order they were stored. They are not tested with visible():
            // demo reply 201 names no recipients and still shows under its parent.
            for (const QJsonObject &reply : s.replies(root, workspace))
                thread.append(s.record(reply));
            // The record is built after the read mark was set, so the answer already shows the
            // letter as read.
            return DevResponse::json({{QStringLiteral("letter"), s.record(*letter)},
                                      {QStringLiteral("thread"), thread}});
        });

    add("POST", QStringLiteral("<letter>/reply/"),
        [hub](LetterStore &s, const DevRequest &request, const QString &workspace) {
            const QJsonObject *parent =
                s.letter(request.params.value(QStringLiteral("letter")), workspace);
            if (!parent || !visible(*parent))
                return notFound();
            const SendFields fields = sendFields(request);
            if (fields.tooLarge)
                return DevResponse::error(413, QStringLiteral("File too large."));
            // Copied before the append below, which may move the list's contents and leave the
            // parent pointer dangling.
            const QString parentId = text(*parent, "id");
            // Unlike a new letter, a reply is accepted without subject or recipients. The parent
            // id set next keeps it out of the folders, and the subject is emptied whatever the
            // client sent.
            QJsonObject reply = newLetter(s, workspace, fields.json, fields.files);
            reply.insert(QStringLiteral("parent_id"), parentId);
            reply.insert(QStringLiteral("subject"), QString());
            s.letters.append(reply);
            // Names the parent, so sockets open on that thread are told as well as the inboxes.
            hub->changed(parentId);
            return DevResponse::json(
                {{QStringLiteral("reply"), QJsonObject{{QStringLiteral("id"), text(reply, "id")}}}},
                201);
        });

    add("POST", QStringLiteral("<letter>/forward/"),
        [hub](LetterStore &s, const DevRequest &request, const QString &workspace) {
            const QJsonObject *original =
                s.letter(request.params.value(QStringLiteral("letter")), workspace);
            if (!original || !visible(*original))
                return notFound();
            const SendFields fields = sendFields(request);
            if (fields.tooLarge)
                return DevResponse::error(413, QStringLiteral("File too large."));
            // Only recipients are required, since the subject comes from the original.
            if (fields.json.value(QLatin1String("recipient_ids")).toArray().isEmpty())
                return DevResponse::error(400, QStringLiteral("Recipients are required."));
            // Starts from the client's fields so that recipients, label and paraf request carry
            // over. Subject and body are then overwritten, with the note placed in front of the
            // original body: "<p>See</p>" and "<p>Text</p>" give "<p>See</p><p>Text</p>".
            QJsonObject forwarded = fields.json;
            forwarded.insert(QStringLiteral("subject"), text(*original, "subject"));
            forwarded.insert(QStringLiteral("body"),
                             text(fields.json, "note") + text(*original, "body"));
            // The original's attachments come first, followed by the files added with this send.
            QJsonArray files = original->value(QLatin1String("attachments")).toArray();
            for (const QJsonValue &file : fields.files)
                files.append(file);
            // Becomes a top-level letter of its own, with no link back to the original's thread.
            // The original is last read above, before the append can move it.
            const QJsonObject letter = newLetter(s, workspace, forwarded, files);
            s.letters.append(letter);
            hub->changed();
            return DevResponse::json({{QStringLiteral("letter"),
                                       QJsonObject{{QStringLiteral("id"), text(letter, "id")}}}},
                                     201);
        });

    add("POST", QStringLiteral("<letter>/label/"),
        [hub](LetterStore &s, const DevRequest &request, const QString &workspace) {
            QJsonObject *letter =
                s.letter(request.params.value(QStringLiteral("letter")), workspace);
            if (!letter || !visible(*letter))
                return notFound();
            const QString label = text(request.json(), "label");
            const QString id = text(*letter, "id");
            // The sender's label wins even if the sender is also a recipient, the same choice the
            // store makes when it reads "my_label". An empty label clears the old one.
            if (text(*letter, "sender_id") == kUser) {
                letter->insert(QStringLiteral("sender_label"), label);
            } else {
                // The entry is sure to exist here: visible() let the letter through and the user
                // is not its sender.
                s.changeMyEntry(
                    text(LetterStore::myEntryOf(*letter), "id"), workspace,
                    [&label](QJsonObject &entry) { entry.insert(QStringLiteral("label"), label); });
            }
            hub->changed(id);
            return DevResponse::json({{QStringLiteral("success"), true}});
        });
}

} // namespace vesk::dev

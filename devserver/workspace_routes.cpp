// Workspace area of the stand-in backend: workspaces, members, invitations, the people
// directory, wallets, plans and projects with their members and files, all served from one
// WorkspaceStore. Every caller with a bearer token is the demo user.

#include "devserver/workspace_routes.h"

#include "devserver/dev_server.h"
#include "devserver/workspace_store.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QUuid>

#include <memory>

namespace vesk::dev {

namespace {

using Store = std::shared_ptr<WorkspaceStore>;
using Handler = std::function<DevResponse(WorkspaceStore &, const DevRequest &)>;

// The user every handler below acts as. The bearer token never changes it: a request with any
// token that is not empty reads and writes with this user's roles.
const QString kUser = QString::fromLatin1(WorkspaceStore::kDemoUserId);

// Makes ids for members, workspaces, charges, projects and files. The braces are left out because
// these ids travel as single path segments, as in "/pay/<id>/" or "businesses/<w>/", and are
// compared there as plain strings.
QString newId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// Builds the 404 answer from the kind of thing that was looked for: "Project" gives "Project not
// found.". Handlers also use it when a record exists but belongs elsewhere, so the caller cannot
// tell the two cases apart.
DevResponse notFound(const QString &what)
{
    return DevResponse::json({{QStringLiteral("detail"), what + QStringLiteral(" not found.")}},
                             404);
}

DevResponse forbidden()
{
    return DevResponse::json(
        {{QStringLiteral("detail"),
          QStringLiteral("You do not have permission to perform this action.")}},
        403);
}

// The answer to a delete that worked: status 204 with an empty body, so a client must not try to
// parse JSON from it.
DevResponse noContent()
{
    return {204, {}, "application/json"};
}

// Wraps records in an object under one key, which is the shape of the list answers here. An empty
// list still yields the key with an empty array, so a client can read it without checking for its
// presence.
DevResponse listOf(const char *key, const QList<QJsonObject> &entries)
{
    QJsonArray array;
    for (const QJsonObject &entry : entries)
        array.append(entry);
    return DevResponse::json({{QLatin1String(key), array}});
}

// A person who is not in the directory is answered with 400 and not 404, because the bad id came
// in the request body while the path itself was valid.
DevResponse unknownUser(const QString &id)
{
    return DevResponse::error(400,
                              QStringLiteral("Invalid pk \"%1\" - object does not exist.").arg(id));
}

// True for the owner and admins of the workspace. A user without a role there gets an empty role
// and so fails this test too, which is why routes guarded by it alone answer 403, not 404, for a
// workspace the user is not in.
bool manages(const WorkspaceStore &store, const QString &workspaceId)
{
    const QString role = store.roleOf(workspaceId, kUser);
    return role == QLatin1String("owner") || role == QLatin1String("admin");
}

// A mobile number as the backend keeps it apart from how it was written: Persian or Arabic
// digits read as digits, spaces and "-" dropped, and the country code ("+98", "0098", "98")
// written as the leading zero. Any other text is returned as it came.
QString nationalPhone(const QString &text)
{
    QString digits;
    // Builds the cleaned text one character at a time. It is used only to test for a phone number:
    // if the pattern below fails, the caller gets the untouched input back, so names and e-mails
    // keep their spaces and dashes.
    for (const QChar c : text.trimmed()) {
        if (c == QLatin1Char(' ') || c == QLatin1Char('-'))
            continue;
        // Both digit blocks run in order from zero, so the offset from the block's start is the
        // digit itself: U+06F4 minus U+06F0 is 4, which becomes '4'.
        if (c.unicode() >= 0x06F0 && c.unicode() <= 0x06F9)
            digits.append(QChar(u'0' + (c.unicode() - 0x06F0)));
        else if (c.unicode() >= 0x0660 && c.unicode() <= 0x0669)
            digits.append(QChar(u'0' + (c.unicode() - 0x0660)));
        else
            digits.append(c);
    }
    // The prefix is optional and what remains must be a 9 and nine more digits. "+98 912 000 0000"
    // cleans to "+989120000000", captures "9120000000" and returns "09120000000". A number such as
    // "9812345678" also works: taking "98" as the prefix leaves too few digits, so the match falls
    // back to no prefix and gives "09812345678".
    static const QRegularExpression phone(QStringLiteral(R"(^(\+98|0098|98|0)?(9\d{9})$)"));
    const QRegularExpressionMatch match = phone.match(digits);
    return match.hasMatch() ? QLatin1Char('0') + match.captured(2) : text;
}

// The people whose handle, identifier, phone, e-mail or name contains the text: a directory
// search is loose on purpose. A leading "@" asks for a handle; a mobile number finds its
// owner however either of them wrote it.
QList<QJsonObject> search(const WorkspaceStore &store, const QString &text)
{
    QList<QJsonObject> found;
    // The text is lowered once here and each field is lowered before the comparison below, so the
    // search ignores case.
    QString wanted = text.trimmed().toLower();
    if (wanted.startsWith(QLatin1Char('@')))
        wanted.remove(0, 1);
    // Blank text, or a lone "@", asks for nothing in particular and gets the whole directory.
    if (wanted.isEmpty())
        return store.people;
    // A complete number takes its national form here. A fragment such as "912" does not fit the
    // pattern and stays as typed, so it can still be found inside a person's normalized number.
    const QString wantedPhone = nationalPhone(wanted);
    for (const QJsonObject &person : store.people) {
        // The phone is tried first in its normalized form. The continue matters: without it a
        // person whose phone matches could be added a second time by the field loop below.
        if (nationalPhone(person.value(QStringLiteral("phone")).toString()).contains(wantedPhone)) {
            found.append(person);
            continue;
        }
        // These fields are compared as stored, the phone included, so a fragment that follows the
        // stored spelling also matches. The break after the first hit keeps each person in the
        // result once.
        for (const char *key :
             {"username_handle", "identifier", "phone", "email", "display_name", "full_name"}) {
            if (person.value(QLatin1String(key)).toString().toLower().contains(wanted)) {
                found.append(person);
                break;
            }
        }
    }
    return found;
}

// Puts together the plan answer from the subscription, the plan's limits and what the store holds
// now. Project and member counts are worked out on each call, so they follow changes made by the
// other routes; storage, token use and the period end are fixed values.
QJsonObject planInfo(const WorkspaceStore &store, const QString &workspaceId)
{
    // A workspace without a recorded subscription counts as being on "free".
    const QString code = store.subscriptions.value(workspaceId, QStringLiteral("free"));
    // If no plan has this code the object stays empty. Its fields then read as undefined, and a
    // QJsonObject drops undefined values, so the name, price and limits are missing from the
    // answer and only the code remains.
    QJsonObject plan;
    for (const QJsonObject &entry : store.plans)
        if (entry.value(QStringLiteral("code")).toString() == code)
            plan = entry;
    int members = 0;
    // The comparison adds 1 or 0, so only active members count against the limit. With one active
    // owner and two invited people the member_count is 1.
    for (const QJsonObject &entry : store.members.value(workspaceId))
        members += entry.value(QStringLiteral("status")).toString() == QLatin1String("active");
    return {
        {QStringLiteral("plan"),
         QJsonObject{
             {QStringLiteral("code"), code},
             {QStringLiteral("name"), plan.value(QStringLiteral("name"))},
             {QStringLiteral("monthly_price"), plan.value(QStringLiteral("monthly_price"))}}},
        {QStringLiteral("subscription"),
         QJsonObject{{QStringLiteral("status"), QStringLiteral("active")},
                     {QStringLiteral("current_period_end"), QStringLiteral("2030-01-01T00:00:00Z")},
                     {QStringLiteral("cancel_at_period_end"), false}}},
        {QStringLiteral("usage"),
         QJsonObject{
             {QStringLiteral("project_count"), store.projects.value(workspaceId).size()},
             {QStringLiteral("max_projects"), plan.value(QStringLiteral("max_projects"))},
             {QStringLiteral("member_count"), members},
             {QStringLiteral("max_users"), plan.value(QStringLiteral("max_users"))},
             {QStringLiteral("storage_mb"), 512},
             {QStringLiteral("max_storage_mb"), plan.value(QStringLiteral("max_file_storage_mb"))},
             {QStringLiteral("token_usage"), 1200},
             {QStringLiteral("token_limit"), plan.value(QStringLiteral("monthly_token_limit"))}}}};
}

// Copies the editable fields of a request onto a project and returns the result. It takes the
// project by value, so nothing in the store changes until the caller assigns or inserts what comes
// back. Creating and editing a project share it.
QJsonObject projectFields(QJsonObject project, const QJsonObject &body)
{
    // The list works as a filter: keys outside it, such as "id", "workspace_id" or "created_at",
    // are ignored, so a body cannot change them. A listed key that is absent leaves the old value,
    // which makes a partial edit possible.
    for (const char *key :
         {"name", "title", "description", "system_prompt", "icon", "color", "is_pinned", "status"})
        if (body.contains(QLatin1String(key)))
            project.insert(QLatin1String(key), body.value(QLatin1String(key)));
    // A body with only a title also sets the name, so the two stay the same. With both present
    // each keeps its own value. Creation insists on a name, so this step has an effect only on
    // edits.
    if (body.contains(QStringLiteral("title")) && !body.contains(QStringLiteral("name")))
        project.insert(QStringLiteral("name"), body.value(QStringLiteral("title")));
    return project;
}

// A knowledge file goes from "processing" to processed on the first read of the list and to
// embedded on the second; a file whose name contains "corrupt" fails at the first step.
void advanceFileProcessing(QJsonObject &file)
{
    const QString processing = file.value(QStringLiteral("processing_status")).toString();
    const QString embedding = file.value(QStringLiteral("embedding_status")).toString();
    // These states are final, so reading the list again leaves such a file as it is. Without this
    // check a failed file would go through the next step and turn ready.
    if (processing == QLatin1String("failed") || embedding == QLatin1String("failed") ||
        embedding == QLatin1String("ready"))
        return;
    if (processing != QLatin1String("ready")) {
        // The test is case-sensitive: "corrupt.pdf" fails, while "Corrupt.pdf" goes through.
        const bool corrupt =
            file.value(QStringLiteral("file_name")).toString().contains(QLatin1String("corrupt"));
        file.insert(QStringLiteral("processing_status"),
                    corrupt ? QStringLiteral("failed") : QStringLiteral("ready"));
        // Returning here keeps it to one step per call, so a client can see the state where
        // processing is "ready" and embedding is still "pending".
        return;
    }
    file.insert(QStringLiteral("embedding_status"), QStringLiteral("ready"));
    // The text length is made up from the file size by whole-number division: 1001 bytes give 500.
    // Until this step it keeps the 0 set at upload.
    file.insert(QStringLiteral("text_length"),
                file.value(QStringLiteral("file_size")).toInteger() / 2);
}

} // namespace

void addWorkspaceRoutes(DevServer &server, std::shared_ptr<WorkspaceStore> store)
{
    // Every route answers the demo user only, and only with a bearer token.
    const auto add = [&server, store](const char *method, const char *pattern, Handler handler) {
        // Registers one route with the token check in front of its handler. The lambda holds its
        // own copy of the shared pointer, so the store lives as long as any route that uses it,
        // and all routes change the same store.
        server.route(
            QLatin1String(method), QLatin1String(pattern),
            [store, handler](const DevRequest &request) {
                // The check runs before the handler, so a request without a token cannot change
                // the store. Only the presence of a token is tested here, not its value.
                if (request.bearerToken().isEmpty())
                    return DevResponse::json(
                        {{QStringLiteral("detail"),
                          QStringLiteral("Authentication credentials were not provided.")}},
                        401);
                return handler(*store, request);
            });
    };
    // Reads a named path segment such as "w" from "<w>". A name the pattern does not have gives an
    // empty string, so the name here must match the pattern's exactly.
    const auto param = [](const DevRequest &request, const char *name) {
        return request.params.value(QLatin1String(name));
    };

    // ---- Workspaces ----
    // Fixed paths first: "businesses/invites/" would otherwise be read as a workspace id.
    add("GET", "businesses/invites/",
        [](WorkspaceStore &s, const DevRequest &) { return listOf("invites", s.invites); });
    add("GET", "businesses/", [](WorkspaceStore &s, const DevRequest &) {
        QList<QJsonObject> mine;
        // The store may hold workspaces the demo user has no role in; these are skipped. The
        // others are built by workspaceFor, which takes the user as well as the id.
        for (const QJsonObject &workspace : s.workspaces) {
            const QString id = workspace.value(QStringLiteral("id")).toString();
            if (!s.roleOf(id, kUser).isEmpty())
                mine.append(s.workspaceFor(id, kUser));
        }
        return listOf("workspaces", mine);
    });
    add("POST", "businesses/", [](WorkspaceStore &s, const DevRequest &request) {
        const QJsonObject body = request.json();
        const QString name = body.value(QStringLiteral("name")).toString().trimmed();
        // The name was trimmed above, so one made only of spaces is refused too. The trimmed form
        // is what gets stored.
        if (name.isEmpty())
            return DevResponse::error(400, QStringLiteral("name: This field may not be blank."));
        // The creator comes first, as an active owner. All entries are collected here before the
        // store is touched, so a wrong member id further down ends the request without leaving a
        // half-made workspace. The demo user must be among the store's people, since the record is
        // read through the pointer directly.
        QList<QJsonObject> entries{{{QStringLiteral("id"), newId()},
                                    {QStringLiteral("user_id"), kUser},
                                    {QStringLiteral("role"), QStringLiteral("owner")},
                                    {QStringLiteral("status"), QStringLiteral("active")},
                                    {QStringLiteral("user"), *s.person(kUser)}}};
        const QJsonArray ids = body.value(QStringLiteral("member_user_ids")).toArray();
        for (const QJsonValue &id : ids) {
            // The people named in the body join as invited members and not active ones, so they do
            // not count in planInfo until their status changes. The first unknown id refuses the
            // whole request.
            const QJsonObject *person = s.person(id.toString());
            if (!person)
                return DevResponse::error(
                    400, QStringLiteral("شناسه عضو معتبر نیست: %1").arg(id.toString()));
            entries.append({{QStringLiteral("id"), newId()},
                            {QStringLiteral("user_id"), id},
                            {QStringLiteral("role"), QStringLiteral("member")},
                            {QStringLiteral("status"), QStringLiteral("invited")},
                            {QStringLiteral("user"), *person}});
        }
        const QString id = newId();
        QJsonObject workspace{
            {QStringLiteral("id"), id},
            {QStringLiteral("name"), name},
            {QStringLiteral("plan"), QStringLiteral("پایه")},
            {QStringLiteral("owner_id"), kUser},
            {QStringLiteral("is_activated"), true},
            {QStringLiteral("status"), QStringLiteral("active")},
            {QStringLiteral("created_at"), QStringLiteral("2024-05-04T10:00:00Z")}};
        if (body.contains(QStringLiteral("instructions")))
            workspace.insert(QStringLiteral("instructions"),
                             body.value(QStringLiteral("instructions")));
        // The workspace, its members and its subscription are written together, and before
        // workspaceFor is called, because the answer is built from what the store then holds.
        s.workspaces.append(workspace);
        s.members.insert(id, entries);
        s.subscriptions.insert(id, QStringLiteral("free"));
        QJsonObject answer = s.workspaceFor(id, kUser);
        QJsonArray created;
        for (const QJsonObject &entry : std::as_const(entries)) {
            // The answer lists members flat: the person's own fields with role and status added at
            // the top level. The "id" here is the user's id, while the stored entry keeps its own
            // separate membership id.
            QJsonObject flat = entry.value(QStringLiteral("user")).toObject();
            flat.insert(QStringLiteral("id"), entry.value(QStringLiteral("user_id")));
            flat.insert(QStringLiteral("role"), entry.value(QStringLiteral("role")));
            flat.insert(QStringLiteral("status"), entry.value(QStringLiteral("status")));
            created.append(flat);
        }
        answer.insert(QStringLiteral("members"), created);
        return DevResponse::json(
            {{QStringLiteral("workspace"), answer}, {QStringLiteral("needs_activation"), false}},
            201);
    });
    add("GET", "businesses/<w>/", [param](WorkspaceStore &s, const DevRequest &request) {
        const QString id = param(request, "w");
        // A workspace the user has no role in is answered just like one that does not exist.
        if (!s.workspace(id) || s.roleOf(id, kUser).isEmpty())
            return notFound(QStringLiteral("Business"));
        return DevResponse::json({{QStringLiteral("workspace"), s.workspaceFor(id, kUser)}});
    });
    add("PATCH", "businesses/<w>/", [param](WorkspaceStore &s, const DevRequest &request) {
        const QString id = param(request, "w");
        QJsonObject *workspace = s.workspace(id);
        if (!workspace || s.roleOf(id, kUser).isEmpty())
            return notFound(QStringLiteral("Business"));
        const QJsonObject body = request.json();
        // Only the shared fields need a manager. A body with just "is_pinned" is open to anyone
        // with a role, while one that adds "name" to it is refused as a whole, with the pin left
        // unchanged.
        const bool renames =
            body.contains(QStringLiteral("name")) || body.contains(QStringLiteral("instructions"));
        if (renames && !manages(s, id))
            return forbidden();
        // Writes into the stored record through the pointer, after all checks have passed. The
        // answer is then built again from the store, so it shows the new values.
        for (const char *key : {"name", "instructions", "is_pinned"})
            if (body.contains(QLatin1String(key)))
                workspace->insert(QLatin1String(key), body.value(QLatin1String(key)));
        return DevResponse::json({{QStringLiteral("workspace"), s.workspaceFor(id, kUser)}});
    });
    add("DELETE", "businesses/<w>/", [param](WorkspaceStore &s, const DevRequest &request) {
        const QString id = param(request, "w");
        if (!s.workspace(id) || s.roleOf(id, kUser).isEmpty())
            return notFound(QStringLiteral("Business"));
        // Admins are refused here, unlike in the routes guarded by manages: only the owner may
        // delete a workspace.
        if (s.roleOf(id, kUser) != QLatin1String("owner"))
            return forbidden();
        // The record goes first, then the entries kept under the same id in the other tables, so
        // no members, projects, balance or subscription remain for it. The id is a copy taken from
        // the request and stays valid throughout.
        s.workspaces.removeIf(
            [&](const QJsonObject &w) { return w.value(QStringLiteral("id")).toString() == id; });
        s.members.remove(id);
        s.projects.remove(id);
        s.balances.remove(id);
        s.histories.remove(id);
        s.connections.remove(id);
        s.subscriptions.remove(id);
        return noContent();
    });
    add("POST", "businesses/<w>/avatar/", [param](WorkspaceStore &s, const DevRequest &request) {
        const QString id = param(request, "w");
        QJsonObject *workspace = s.workspace(id);
        if (!workspace || !manages(s, id))
            return forbidden();
        // Takes the first part named "avatar" that has content. Other parts and empty uploads are
        // skipped, and if nothing is left the request ends in the 400 below.
        for (const MultipartPart &part : request.multipart()) {
            if (part.name != QLatin1String("avatar") || part.data.isEmpty())
                continue;
            // Only the address is kept, not the picture's bytes. It is built from the workspace id
            // and the uploaded file name, so uploading under the same name again gives the same
            // address.
            const QString address =
                QStringLiteral("/media/workspaces/%1/%2").arg(id, part.fileName);
            workspace->insert(QStringLiteral("avatar_url"), address);
            return DevResponse::json({{QStringLiteral("avatar_url"), address}});
        }
        return DevResponse::error(400, QStringLiteral("avatar: No file was submitted."));
    });

    // ---- Members ----
    add("GET", "businesses/<w>/members/", [param](WorkspaceStore &s, const DevRequest &request) {
        const QString id = param(request, "w");
        if (s.roleOf(id, kUser).isEmpty())
            return notFound(QStringLiteral("Business"));
        return listOf("members", s.members.value(id));
    });
    add("POST", "businesses/<w>/members/", [param](WorkspaceStore &s, const DevRequest &request) {
        const QString id = param(request, "w");
        if (!manages(s, id))
            return forbidden();
        const QJsonObject body = request.json();
        const QString userId = body.value(QStringLiteral("user_id")).toString();
        const QString role = body.value(QStringLiteral("role")).toString();
        // "owner" is not among the choices, so this route cannot make a second owner. The role
        // change route below allows the same three.
        if (!QStringList{"admin", "member", "guest"}.contains(role))
            return DevResponse::error(
                400, QStringLiteral("role: \"%1\" is not a valid choice.").arg(role));
        const QJsonObject *person = s.person(userId);
        if (!person)
            return unknownUser(userId);
        // One person has at most one entry per workspace through this route; a repeated request is
        // refused and does not add a second entry.
        if (s.membershipOf(id, userId))
            return DevResponse::error(400, QStringLiteral("این کاربر قبلاً عضو است."));
        const QJsonObject entry{{QStringLiteral("id"), newId()},
                                {QStringLiteral("user_id"), userId},
                                {QStringLiteral("role"), role},
                                {QStringLiteral("status"), QStringLiteral("invited")},
                                {QStringLiteral("user"), *person}};
        s.members[id].append(entry);
        // The answer is the person's record with the membership laid over it. Here "id" is the
        // membership id and "user_id" the person's, so the person's own "id" is replaced.
        QJsonObject member = *person;
        member.insert(QStringLiteral("id"), entry.value(QStringLiteral("id")));
        member.insert(QStringLiteral("user_id"), userId);
        member.insert(QStringLiteral("role"), role);
        member.insert(QStringLiteral("status"), QStringLiteral("invited"));
        return DevResponse::json({{QStringLiteral("member"), member}}, 201);
    });
    add("DELETE", "businesses/<w>/members/<m>/",
        [param](WorkspaceStore &s, const DevRequest &request) {
            const QString id = param(request, "w");
            const QString memberId = param(request, "m");
            // Anyone may leave; only managers remove others.
            if (memberId != kUser && !manages(s, id))
                return forbidden();
            QList<QJsonObject> &entries = s.members[id];
            const qsizetype before = entries.size();
            // The path may carry either the membership id or the user id, as clients may hold one
            // or the other. An unchanged size afterwards means nobody matched, which gives the
            // 404.
            entries.removeIf([&](const QJsonObject &entry) {
                return entry.value(QStringLiteral("id")).toString() == memberId ||
                       entry.value(QStringLiteral("user_id")).toString() == memberId;
            });
            if (entries.size() == before)
                return notFound(QStringLiteral("Member"));
            return noContent();
        });
    add("PATCH", "businesses/<w>/members/<m>/role/",
        [param](WorkspaceStore &s, const DevRequest &request) {
            const QString id = param(request, "w");
            const QString memberId = param(request, "m");
            if (!manages(s, id))
                return forbidden();
            const QString role = request.json().value(QStringLiteral("role")).toString();
            if (!QStringList{"admin", "member", "guest"}.contains(role))
                return DevResponse::error(
                    400, QStringLiteral("role: \"%1\" is not a valid choice.").arg(role));
            // Iterates by reference so that the role changes in the stored entry itself. As in the
            // removal above, the member may be named by membership id or by user id.
            for (QJsonObject &entry : s.members[id]) {
                if (entry.value(QStringLiteral("id")).toString() == memberId ||
                    entry.value(QStringLiteral("user_id")).toString() == memberId) {
                    entry.insert(QStringLiteral("role"), role);
                    return DevResponse::json({{QStringLiteral("ok"), true}});
                }
            }
            return notFound(QStringLiteral("Member"));
        });

    // ---- Invitations ----
    const auto answerInvite = [](WorkspaceStore &s, const QString &id, bool accept) {
        // Removing the invitation is also the test that it existed. A second answer to the same
        // invitation finds nothing to remove and gets a 404 before any member entry is touched.
        const qsizetype before = s.invites.size();
        s.invites.removeIf([&](const QJsonObject &invite) {
            return invite.value(QStringLiteral("business_id")).toString() == id;
        });
        if (s.invites.size() == before)
            return notFound(QStringLiteral("Invitation"));
        // Declining keeps the entry and marks it "removed"; accepting makes it "active", and from
        // then on it counts in planInfo.
        for (QJsonObject &entry : s.members[id]) {
            if (entry.value(QStringLiteral("user_id")).toString() == kUser)
                entry.insert(QStringLiteral("status"),
                             accept ? QStringLiteral("active") : QStringLiteral("removed"));
        }
        // Someone who declined gets a plain confirmation. Only accepting returns the workspace,
        // built after the status change above.
        if (!accept)
            return DevResponse::json({{QStringLiteral("ok"), true}});
        return DevResponse::json({{QStringLiteral("workspace"), s.workspaceFor(id, kUser)}});
    };
    add("POST", "businesses/<w>/invite/accept/",
        [param, answerInvite](WorkspaceStore &s, const DevRequest &request) {
            return answerInvite(s, param(request, "w"), true);
        });
    add("POST", "businesses/<w>/invite/decline/",
        [param, answerInvite](WorkspaceStore &s, const DevRequest &request) {
            return answerInvite(s, param(request, "w"), false);
        });
    // The user's presence: members only; the answer is not read.
    add("POST", "businesses/<w>/heartbeat/", [param](WorkspaceStore &s, const DevRequest &request) {
        if (s.roleOf(param(request, "w"), kUser).isEmpty())
            return notFound(QStringLiteral("Workspace"));
        return DevResponse::json({{QStringLiteral("ok"), true}});
    });

    // ---- People ----
    add("GET", "users/", [](WorkspaceStore &s, const DevRequest &request) {
        return listOf("users", search(s, request.queryValue(QStringLiteral("q"))));
    });
    add("GET", "users/lookup/", [](WorkspaceStore &s, const DevRequest &request) {
        // An exact look-up: phone (however written), e-mail, handle (with or without "@") or
        // identifier.
        QString wanted = request.queryValue(QStringLiteral("identifier")).trimmed().toLower();
        if (wanted.startsWith(QLatin1Char('@')))
            wanted.remove(0, 1);
        // The number is normalized on both sides, so "0098..." finds a person stored with
        // "+98...". A complete number starts with 0 after this, and the loop below relies on that:
        // it skips blank text, which would otherwise equal the blank phone of a person without
        // one.
        const QString wantedPhone = nationalPhone(wanted);
        for (const QJsonObject &person : s.people)
            if (wantedPhone.startsWith(QLatin1Char('0')) &&
                nationalPhone(person.value(QStringLiteral("phone")).toString()) == wantedPhone)
                return DevResponse::json({{QStringLiteral("user"), person}});
        // The second pass compares whole fields without regard to case, and runs only after no
        // phone matched. The check for blank text keeps an empty query from matching a person
        // whose e-mail or handle is empty.
        for (const QJsonObject &person : s.people)
            for (const char *key : {"phone", "email", "username_handle", "identifier"})
                if (!wanted.isEmpty() &&
                    person.value(QLatin1String(key)).toString().toLower() == wanted)
                    return DevResponse::json({{QStringLiteral("user"), person}});
        return notFound(QStringLiteral("User"));
    });

    // ---- Wallet and plans ----
    add("GET", "businesses/<w>/ledgora/wallet/balance/",
        [param](WorkspaceStore &s, const DevRequest &request) {
            const QString id = param(request, "w");
            // The presence of a balance entry decides whether there is a wallet. A balance of 0 is
            // still a wallet and is answered as such; a missing entry gives 404.
            if (!s.balances.contains(id))
                return notFound(QStringLiteral("Wallet"));
            return DevResponse::json({{QStringLiteral("balance"), s.balances.value(id)},
                                      {QStringLiteral("currency"), QStringLiteral("IRT")},
                                      {QStringLiteral("business_id"), id}});
        });
    add("GET", "businesses/<w>/ledgora/wallet/history/",
        [param](WorkspaceStore &s, const DevRequest &request) {
            // An unknown workspace or one without payments gives an empty list, not an error.
            return listOf("history", s.histories.value(param(request, "w")));
        });
    add("POST", "businesses/<w>/ledgora/wallet/charge/",
        [param, &server](WorkspaceStore &s, const DevRequest &request) {
            const QString id = param(request, "w");
            const QJsonValue amount = request.json().value(QStringLiteral("amount"));
            // The amount must be a JSON number, whole and at least 1000. toInteger gives 0 for a
            // number with a fraction, so 1500.5 is compared with 0 and refused. The text "1500" is
            // refused because it is not a number, and 999 because it is too small.
            if (!amount.isDouble() || amount.toDouble() != double(amount.toInteger()) ||
                amount.toInteger() < 1000)
                return DevResponse::error(400, QStringLiteral("مبلغ شارژ معتبر نیست."));
            const QString chargeId = newId();
            // The charge starts as pending and the balance is not touched here. The payment
            // address is made from the server's base address when the request comes in, which is
            // why this handler also captures the server.
            const QJsonObject charge{
                {QStringLiteral("id"), chargeId},
                {QStringLiteral("business_id"), id},
                {QStringLiteral("status"), QStringLiteral("pending")},
                {QStringLiteral("amount"), amount.toInteger()},
                // The stand-in's own payment page (see addPaymentPage).
                {QStringLiteral("payment_url"),
                 server.baseAddress() + QStringLiteral("/pay/%1/").arg(chargeId)},
                {QStringLiteral("created_at"), QStringLiteral("2024-05-03T09:59:00Z")}};
            s.charges.insert(chargeId, charge);
            return DevResponse::json({{QStringLiteral("charge"), charge}}, 201);
        });
    add("GET", "businesses/<w>/ledgora/wallet/charge/<c>/factor/",
        [param](WorkspaceStore &s, const DevRequest &request) {
            // An unknown charge reads as an empty object whose business_id is empty, so it fails
            // the same comparison as a charge of another workspace. Both get the same 404.
            const QJsonObject charge = s.charges.value(param(request, "c"));
            if (charge.value(QStringLiteral("business_id")).toString() != param(request, "w"))
                return notFound(QStringLiteral("Charge"));
            return DevResponse::json({{QStringLiteral("charge"), charge}});
        });
    add("GET", "wallet/charge/<c>/factor/", [param](WorkspaceStore &s, const DevRequest &request) {
        const QString chargeId = param(request, "c");
        // This path names no workspace, so the charge id alone decides. It reads the same table as
        // the route above.
        if (!s.charges.contains(chargeId))
            return notFound(QStringLiteral("Charge"));
        return DevResponse::json({{QStringLiteral("charge"), s.charges.value(chargeId)}});
    });
    add("GET", "businesses/<w>/ledgora/connection/",
        [param](WorkspaceStore &s, const DevRequest &request) {
            const QString id = param(request, "w");
            // Having no connection is a normal state, not an error: the answer is status 200 with
            // the JSON value null as its whole body, so a client must expect null as well as an
            // object.
            if (!s.connections.contains(id))
                return DevResponse{200, "null", "application/json"};
            return DevResponse::json({{QStringLiteral("connection"), s.connections.value(id)}});
        });
    add("GET", "billing/plans/",
        [](WorkspaceStore &s, const DevRequest &) { return listOf("plans", s.plans); });
    add("GET", "businesses/<w>/billing/my-plan/",
        [param](WorkspaceStore &s, const DevRequest &request) {
            const QString id = param(request, "w");
            if (s.roleOf(id, kUser).isEmpty())
                return notFound(QStringLiteral("Business"));
            return DevResponse::json(planInfo(s, id));
        });
    add("POST", "businesses/<w>/billing/subscribe/",
        [param](WorkspaceStore &s, const DevRequest &request) {
            const QString id = param(request, "w");
            if (!manages(s, id))
                return forbidden();
            const QString code = request.json().value(QStringLiteral("plan_code")).toString();
            // Looks for the plan by its code and stops at the first match. An unknown or missing
            // code runs through the whole list and ends in the 400 below.
            for (const QJsonObject &plan : s.plans) {
                if (plan.value(QStringLiteral("code")).toString() != code)
                    continue;
                const qint64 price = plan.value(QStringLiteral("monthly_price")).toInteger();
                // A workspace without a balance counts as having 0, so it can still take a plan
                // that costs 0. A balance equal to the price is enough: 500 against 500 passes and
                // leaves 0.
                if (s.balances.value(id) < price)
                    return DevResponse::error(400, QStringLiteral("موجودی کیف پول کافی نیست."));
                // The price is taken only after the check above, so this step cannot push the
                // balance below zero for a price that is not negative. The new code replaces the
                // old one and planInfo shows it on the next read.
                s.balances[id] -= price;
                s.subscriptions.insert(id, code);
                return DevResponse::json({{QStringLiteral("ok"), true}});
            }
            return DevResponse::error(400, QStringLiteral("plan_code: unknown plan."));
        });

    // ---- Projects ----
    add("GET", "businesses/<w>/projects/", [param](WorkspaceStore &s, const DevRequest &request) {
        const QString id = param(request, "w");
        if (s.roleOf(id, kUser).isEmpty())
            return notFound(QStringLiteral("Business"));
        return listOf("projects", s.projects.value(id));
    });
    add("POST", "businesses/<w>/projects/", [param](WorkspaceStore &s, const DevRequest &request) {
        const QString id = param(request, "w");
        if (!manages(s, id))
            return forbidden();
        const QJsonObject body = request.json();
        // Trimming serves this test only; projectFields later stores the name as it was sent.
        if (body.value(QStringLiteral("name")).toString().trimmed().isEmpty())
            return DevResponse::error(400, QStringLiteral("name: This field may not be blank."));
        // These are defaults, and the order matters: the body is applied after them, so a request
        // may start a project pinned or with another status. The id, workspace and creation time
        // stay, because projectFields does not accept those keys.
        QJsonObject project{{QStringLiteral("id"), newId()},
                            {QStringLiteral("workspace_id"), id},
                            {QStringLiteral("status"), QStringLiteral("active")},
                            {QStringLiteral("is_pinned"), false},
                            {QStringLiteral("created_at"), QStringLiteral("2024-05-04T10:00:00Z")}};
        project = projectFields(project, body);
        // New projects go to the front, so the list shows the latest one first.
        s.projects[id].prepend(project);
        s.projectMembers.insert(project.value(QStringLiteral("id")).toString(), {});
        return DevResponse::json({{QStringLiteral("project"), project}}, 201);
    });
    add("GET", "businesses/<w>/projects/selectable-members/",
        [param](WorkspaceStore &s, const DevRequest &request) {
            QList<QJsonObject> found;
            // Searches the whole directory as the "users/" route does, then keeps only those with
            // a membership in this workspace. Without a query it therefore gives all of the
            // workspace's people found in the directory.
            for (const QJsonObject &person : search(s, request.queryValue(QStringLiteral("q"))))
                if (s.membershipOf(param(request, "w"),
                                   person.value(QStringLiteral("id")).toString()))
                    found.append(person);
            return listOf("members", found);
        });
    // Finds the project named in the path and makes sure it lies in the workspace named there;
    // otherwise the result is null and the routes answer 404. The pointer is used to change the
    // stored record, so it must not be kept after the project list itself changes.
    const auto projectIn = [param](WorkspaceStore &s, const DevRequest &request) -> QJsonObject * {
        QString owner;
        QJsonObject *project = s.project(param(request, "p"), &owner);
        return project && owner == param(request, "w") ? project : nullptr;
    };
    add("PATCH", "businesses/<w>/projects/<p>/",
        [projectIn](WorkspaceStore &s, const DevRequest &request) {
            QJsonObject *project = projectIn(s, request);
            if (!project)
                return notFound(QStringLiteral("Project"));
            *project = projectFields(*project, request.json());
            return DevResponse::json({{QStringLiteral("project"), *project}});
        });
    add("DELETE", "businesses/<w>/projects/<p>/",
        [param, projectIn](WorkspaceStore &s, const DevRequest &request) {
            QJsonObject *project = projectIn(s, request);
            if (!project)
                return notFound(QStringLiteral("Project"));
            const QString id = param(request, "p");
            // A project with open tasks must be archived first; once its status is "archived" the
            // same request goes through. The status is read through the pointer here, before the
            // removal below makes that pointer invalid.
            if (s.projectsWithOpenTasks.contains(id) &&
                project->value(QStringLiteral("status")).toString() != QLatin1String("archived"))
                return DevResponse::error(
                    400, QStringLiteral("کارهای این پروژه تمام نشده است؛ ابتدا آن را آرشیو کنید."));
            s.projects[param(request, "w")].removeIf([&](const QJsonObject &p) {
                return p.value(QStringLiteral("id")).toString() == id;
            });
            // Members and files are kept in tables of their own under the project id, so they have
            // to be removed separately.
            s.projectMembers.remove(id);
            s.projectFiles.remove(id);
            return noContent();
        });
    add("GET", "businesses/<w>/projects/<p>/files/",
        [param, projectIn](WorkspaceStore &s, const DevRequest &request) {
            if (!projectIn(s, request))
                return notFound(QStringLiteral("Project"));
            // Each read is one step of the server's work on the files still in progress.
            QList<QJsonObject> &files = s.projectFiles[param(request, "p")];
            // The step is taken before the answer is built. A new upload is thus reported as
            // "processing" only in the upload's own answer: the first list already shows it as
            // ready or failed.
            for (QJsonObject &file : files)
                advanceFileProcessing(file);
            return listOf("files", files);
        });
    add("POST", "businesses/<w>/projects/<p>/files/",
        [param, projectIn](WorkspaceStore &s, const DevRequest &request) {
            if (!projectIn(s, request))
                return notFound(QStringLiteral("Project"));
            // The quota is checked before the upload is read, so a full workspace gets 402 even
            // when the request carries no file.
            if (s.storageFull.contains(param(request, "w")))
                return DevResponse::error(402, QStringLiteral("Storage limit exceeded."));
            // Only the first part named "file" is stored, since the loop returns from inside. An
            // empty file is accepted with size 0, unlike an empty avatar.
            for (const MultipartPart &part : request.multipart()) {
                if (part.name != QLatin1String("file"))
                    continue;
                // Only the details of the file are kept, with its size in place of its bytes. The
                // two starting states, "processing" and "pending", are what advanceFileProcessing
                // later moves on from.
                const QJsonObject file{
                    {QStringLiteral("id"), newId()},
                    {QStringLiteral("file_name"), part.fileName},
                    {QStringLiteral("file_url"), QStringLiteral("/media/files/") + part.fileName},
                    {QStringLiteral("mime_type"), QString::fromLatin1(part.contentType)},
                    {QStringLiteral("file_size"), part.data.size()},
                    {QStringLiteral("processing_status"), QStringLiteral("processing")},
                    {QStringLiteral("embedding_status"), QStringLiteral("pending")},
                    {QStringLiteral("text_length"), 0},
                    {QStringLiteral("uploaded_at"), QStringLiteral("2024-05-04T10:00:00Z")}};
                s.projectFiles[param(request, "p")].append(file);
                return DevResponse::json({{QStringLiteral("file"), file}}, 201);
            }
            return DevResponse::error(400, QStringLiteral("file: No file was submitted."));
        });
    add("DELETE", "businesses/<w>/projects/<p>/files/<f>/",
        [param, projectIn](WorkspaceStore &s, const DevRequest &request) {
            if (!projectIn(s, request))
                return notFound(QStringLiteral("Project"));
            QList<QJsonObject> &files = s.projectFiles[param(request, "p")];
            const qsizetype before = files.size();
            files.removeIf([&](const QJsonObject &file) {
                return file.value(QStringLiteral("id")).toString() == param(request, "f");
            });
            // The size tells whether anything was removed, so deleting the same file twice gives
            // 204 and then 404.
            return files.size() == before ? notFound(QStringLiteral("File")) : noContent();
        });
    add("GET", "businesses/<w>/projects/<p>/members/",
        [param, projectIn](WorkspaceStore &s, const DevRequest &request) {
            if (!projectIn(s, request))
                return notFound(QStringLiteral("Project"));
            return listOf("members", s.projectMembers.value(param(request, "p")));
        });
    add("POST", "businesses/<w>/projects/<p>/members/",
        [param, projectIn](WorkspaceStore &s, const DevRequest &request) {
            if (!projectIn(s, request))
                return notFound(QStringLiteral("Project"));
            const QJsonObject body = request.json();
            const QString userId = body.value(QStringLiteral("user_id")).toString();
            const QString role = body.value(QStringLiteral("role")).toString();
            // Projects have their own roles: "manager" and "member" here, against "admin",
            // "member" and "guest" in a workspace.
            if (role != QLatin1String("manager") && role != QLatin1String("member"))
                return DevResponse::error(
                    400, QStringLiteral("role: \"%1\" is not a valid choice.").arg(role));
            const QJsonObject *person = s.person(userId);
            if (!person)
                return unknownUser(userId);
            QList<QJsonObject> &members = s.projectMembers[param(request, "p")];
            // Both "id" and "user_id" hold the user's id, with no separate membership id. The role
            // and removal routes below compare "<m>" with "id", so a project member is always
            // named by user id. Name and e-mail are copies taken now.
            members.append(
                {{QStringLiteral("id"), userId},
                 {QStringLiteral("user_id"), userId},
                 {QStringLiteral("role"), role},
                 {QStringLiteral("display_name"), person->value(QStringLiteral("display_name"))},
                 {QStringLiteral("email"), person->value(QStringLiteral("email"))},
                 {QStringLiteral("status"), QStringLiteral("active")}});
            // Answers with the whole member list, not just the person added, so a client can
            // replace its list in one go.
            return listOf("members", members);
        });
    add("PATCH", "businesses/<w>/projects/<p>/members/<m>/role/",
        [param, projectIn](WorkspaceStore &s, const DevRequest &request) {
            if (!projectIn(s, request))
                return notFound(QStringLiteral("Project"));
            const QString role = request.json().value(QStringLiteral("role")).toString();
            if (role != QLatin1String("manager") && role != QLatin1String("member"))
                return DevResponse::error(
                    400, QStringLiteral("role: \"%1\" is not a valid choice.").arg(role));
            // Changes the role in the stored entry through the reference. No match means the
            // person is not in this project, even if they belong to the workspace, and leads to
            // the 404 below.
            for (QJsonObject &member : s.projectMembers[param(request, "p")]) {
                if (member.value(QStringLiteral("id")).toString() == param(request, "m")) {
                    member.insert(QStringLiteral("role"), role);
                    return DevResponse::json({{QStringLiteral("ok"), true}});
                }
            }
            return notFound(QStringLiteral("Member"));
        });
    add("DELETE", "businesses/<w>/projects/<p>/members/<m>/",
        [param, projectIn](WorkspaceStore &s, const DevRequest &request) {
            if (!projectIn(s, request))
                return notFound(QStringLiteral("Project"));
            QList<QJsonObject> &members = s.projectMembers[param(request, "p")];
            const qsizetype before = members.size();
            // Removes the person from this project only; their workspace membership is kept in
            // another table and stays as it is.
            members.removeIf([&](const QJsonObject &member) {
                return member.value(QStringLiteral("id")).toString() == param(request, "m");
            });
            return members.size() == before ? notFound(QStringLiteral("Member")) : noContent();
        });
}

} // namespace vesk::dev

/*
 * Builds an in-memory set of JSON records for people, workspaces, members, projects and balances,
 * then answers lookups and changes against it. The small builders turn C strings into records, and
 * demo() links those records through shared ids. Lookups that return a pointer give direct access
 * to the stored record, while workspaceFor() returns a copy with fields worked out for one user. A
 * membership's status decides what it counts for: an invited record can be found but gives no
 * role, and a removed one is passed over. Charges move from pending to a final status through
 * settleCharge(), which hands payment to payCharge() so that status, balance and history change
 * together.
 */
#include "devserver/workspace_store.h"

#include <QJsonArray>

namespace vesk::dev {

namespace {

// Decodes as UTF-8, which the Persian names below rely on. A Latin-1 conversion would garble them,
// so text that may hold non-ASCII characters has to come through here.
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// The phone number fills both identifier and phone, and the full name fills both display_name and
// full_name, so a change to one of a pair must be made to the other as well. The avatar path is
// derived from the handle: "sara" gives /media/avatars/sara.png.
QJsonObject personRecord(const char *id, const char *first, const char *last, const char *handle,
                         const char *phone, const char *email)
{
    const QString full = s(first) + QLatin1Char(' ') + s(last);
    return {{QStringLiteral("id"), s(id)},
            {QStringLiteral("identifier"), s(phone)},
            {QStringLiteral("display_name"), full},
            {QStringLiteral("full_name"), full},
            {QStringLiteral("first_name"), s(first)},
            {QStringLiteral("last_name"), s(last)},
            {QStringLiteral("username_handle"), s(handle)},
            {QStringLiteral("avatar"), QStringLiteral("/media/avatars/%1.png").arg(s(handle))},
            {QStringLiteral("phone"), s(phone)},
            {QStringLiteral("email"), s(email)},
            {QStringLiteral("show_phone_to_colleagues"), false},
            {QStringLiteral("phone_hidden"), true}};
}

// The id names the membership and user_id the person, so one person can hold several memberships,
// such as m-sara and m2-sara. The user field holds a copy of the person record: a later edit in
// people does not show up here unless it is written to both places.
QJsonObject membership(const QString &id, const QJsonObject &person, const char *role,
                       const char *status = "active")
{
    return {{QStringLiteral("id"), id},
            {QStringLiteral("user_id"), person.value(QStringLiteral("id"))},
            {QStringLiteral("role"), s(role)},
            {QStringLiteral("status"), s(status)},
            {QStringLiteral("created_at"), QStringLiteral("2024-03-01T09:00:00Z")},
            {QStringLiteral("online"), false},
            {QStringLiteral("user"), person}};
}

// The workspaceId given here must match the key the project is stored under in projects, because
// project() reports the key and does not read this field.
QJsonObject projectRecord(const char *id, const char *workspaceId, const char *name,
                          const char *icon, const char *color, bool pinned)
{
    return {{QStringLiteral("id"), s(id)},
            {QStringLiteral("workspace_id"), s(workspaceId)},
            {QStringLiteral("name"), s(name)},
            {QStringLiteral("description"), QString()},
            {QStringLiteral("status"), QStringLiteral("active")},
            {QStringLiteral("icon"), s(icon)},
            {QStringLiteral("color"), s(color)},
            {QStringLiteral("is_pinned"), pinned},
            {QStringLiteral("is_favorite"), false},
            {QStringLiteral("progress"), 0.4},
            {QStringLiteral("file_count"), 0},
            {QStringLiteral("conversation_count"), 2},
            {QStringLiteral("created_at"), QStringLiteral("2024-03-02T08:00:00Z")}};
}

// Unlike membership(), this uses the person's own id for both id and user_id, so a project member
// has no separate record id. Name, email and avatar are copied flat into the record instead of
// being nested under user.
QJsonObject projectMember(const QJsonObject &person, const char *role, const char *jobTitle)
{
    return {{QStringLiteral("id"), person.value(QStringLiteral("id"))},
            {QStringLiteral("user_id"), person.value(QStringLiteral("id"))},
            {QStringLiteral("role"), s(role)},
            {QStringLiteral("display_name"), person.value(QStringLiteral("display_name"))},
            {QStringLiteral("email"), person.value(QStringLiteral("email"))},
            {QStringLiteral("avatar"), person.value(QStringLiteral("avatar"))},
            {QStringLiteral("job_title"), s(jobTitle)},
            {QStringLiteral("status"), QStringLiteral("active")},
            {QStringLiteral("joined_at"), QStringLiteral("2024-03-02T08:00:00Z")}};
}

// The amount is a positive number in the demo data, and direction says whether it was added or
// taken away. The after value is the balance once this entry has been applied. It is passed in,
// not computed, so the caller has to keep the chain consistent.
QJsonObject transaction(const char *id, qint64 amount, const char *kind, const char *direction,
                        qint64 after, const char *when)
{
    return {{QStringLiteral("id"), s(id)},
            {QStringLiteral("amount"), amount},
            {QStringLiteral("kind"), s(kind)},
            {QStringLiteral("direction"), s(direction)},
            {QStringLiteral("description"), QString()},
            {QStringLiteral("balance_after"), after},
            {QStringLiteral("factor_id"), QString()},
            {QStringLiteral("status"), QStringLiteral("paid")},
            {QStringLiteral("created_at"), s(when)}};
}

// Token and storage limits follow from whether the price is above zero, not from the plan type. A
// price of 0 gives 100000 monthly tokens and 256 MB, while 299000 gives 2000000 and 10240 MB.
// Multi-user support depends on the user limit alone, so the free plan with 3 users has it too.
QJsonObject plan(const char *id, const char *code, const char *name, double price, qint64 users,
                 qint64 projects, const char *type)
{
    return {{QStringLiteral("id"), s(id)},
            {QStringLiteral("code"), s(code)},
            {QStringLiteral("name"), s(name)},
            {QStringLiteral("description"), QString()},
            {QStringLiteral("monthly_price"), price},
            {QStringLiteral("currency"), QStringLiteral("IRT")},
            {QStringLiteral("monthly_token_limit"), price > 0 ? 2000000 : 100000},
            {QStringLiteral("daily_token_grant"), 20000},
            {QStringLiteral("max_users"), users},
            {QStringLiteral("max_projects"), projects},
            {QStringLiteral("max_file_storage_mb"), price > 0 ? 10240 : 256},
            {QStringLiteral("multi_user_enabled"), users > 1},
            {QStringLiteral("features"), QJsonArray{QStringLiteral("ai_chat")}},
            {QStringLiteral("plan_type"), s(type)}};
}

} // namespace

// Builds a fresh store by value, so changes made to one result do not reach another. The person
// records come first because the membership and project member builders copy from them.
WorkspaceStore WorkspaceStore::demo()
{
    WorkspaceStore store;
    const QJsonObject sara =
        personRecord(kDemoUserId, "سارا", "احمدی", "sara", "09120000000", "sara@example.com");
    const QJsonObject reza =
        personRecord(kRezaId, "رضا", "کریمی", "reza", "09121111111", "reza@example.com");
    const QJsonObject maryam =
        personRecord(kMaryamId, "Maryam", "Sadeghi", "maryam", "09122222222", "maryam@example.com");
    const QJsonObject omid =
        personRecord(kOmidId, "Omid", "Tehrani", "omid", "09123333333", "omid@example.com");
    // Shares a prefix with reza: a fuzzy search for "rez" finds both.
    const QJsonObject rezvan =
        personRecord(kRezvanId, "رضوان", "نوری", "rezvan", "09124444444", "rezvan@example.com");
    // A number stored in its international form: a member search must still know it as
    // "09125555555".
    const QJsonObject nima =
        personRecord(kNimaId, "نیما", "فرهادی", "nima", "+989125555555", "nima@example.com");
    store.people = {reza, maryam, omid, rezvan, nima, sara};

    store.workspaces = {
        {{QStringLiteral("id"), s(kOwnWorkspaceId)},
         {QStringLiteral("name"), QStringLiteral("تیم طراحی وسک")},
         {QStringLiteral("plan"), QStringLiteral("pro")},
         {QStringLiteral("owner_id"), s(kDemoUserId)},
         {QStringLiteral("instructions"),
          QStringLiteral("پاسخ‌ها کوتاه و فارسی باشند.")},
         {QStringLiteral("avatar_url"), QStringLiteral("/media/workspaces/vesk.png")},
         {QStringLiteral("is_default"), true},
         {QStringLiteral("is_pinned"), true},
         {QStringLiteral("is_activated"), true},
         {QStringLiteral("status"), QStringLiteral("active")},
         {QStringLiteral("conversation_count"), 12},
         {QStringLiteral("created_at"), QStringLiteral("2024-03-01T09:00:00Z")}},
        {{QStringLiteral("id"), s(kMemberWorkspaceId)},
         {QStringLiteral("name"), QStringLiteral("Northwind Studio")},
         {QStringLiteral("plan"), QStringLiteral("پایه")},
         {QStringLiteral("owner_id"), s(kOmidId)},
         {QStringLiteral("is_default"), false},
         {QStringLiteral("is_pinned"), false},
         {QStringLiteral("is_activated"), true},
         {QStringLiteral("status"), QStringLiteral("active")},
         {QStringLiteral("conversation_count"), 3},
         {QStringLiteral("created_at"), QStringLiteral("2024-04-10T12:00:00Z")}},
    };
    // Three of these four records are active, so workspaceFor() reports a member_count of 3. The
    // removed guest record stays in the list, but membershipOf() and roleOf() both skip it.
    store.members.insert(s(kOwnWorkspaceId),
                         {membership(QStringLiteral("m-sara"), sara, "owner"),
                          membership(QStringLiteral("m-reza"), reza, "admin"),
                          membership(QStringLiteral("m-maryam"), maryam, "member"),
                          membership(QStringLiteral("m-omid"), omid, "guest", "removed")});
    store.members.insert(s(kMemberWorkspaceId),
                         {membership(QStringLiteral("m2-omid"), omid, "owner"),
                          membership(QStringLiteral("m2-sara"), sara, "member")});
    store.invites = {{{QStringLiteral("business_id"), s(kInvitingWorkspaceId)},
                      {QStringLiteral("business_name"), QStringLiteral("Atlas Logistics")},
                      {QStringLiteral("invited_by_name"), QStringLiteral("Omid Tehrani")},
                      {QStringLiteral("avatar"), QStringLiteral("/media/workspaces/atlas.png")},
                      {QStringLiteral("created_at"), QStringLiteral("2024-05-01T10:00:00Z")}}};
    // The inviting workspace exists on the server; the demo user joins it by accepting.
    store.workspaces.append({{QStringLiteral("id"), s(kInvitingWorkspaceId)},
                             {QStringLiteral("name"), QStringLiteral("Atlas Logistics")},
                             {QStringLiteral("plan"), QStringLiteral("پایه")},
                             {QStringLiteral("owner_id"), s(kOmidId)},
                             {QStringLiteral("is_activated"), true},
                             {QStringLiteral("status"), QStringLiteral("active")}});
    // The invited status must go with the entry in invites above. Until it becomes active,
    // membershipOf() finds this record, but roleOf() returns an empty string and member_count
    // stays at 1.
    store.members.insert(s(kInvitingWorkspaceId),
                         {membership(QStringLiteral("m3-omid"), omid, "owner"),
                          membership(QStringLiteral("m3-sara"), sara, "member", "invited")});

    store.projects.insert(s(kOwnWorkspaceId),
                          {projectRecord(kWebsiteProjectId, kOwnWorkspaceId, "وب‌سایت",
                                         "globe", "#2E7D32", true),
                           projectRecord(kAppProjectId, kOwnWorkspaceId, "Mobile app",
                                         "device_mobile", "#1565C0", false)});
    store.projects.insert(s(kMemberWorkspaceId),
                          {projectRecord(kResearchProjectId, kMemberWorkspaceId, "Research",
                                         "flask", "#6A1B9A", false)});
    store.projectsWithOpenTasks.insert(s(kAppProjectId));
    store.projectMembers.insert(s(kWebsiteProjectId),
                                {projectMember(sara, "owner", "Product designer"),
                                 projectMember(reza, "manager", "Engineer")});
    store.projectMembers.insert(s(kAppProjectId), {projectMember(sara, "owner", "")});
    store.projectMembers.insert(s(kResearchProjectId), {projectMember(omid, "owner", "")});
    store.projectFiles.insert(
        s(kWebsiteProjectId),
        {{{QStringLiteral("id"), QStringLiteral("f-brief")},
          {QStringLiteral("file_name"), QStringLiteral("brief.pdf")},
          {QStringLiteral("file_url"), QStringLiteral("/media/files/brief.pdf")},
          {QStringLiteral("mime_type"), QStringLiteral("application/pdf")},
          {QStringLiteral("file_size"), 48213},
          {QStringLiteral("processing_status"), QStringLiteral("ready")},
          {QStringLiteral("embedding_status"), QStringLiteral("ready")},
          {QStringLiteral("text_length"), 5120},
          {QStringLiteral("uploaded_at"), QStringLiteral("2024-03-05T11:00:00Z")}}});

    store.balances.insert(s(kOwnWorkspaceId), 1250000);
    store.balances.insert(s(kMemberWorkspaceId), 0);
    // Newest entry first, the order payCharge() keeps by prepending. Read from the bottom, the
    // balances chain: 549000, plus 1000000 is 1549000, minus 299000 is 1250000. That last figure
    // must equal the balance set above for this workspace.
    store.histories.insert(
        s(kOwnWorkspaceId),
        {transaction("t3", 299000, "purchase", "debit", 1250000, "2024-05-02T09:00:00Z"),
         transaction("t2", 1000000, "charge", "credit", 1549000, "2024-05-01T09:00:00Z"),
         transaction("t1", 549000, "charge", "credit", 549000, "2024-04-01T09:00:00Z")});
    store.histories.insert(s(kMemberWorkspaceId), {});
    store.connections.insert(
        s(kOwnWorkspaceId),
        {{QStringLiteral("id"), QStringLiteral("lc-1")},
         {QStringLiteral("business_id"), s(kOwnWorkspaceId)},
         {QStringLiteral("is_active"), true},
         {QStringLiteral("base_url"), QStringLiteral("https://ledgora.test")},
         {QStringLiteral("last_synced_at"), QStringLiteral("2024-05-02T09:05:00Z")}});
    store.plans = {plan("plan-free", "free", "پایه", 0, 3, 5, "free"),
                   plan("plan-pro", "pro", "حرفه‌ای", 299000, 10, 50, "standard"),
                   plan("plan-ent", "enterprise", "سازمانی", 990000, 100, 500, "enterprise")};
    // The value is a plan's code, not its id or name. The plan field in a workspace record is
    // separate: the second workspace shows the free plan's display name there but has "free" here.
    store.subscriptions.insert(s(kOwnWorkspaceId), QStringLiteral("pro"));
    store.subscriptions.insert(s(kMemberWorkspaceId), QStringLiteral("free"));
    return store;
}

// Returns a pointer into the list, so writes through it change the store. Do not keep it across an
// append to or removal from workspaces, which can move the records. An unknown id gives nullptr.
QJsonObject *WorkspaceStore::workspace(const QString &id)
{
    for (QJsonObject &entry : workspaces)
        if (entry.value(QStringLiteral("id")).toString() == id)
            return &entry;
    return nullptr;
}

QJsonObject *WorkspaceStore::membershipOf(const QString &workspaceId, const QString &userId)
{
    // Uses find() because operator[] would add an empty member list for an unknown workspace.
    auto found = members.find(workspaceId);
    if (found == members.end())
        return nullptr;
    // Skipping removed records inside the loop lets the search go on to a later record for the
    // same user, so someone removed and then added again is still found. Invited records do match,
    // which allows an invitation to be looked up and changed.
    for (QJsonObject &entry : *found)
        if (entry.value(QStringLiteral("user_id")).toString() == userId &&
            entry.value(QStringLiteral("status")).toString() != QLatin1String("removed"))
            return &entry;
    return nullptr;
}

// Stricter than membershipOf(): the record must be active. An empty result covers an unknown
// workspace, a user who is not a member, and one who is invited or removed.
QString WorkspaceStore::roleOf(const QString &workspaceId, const QString &userId) const
{
    for (const QJsonObject &entry : members.value(workspaceId)) {
        const QString status = entry.value(QStringLiteral("status")).toString();
        if (entry.value(QStringLiteral("user_id")).toString() == userId &&
            status == QLatin1String("active"))
            return entry.value(QStringLiteral("role")).toString();
    }
    return {};
}

QJsonObject *WorkspaceStore::person(const QString &userId)
{
    // Identifiers are UUIDs, which compare without regard to letter case.
    for (QJsonObject &entry : people)
        if (entry.value(QStringLiteral("id")).toString().compare(userId, Qt::CaseInsensitive) == 0)
            return &entry;
    return nullptr;
}

// Searches the projects of every workspace, since the caller may know only the project id. The
// workspaceId output is optional and is written only on a match, so it keeps its earlier value
// when nullptr is returned.
QJsonObject *WorkspaceStore::project(const QString &projectId, QString *workspaceId)
{
    for (auto it = projects.begin(); it != projects.end(); ++it) {
        for (QJsonObject &entry : it.value()) {
            if (entry.value(QStringLiteral("id")).toString() == projectId) {
                if (workspaceId)
                    *workspaceId = it.key();
                return &entry;
            }
        }
    }
    return nullptr;
}

// Works on a copy, so the per-user fields never reach the stored workspace. For an admin of the
// demo user's own workspace it gives role "admin", is_manager true and member_count 3. An unknown
// workspace still yields a non-empty object, with an empty role and a count of 0 but no id, so an
// emptiness test cannot detect it.
QJsonObject WorkspaceStore::workspaceFor(const QString &workspaceId, const QString &userId) const
{
    QJsonObject record;
    for (const QJsonObject &entry : workspaces)
        if (entry.value(QStringLiteral("id")).toString() == workspaceId)
            record = entry;
    const QString role = roleOf(workspaceId, userId);
    const bool manages = role == QLatin1String("owner") || role == QLatin1String("admin");
    int active = 0;
    // Each comparison adds 1 or 0, so invited and removed records are left out of the count.
    for (const QJsonObject &entry : members.value(workspaceId))
        active += entry.value(QStringLiteral("status")).toString() == QLatin1String("active");
    record.insert(QStringLiteral("role"), role);
    record.insert(QStringLiteral("user_role"), role);
    record.insert(QStringLiteral("is_manager"), manages);
    record.insert(QStringLiteral("member_count"), active);
    // A plain member is granted chat and mail only; managers everything.
    QJsonObject permissions{{QStringLiteral("can_chat"), true}, {QStringLiteral("can_mail"), true}};
    for (const char *key : {"can_manage", "can_manage_projects", "can_manage_members",
                            "can_view_analytics", "can_view_notes", "can_view_crm"})
        permissions.insert(QLatin1String(key), manages);
    record.insert(QStringLiteral("permissions"), permissions);
    return record;
}

// Credits a charge at most once: an unknown or already paid charge returns before anything
// changes. Any other status is accepted here, and the pending check is made in settleCharge().
void WorkspaceStore::payCharge(const QString &chargeId)
{
    auto found = charges.find(chargeId);
    if (found == charges.end() || found->value(QStringLiteral("status")).toString() == "paid")
        return;
    found->insert(QStringLiteral("status"), QStringLiteral("paid"));
    found->insert(QStringLiteral("paid_at"), QStringLiteral("2024-05-03T10:00:00Z"));
    const QString workspaceId = found->value(QStringLiteral("business_id")).toString();
    // A missing or non-integer amount reads as 0, which leaves the balance as it was but still
    // adds a history entry.
    const qint64 amount = found->value(QStringLiteral("amount")).toInteger();
    // The balance has to be raised before the history entry is built, because balance_after reads
    // it back. A charge of 500000 on a balance of 1250000 records 1750000. A workspace with no
    // balance yet starts from 0.
    balances[workspaceId] += amount;
    histories[workspaceId].prepend(
        {{QStringLiteral("id"), QStringLiteral("t-") + chargeId},
         {QStringLiteral("amount"), amount},
         {QStringLiteral("kind"), QStringLiteral("charge")},
         {QStringLiteral("direction"), QStringLiteral("credit")},
         {QStringLiteral("balance_after"), balances.value(workspaceId)},
         {QStringLiteral("factor_id"), chargeId},
         {QStringLiteral("status"), QStringLiteral("paid")},
         {QStringLiteral("created_at"), QStringLiteral("2024-05-03T10:00:00Z")}});
}

// The result says whether the charge exists, not whether its status changed. False means an
// unknown id; a settled charge or an unrecognised status returns true with nothing altered.
bool WorkspaceStore::settleCharge(const QString &chargeId, const QString &status)
{
    auto found = charges.find(chargeId);
    if (found == charges.end())
        return false;
    // The first final status stands. A late "failed" cannot relabel a charge whose money is
    // already in the balance, and a late "paid" cannot credit one that was cancelled.
    if (found->value(QStringLiteral("status")).toString() != QLatin1String("pending"))
        return true;
    // Payment goes through payCharge() while the status is still pending. Setting "paid" here
    // first would make that method return early, without touching the balance or history.
    if (status == QLatin1String("paid"))
        payCharge(chargeId);
    else if (status == QLatin1String("failed") || status == QLatin1String("cancelled"))
        found->insert(QStringLiteral("status"), status);
    return true;
}

} // namespace vesk::dev

/*
 * Carries out the shell's workspace, project, member, user and billing operations against the
 * server and turns the answers into models. Many reads keep their result in memory, in the local
 * cache or in the session's stored list, and fall back on such a copy when the request fails.
 * Changes go to the server first, then the copies are rewritten or dropped so that the next read
 * is fresh. The repository may be destroyed while a coroutine is suspended, so a liveness guard is
 * taken at the start and checked after an await before members are used again.
 */
#include "dio_shell_repository.h"

#include "core/auth/auth_records.h"
#include "core/i18n/translation_service.h"
#include "core/logging/app_logger.h"
#include "core/logging/log_redaction.h"
#include "core/network/api_client.h"
#include "core/network/api_error.h"
#include "core/network/api_exception.h"
#include "core/network/connectivity_service.h"
#include "core/network/error_mapping.h"
#include "core/records/color_hex.h"
#include "core/records/json_fields.h"
#include "core/records/record_read_hooks.h"
#include "core/storage/local_cache_service.h"
#include "core/storage/secure_storage_service.h"
#include "projects/data/project_archived_not_deleted.h"
#include "projects/data/project_local_store.h"
#include "shell_api_paths.h"

#include <QDateTime>
#include <QFileInfo>
#include <QJsonArray>
#include <QRegularExpression>

#include <initializer_list>
#include <stdexcept>

namespace vesk {

namespace F = JsonFields;
namespace Paths = ShellApiPaths;

namespace {

// An answer of another shape than the operation reads: not an HTTP failure, but the request
// did not give what was asked for either.
class UnexpectedAnswer : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The common first step in reading an answer. It throws instead of returning an empty object, so a
// list or a bare value in the answer goes through the caller's failure handling and does not pass
// for a record with no fields.
QJsonObject objectOf(const ApiResponse &response)
{
    if (!response.data.isObject())
        throw UnexpectedAnswer("the answer is not a JSON object");
    return response.data.toObject();
}

// The map under the key when the answer has one there, else the answer itself.
QJsonObject unwrapped(const QJsonObject &answer, const char *key)
{
    // Lets one reader take both {"workspace": {...}} and the bare {...}. When the key holds
    // something other than an object, the whole answer is used, so the model reader then sees the
    // outer fields.
    const QJsonValue inner = answer.value(QLatin1String(key));
    return inner.isObject() ? inner.toObject() : answer;
}

// The entries of a list member; missing or not a list gives none. An entry that is not an
// object fails the read, as the wire readers are strict about kinds.
QList<QJsonObject> objectsOf(const QJsonValue &list)
{
    QList<QJsonObject> objects;
    if (!list.isArray())
        return objects;
    const QJsonArray array = list.toArray();
    for (const QJsonValue &entry : array) {
        // One bad entry fails the whole list, so a caller never works with a list that is silently
        // shorter than the one the server sent.
        if (!entry.isObject())
            throw UnexpectedAnswer("a list entry is not a JSON object");
        objects.append(entry.toObject());
    }
    return objects;
}

// The entries of a list answer: the answer itself when it is a list, else the list under the
// first of the keys the answer has. A value of another kind there, or an entry that is not an
// object, fails the read.
QList<QJsonObject> entriesOf(const QJsonValue &answer, std::initializer_list<const char *> keys)
{
    if (answer.isArray())
        return objectsOf(answer);
    // An answer that is neither a list nor an object becomes an empty object here, so none of the
    // keys is found and the result is an empty list, not a failure.
    const QJsonObject object = answer.toObject();
    // The order of the keys matters: the first one present decides, even when its list is empty,
    // and the later ones are not looked at.
    for (const char *key : keys) {
        const QString name = QString::fromLatin1(key);
        if (F::present(object, name))
            return objectsOf(*F::array(object, name));
    }
    return {};
}

// The failure as a log line shows it: kind, status and message, with addresses masked.
QString describe(const std::exception &error)
{
    QString text;
    // A status of 0 means there is no HTTP status to show, so it is left out. With a status of 402
    // the line reads as the type name, then " 402: " and the message.
    if (const auto *api = dynamic_cast<const ApiError *>(&error)) {
        text = apiErrorTypeName(api->type());
        if (api->status() != 0)
            text += QLatin1Char(' ') + QString::number(api->status());
        text += QStringLiteral(": ") + api->message();
    } else {
        text = QString::fromUtf8(error.what());
    }
    return LogRedaction::maskText(text);
}

// The bare text of the exception, for messages that go on to the caller inside an ApiException.
// Log lines use describe() instead, which adds the kind and masks the text.
QString ownText(const std::exception &error)
{
    return QString::fromUtf8(error.what());
}

// Matches groups of 8, 4, 4, 4 and 12 hex digits in either case, and nothing around them. The
// pattern is static so that it is compiled once. resolveUser() relies on this to skip the lookup
// for text that is already an id.
bool isUuid(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral(
        "^[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}$"));
    return pattern.match(text).hasMatch();
}

// Tells a refusal of the user id from other failures by the wording of the message. The callers
// pass the mapped message, so this works only where the mapping keeps the server's text. The
// server's phrase is a parameter because workspace creation and the two invitations are refused in
// different words. The comparison is case-sensitive.
bool refusesUnknownUser(const QString &message, const QString &serverPhrase)
{
    return message.contains(serverPhrase) || message.contains(QLatin1String("valid UUID")) ||
           message.contains(QLatin1String("Invalid pk"));
}

// Reads a bare value through the key-based reader by wrapping it under a throwaway key. Ids are
// read this way before they are compared, so that the comparison is between texts. It gives empty
// text when the reader finds nothing.
QString textOf(const QJsonValue &value)
{
    return F::anyAsText(QJsonObject{{QStringLiteral("v"), value}}, QStringLiteral("v"))
        .value_or(QString());
}

// Only manager has a name of its own here; whatever else the enum holds is sent as "member", so a
// new role needs its own case or it goes out as a plain member.
QString projectRoleWireName(AppProjectMemberRole role)
{
    return role == AppProjectMemberRole::manager ? QStringLiteral("manager")
                                                 : QStringLiteral("member");
}

// Stands in for a workspace the server could not be asked about. It grants what every
// member has (chat and mail) and nothing more: rights come only from the server.
WorkspaceModel substituteWorkspace(const QString &workspaceId)
{
    WorkspaceModel w;
    w.id = workspaceId;
    w.name = QStringLiteral("Workspace");
    w.isManager = false;
    w.permissions = WorkspacePermissions{};
    return w;
}

// Picks out the failures where no usable answer came over the link. An HTTP error such as 500 is
// not among them, because it shows that the server was reached; fetchCurrentUser() marks the app
// offline only on the strength of this.
bool lostConnection(const ApiError &error)
{
    switch (error.type()) {
    case ApiErrorType::connectionError:
    case ApiErrorType::connectionTimeout:
    case ApiErrorType::sendTimeout:
    case ApiErrorType::receiveTimeout:
        return true;
    default:
        return false;
    }
}

} // namespace

DioShellRepository::DioShellRepository(ApiClient &client, SecureStorageService &storage,
                                       LocalCacheService &cache, ConnectivityService &connectivity,
                                       const TranslationService &translations,
                                       std::shared_ptr<AppLogger> logger)
    : client_(client), storage_(storage), cache_(cache), connectivity_(connectivity),
      translations_(translations), logger_(std::move(logger))
{}

DioShellRepository::~DioShellRepository() = default;

void DioShellRepository::note(const QString &line) const
{
    logger_->debug(QStringLiteral("DioShellRepository: ") + line);
}

void DioShellRepository::noteFailure(const char *operation, const std::exception &error) const
{
    // An ApiError is logged as " error: " and anything else, such as an answer of the wrong shape,
    // as " unexpected error: ", so the log separates failed requests from answers that could not
    // be read.
    const bool answered = dynamic_cast<const ApiError *>(&error) != nullptr;
    note(QString::fromLatin1(operation) +
         (answered ? QStringLiteral(" error: ") : QStringLiteral(" unexpected error: ")) +
         describe(error));
}

QString DioShellRepository::translated(const char *key) const
{
    return translations_.translate(QString::fromLatin1(key));
}

MemberReadTexts DioShellRepository::memberTexts() const
{
    return {translated("common.user"), translated("common.just_now")};
}

// ---- The two cached copies of the workspace list ----

QCoro::Task<QList<QJsonObject>> DioShellRepository::sessionWorkspaces()
{
    // Nothing stored and a stored empty list both come back as an empty list, so callers cannot
    // tell the two apart. The rest of the class reads the stored list through this one method.
    const std::optional<QList<QJsonObject>> stored = co_await storage_.loadCachedWorkspaces();
    QList<QJsonObject> list = stored.value_or(QList<QJsonObject>());
    co_return list;
}

// Writes one workspace into the stored list. A match is replaced in its place, which keeps the
// order of the list. getWorkspaceDetail() and the edits differ in appendWhenAbsent: the first adds
// an unknown workspace, the edits leave the list alone. The workspace is taken by value because a
// reference could dangle once the coroutine suspends.
QCoro::Task<> DioShellRepository::replaceSessionWorkspace(WorkspaceModel workspace,
                                                          bool appendWhenAbsent)
{
    const Liveness::Guard alive = liveness_.guard();
    QList<QJsonObject> list = co_await sessionWorkspaces();
    alive.ensure();
    bool replaced = false;
    for (QJsonObject &entry : list) {
        // An id that is not a JSON string reads as empty text here and so does not match a real
        // workspace id.
        if (entry.value(QStringLiteral("id")).toString() == workspace.id) {
            entry = workspace.toJson();
            replaced = true;
            break;
        }
    }
    if (!replaced && !appendWhenAbsent)
        co_return;
    if (!replaced)
        list.append(workspace.toJson());
    co_await storage_.saveCachedWorkspaces(list);
}

// Removes a workspace from the stored list, from the local cache and from the maps keyed by its
// id. deleteWorkspace() and leaveWorkspace() call it only after the server agreed. A new map of
// per-workspace data needs its line here too, or its entry outlives the workspace.
QCoro::Task<> DioShellRepository::forgetWorkspace(QString workspaceId)
{
    const Liveness::Guard alive = liveness_.guard();
    QList<QJsonObject> list = co_await sessionWorkspaces();
    alive.ensure();
    list.removeIf([&](const QJsonObject &entry) {
        return entry.value(QStringLiteral("id")).toString() == workspaceId;
    });
    co_await storage_.saveCachedWorkspaces(list);
    alive.ensure();
    // The cache is rewritten only when it holds a list; a missing one is not replaced by an empty
    // one, which would read as a user without workspaces.
    if (auto cached = cache_.cachedWorkspaces()) {
        cached->removeIf([&](const QJsonObject &entry) {
            return entry.value(QStringLiteral("id")).toString() == workspaceId;
        });
        cache_.saveWorkspaces(*cached);
    }
    workspaceDetails_.remove(workspaceId);
    workspaceMemberLists_.remove(workspaceId);
    workspacePlans_.remove(workspaceId);
    walletBalances_.remove(workspaceId);
    walletHistories_.remove(workspaceId);
    ledgoraConnections_.remove(workspaceId);
}

QCoro::Task<QJsonObject> DioShellRepository::currentUserJson()
{
    // Without a stored user this gives an empty object, so callers test for the "id" key and do
    // not need a separate case for a missing user.
    const std::optional<QJsonObject> cached = co_await storage_.loadCachedUser();
    QJsonObject user = cached.value_or(QJsonObject());
    co_return user;
}

// ---- Workspaces ----

QCoro::Task<QList<WorkspaceModel>> DioShellRepository::getWorkspaces()
{
    const Liveness::Guard alive = liveness_.guard();
    // Calls that overlap share one request: a caller that finds one running waits for its result.
    // The shared pointer is copied first, because the member is reset when the request ends while
    // this coroutine may still be waiting on it.
    if (pendingWorkspaces_) {
        const auto flight = pendingWorkspaces_;
        QList<WorkspaceModel> shared = co_await joinFlight(flight);
        co_return shared;
    }
    const auto flight = std::make_shared<RequestFlight<QList<WorkspaceModel>>>();
    // Registered before the first await. If it came later, a second caller could get in between
    // and start a request of its own.
    pendingWorkspaces_ = flight;
    std::optional<QList<WorkspaceModel>> result;
    std::exception_ptr error;
    try {
        QList<WorkspaceModel> fetched = co_await fetchWorkspaces();
        result = fetched;
    } catch (...) {
        // Whatever was thrown is kept, since the flight has to land with either a result or an
        // error. If the exception left the method here, the callers that joined would not hear of
        // the end.
        error = std::current_exception();
    }
    // The flight is its waiters' own: they hear the answer even when the repository went.
    if (alive && pendingWorkspaces_ == flight)
        pendingWorkspaces_.reset();
    // Lands before the rethrow, so that waiters get the same error as the caller who started the
    // request. The member was reset just before, so a call made from now on starts a new request
    // instead of joining a finished one.
    flight->land(result, error);
    if (error)
        std::rethrow_exception(error);
    QList<WorkspaceModel> list = *result;
    co_return list;
}

// Tries the server, then the local cache, then the stored session list. A successful read
// overwrites both copies with the same objects. A failure reaches the caller only when neither
// copy has a workspace to show.
QCoro::Task<QList<WorkspaceModel>> DioShellRepository::fetchWorkspaces()
{
    const Liveness::Guard alive = liveness_.guard();
    std::optional<QList<WorkspaceModel>> fetched;
    QString failure;
    try {
        const ApiResponse response = co_await client_.get(QLatin1String(Paths::kBusinesses));
        alive.ensure();
        const QJsonObject answer = objectOf(response);
        // The list is taken from "workspaces", or from "projects" when the first is not a list. If
        // neither is, objectsOf() gives no entries and the read still counts as a success.
        QJsonValue list = answer.value(QStringLiteral("workspaces"));
        if (!list.isArray())
            list = answer.value(QStringLiteral("projects"));
        fetched = workspacesWithDefault(objectsOf(list));
    } catch (const ApiError &error) {
        alive.ensure();
        note(QStringLiteral("getWorkspaces network error: ") + describe(error));
        // Kept for later, not thrown here, because a saved copy may still answer. The text is used
        // only if both copies turn out empty.
        failure = mapErrorToMessage(error, translations_);
    } catch (const std::exception &error) {
        alive.ensure();
        note(QStringLiteral("getWorkspaces unexpected error: ") + describe(error));
        failure = ownText(error);
    }
    // Saving stands outside the try block, so a failure to store is not mistaken for a failed
    // request and does not send the read to the old copies.
    if (fetched) {
        QList<QJsonObject> objects;
        for (const WorkspaceModel &workspace : std::as_const(*fetched))
            objects.append(workspace.toJson());
        co_await storage_.saveCachedWorkspaces(objects);
        alive.ensure();
        cache_.saveWorkspaces(objects);
        QList<WorkspaceModel> list = *fetched;
        co_return list;
    }

    // An empty cached list does not count as an answer; the search goes on to the stored session
    // list.
    if (auto cached = cachedWorkspaceModels(cache_); cached && !cached->isEmpty())
        co_return *cached;
    const QList<QJsonObject> stored = co_await sessionWorkspaces();
    QList<WorkspaceModel> fromSession;
    // Entries are parsed one at a time so that one damaged entry costs only itself and the
    // remaining workspaces can still be shown.
    for (const QJsonObject &object : stored) {
        try {
            fromSession.append(WorkspaceModel::fromJson(object));
        } catch (const JsonTypeError &) {
            // A damaged entry of an old copy is left out.
        }
    }
    // Without a copy to stand in, an empty list would tell the shell that the user belongs
    // to no workspace, when the server was only out of reach.
    if (fromSession.isEmpty())
        throw ApiException(failure);
    co_return fromSession;
}

// Gives a workspace even when the request fails. The order is the held copy (unless forceRefresh),
// the server, the held copy again, the cached list, and last a substitute with minimal rights.
// Callers therefore get no error for an unreachable server, only less certain data.
QCoro::Task<WorkspaceModel> DioShellRepository::getWorkspaceDetail(QString workspaceId,
                                                                   bool forceRefresh)
{
    const Liveness::Guard alive = liveness_.guard();
    if (!forceRefresh && workspaceDetails_.contains(workspaceId)) {
        WorkspaceModel held = workspaceDetails_.value(workspaceId);
        co_return held;
    }
    std::optional<WorkspaceModel> fetched;
    try {
        const ApiResponse response = co_await client_.get(Paths::business(workspaceId));
        alive.ensure();
        fetched = WorkspaceModel::fromJson(unwrapped(objectOf(response), "workspace"));
    } catch (const std::exception &error) {
        alive.ensure();
        // Only logged: the fallbacks below answer instead. They come after the handler and not
        // inside it, with fetched still empty as the sign that the request gave nothing.
        noteFailure("getWorkspaceDetail", error);
    }
    if (fetched) {
        // The stored list is brought up to date before the copy in memory, and a workspace that it
        // lacks is appended.
        co_await replaceSessionWorkspace(*fetched, true);
        alive.ensure();
        workspaceDetails_.insert(workspaceId, *fetched);
        WorkspaceModel workspace = *fetched;
        co_return workspace;
    }
    // Reached after a failed forced refresh, or when another call filled the entry in the
    // meantime: an older copy is better than the substitute.
    if (workspaceDetails_.contains(workspaceId)) {
        WorkspaceModel held = workspaceDetails_.value(workspaceId);
        co_return held;
    }
    if (const auto cached = cachedWorkspaceModels(cache_)) {
        for (const WorkspaceModel &workspace : *cached)
            if (workspace.id == workspaceId)
                co_return workspace;
    }
    // The substitute is not put into workspaceDetails_, so the next call asks the server again and
    // is not stuck with the reduced rights.
    co_return substituteWorkspace(workspaceId);
}

// Resolves the invited people, creates the workspace, then puts it at the head of the stored list.
// Only the request and its reading are needed for success: a member list that cannot be read is
// dropped without failing the call.
QCoro::Task<WorkspaceModel> DioShellRepository::createWorkspace(QString name,
                                                                std::optional<QString> instructions,
                                                                QStringList memberIdentifiers)
{
    const Liveness::Guard alive = liveness_.guard();
    QJsonArray memberIds;
    for (const QString &identifier : std::as_const(memberIdentifiers)) {
        const QString trimmed = identifier.trimmed();
        if (trimmed.isEmpty())
            continue;
        // Text that cannot be resolved comes back unchanged and is sent as it is. The server then
        // refuses it, and the handler below turns that refusal into "user not found".
        const QString userId = co_await resolveUserId(trimmed, ResolveFor::workspace);
        alive.ensure();
        // Duplicates are checked after resolving, because two different identifiers can lead to
        // one person: a handle and the UUID behind it give the same id, and only one is sent.
        if (!memberIds.contains(userId))
            memberIds.append(userId);
    }
    QJsonObject body{{QStringLiteral("name"), name.trimmed()}};
    if (!memberIds.isEmpty())
        body.insert(QStringLiteral("member_user_ids"), memberIds);
    // Blank instructions are left out of the request altogether, whereas updateWorkspace() sends
    // them even when empty.
    if (instructions && !instructions->trimmed().isEmpty())
        body.insert(QStringLiteral("instructions"), instructions->trimmed());

    std::optional<WorkspaceModel> created;
    try {
        const ApiResponse response = co_await client_.post(QLatin1String(Paths::kBusinesses), body);
        alive.ensure();
        const QJsonObject answer = objectOf(response);
        QJsonObject object = unwrapped(answer, "workspace");
        // The flag stands beside the workspace object, not in it, so it has to be copied in before
        // the model is read. Only a JSON true counts; a text "true" or a number 1 leaves the
        // object as it came.
        if (answer.value(QStringLiteral("needs_activation")) == QJsonValue(true))
            object.insert(QStringLiteral("is_activated"), false);
        created = WorkspaceModel::fromJson(object);
        if (object.value(QStringLiteral("members")).isArray()) {
            // The inner handler keeps a bad member entry from reaching the outer one, which would
            // report a failure for a workspace that the server has already created.
            try {
                QList<WorkspaceMember> members;
                for (const QJsonObject &entry : objectsOf(object.value(QStringLiteral("members"))))
                    members.append(WorkspaceMember::fromJson(entry, memberTexts()));
                workspaceMemberLists_.insert(created->id, members);
            } catch (const std::exception &) {
                // The member list is a convenience; the workspace exists either way.
            }
        }
    } catch (const ApiError &error) {
        alive.ensure();
        const QString message = mapErrorToMessage(error, translations_);
        // The refusal is recognised in the mapped message and replaced by a text about the user.
        // Other messages pass through as mapped.
        throw ApiException(refusesUnknownUser(message, QStringLiteral("شناسه عضو معتبر نیست"))
                               ? translated("common.user_not_found")
                               : message);
    } catch (const std::exception &error) {
        alive.ensure();
        note(QStringLiteral("createWorkspace error: ") + describe(error));
        throw;
    }
    // The stored list is touched only once the creation has succeeded, and the new workspace goes
    // first, ahead of the older ones.
    QList<QJsonObject> list = co_await sessionWorkspaces();
    alive.ensure();
    list.prepend(created->toJson());
    co_await storage_.saveCachedWorkspaces(list);
    WorkspaceModel workspace = *created;
    co_return workspace;
}

// Sends only the pin flag and takes the whole workspace from the answer. An ApiError becomes an
// ApiException with the mapped message; other failures are passed on with their type unchanged.
QCoro::Task<WorkspaceModel> DioShellRepository::togglePinWorkspace(QString workspaceId, bool pinned)
{
    const Liveness::Guard alive = liveness_.guard();
    std::optional<WorkspaceModel> workspace;
    try {
        const QJsonObject body{{QStringLiteral("is_pinned"), pinned}};
        const ApiResponse response = co_await client_.patch(Paths::business(workspaceId), body);
        alive.ensure();
        workspace = WorkspaceModel::fromJson(unwrapped(objectOf(response), "workspace"));
    } catch (const ApiError &error) {
        alive.ensure();
        const QString message = mapErrorToMessage(error, translations_);
        note(QStringLiteral("togglePinWorkspace error: ") + message);
        throw ApiException(message);
    } catch (const std::exception &error) {
        alive.ensure();
        note(QStringLiteral("togglePinWorkspace unexpected error: ") + describe(error));
        throw;
    }
    // With false, a workspace missing from the stored list stays missing. The copy in
    // workspaceDetails_ is set in any case, so the next detail read shows the new pin state.
    co_await replaceSessionWorkspace(*workspace, false);
    alive.ensure();
    workspaceDetails_.insert(workspaceId, *workspace);
    WorkspaceModel result = *workspace;
    co_return result;
}

// Sends name and instructions together, both trimmed. Empty instructions are sent too, which is
// how a user's cleared text reaches the server. There is no handler here, so a caller receives the
// ApiError itself and not an ApiException with a mapped message.
QCoro::Task<WorkspaceModel> DioShellRepository::updateWorkspace(QString workspaceId, QString name,
                                                                QString instructions)
{
    const Liveness::Guard alive = liveness_.guard();
    const QJsonObject body{{QStringLiteral("name"), name.trimmed()},
                           {QStringLiteral("instructions"), instructions.trimmed()}};
    const ApiResponse response = co_await client_.patch(Paths::business(workspaceId), body);
    alive.ensure();
    const WorkspaceModel workspace =
        WorkspaceModel::fromJson(unwrapped(objectOf(response), "workspace"));
    co_await replaceSessionWorkspace(workspace, false);
    alive.ensure();
    workspaceDetails_.insert(workspaceId, workspace);
    co_return workspace;
}

// The local copies are dropped only after the server has deleted the workspace. Both kinds of
// failure leave as ApiException, so the workspace stays in the lists and the caller has a text to
// show.
QCoro::Task<> DioShellRepository::deleteWorkspace(QString workspaceId)
{
    const Liveness::Guard alive = liveness_.guard();
    try {
        co_await client_.del(Paths::business(workspaceId));
        alive.ensure();
    } catch (const ApiError &error) {
        alive.ensure();
        note(QStringLiteral("deleteWorkspace error: ") + describe(error));
        throw ApiException(mapErrorToMessage(error, translations_));
    } catch (const std::exception &error) {
        alive.ensure();
        note(QStringLiteral("deleteWorkspace unexpected error: ") + describe(error));
        throw ApiException(ownText(error));
    }
    co_await forgetWorkspace(workspaceId);
}

// Leaving is done by removing the current user from the members. It therefore needs the stored
// user's id, and fails before any request when there is none.
QCoro::Task<> DioShellRepository::leaveWorkspace(QString workspaceId)
{
    const Liveness::Guard alive = liveness_.guard();
    const QJsonObject user = co_await currentUserJson();
    alive.ensure();
    const QString userId = F::present(user, QStringLiteral("id"))
                               ? textOf(user.value(QStringLiteral("id")))
                               : QString();
    if (userId.isEmpty())
        throw ApiException(QStringLiteral("Current user not found"));
    // This throws when the server refuses, which keeps forgetWorkspace() below from hiding a
    // workspace that the user still belongs to.
    co_await removeWorkspaceMember(workspaceId, userId);
    alive.ensure();
    co_await forgetWorkspace(workspaceId);
}

// Sends the picture as a multipart part and returns its address, or empty text when the answer
// names none. The same address is written to the stored list, so screens that read from there show
// the new picture without a fresh request.
QCoro::Task<QString> DioShellRepository::uploadWorkspaceAvatar(QString workspaceId,
                                                               QByteArray image)
{
    const Liveness::Guard alive = liveness_.guard();
    ApiRequest request;
    request.method = "POST";
    request.path = Paths::businessAvatar(workspaceId);
    request.multipart = QList<MultipartField>{
        {QStringLiteral("avatar"), image, QStringLiteral("avatar.png"), "image/png"}};
    QString address;
    try {
        const ApiResponse response = co_await client_.send(request);
        alive.ensure();
        // The first of the three keys that gives a text wins. The value is passed through the
        // media hook before use, as the server may name the picture by a path and not by a full
        // address.
        const QString path =
            F::firstOf(objectOf(response), {"avatar_url", "avatar", "img"}, F::text)
                .value_or(QString())
                .trimmed();
        if (!path.isEmpty())
            address = recordReadHooks().mediaUrl(path);
    } catch (const ApiError &error) {
        alive.ensure();
        throw ApiException(mapErrorToMessage(error, translations_));
    }
    // The held detail still has the old picture. Dropping it makes the next getWorkspaceDetail()
    // ask the server.
    workspaceDetails_.remove(workspaceId);
    QList<QJsonObject> list = co_await sessionWorkspaces();
    alive.ensure();
    bool changed = false;
    for (QJsonObject &entry : list) {
        if (entry.value(QStringLiteral("id")).toString() == workspaceId) {
            // Both keys are written, so a reader finds the new address whichever of the two it
            // looks at first.
            entry.insert(QStringLiteral("avatar"), address);
            entry.insert(QStringLiteral("avatar_url"), address);
            changed = true;
        }
    }
    if (changed)
        co_await storage_.saveCachedWorkspaces(list);
    co_return address;
}

// ---- Members ----

QCoro::Task<QList<WorkspaceMember>> DioShellRepository::getWorkspaceMembers(QString workspaceId)
{
    // Gives the held list when there is one, with no way to force a refresh. Freshness depends on
    // the member changes, which drop the held list; a new operation that changes members has to do
    // the same.
    const Liveness::Guard alive = liveness_.guard();
    if (workspaceMemberLists_.contains(workspaceId)) {
        QList<WorkspaceMember> held = workspaceMemberLists_.value(workspaceId);
        co_return held;
    }
    try {
        const ApiResponse response = co_await client_.get(Paths::businessMembers(workspaceId));
        alive.ensure();
        const QList<QJsonObject> entries =
            objectsOf(objectOf(response).value(QStringLiteral("members")));
        // The stored user goes to the reader along with each entry. The email and handle are
        // lowered to lower case here, while the id is taken as it stands.
        const QJsonObject user = co_await currentUserJson();
        alive.ensure();
        MemberReadUser reader;
        if (F::present(user, QStringLiteral("id")))
            reader.id = textOf(user.value(QStringLiteral("id")));
        reader.email = user.value(QStringLiteral("email")).toString().toLower();
        reader.username = user.value(QStringLiteral("username_handle")).toString().toLower();
        QList<WorkspaceMember> members;
        for (const QJsonObject &entry : entries) {
            WorkspaceMember member =
                WorkspaceMember::fromMembershipJson(entry, reader, memberTexts());
            // People whose membership has ended are left out before the list is held, so later
            // reads do not see them either.
            if (!member.isRemoved())
                members.append(member);
        }
        workspaceMemberLists_.insert(workspaceId, members);
        co_return members;
    } catch (const std::exception &error) {
        alive.ensure();
        note(QStringLiteral("getWorkspaceMembers fallback: ") + describe(error));
    }
    // Reached only after a failure. The map is asked again because another call may have filled it
    // during the request; otherwise value() gives an empty list, so a failure does not reach the
    // caller as an exception.
    QList<WorkspaceMember> fallback = workspaceMemberLists_.value(workspaceId);
    co_return fallback;
}

// Resolves the typed identifier, sends the invitation and builds the member from whatever the
// answer contains, with a fallback for each part it lacks. The result is for immediate display;
// the held list is dropped so that the next read brings the server's own view.
QCoro::Task<WorkspaceMember> DioShellRepository::inviteWorkspaceMember(QString workspaceId,
                                                                       QString identifier,
                                                                       AppWorkspaceMemberRole role)
{
    const Liveness::Guard alive = liveness_.guard();
    const QString userId = co_await resolveUserId(identifier, ResolveFor::workspace);
    alive.ensure();
    const QString roleSent = workspaceMemberRoleWireName(role);
    WorkspaceMember member;
    try {
        const QJsonObject body{{QStringLiteral("user_id"), userId},
                               {QStringLiteral("role"), roleSent}};
        const ApiResponse response =
            co_await client_.post(Paths::businessMembers(workspaceId), body);
        alive.ensure();
        const QJsonObject object = unwrapped(objectOf(response), "member");
        const auto text = [&](const char *key) {
            return F::text(object, QString::fromLatin1(key));
        };
        // The server's role wins over the one requested. When the answer names none, the role that
        // was sent is read back through the same text conversion.
        member.role = workspaceMemberRoleFromText(text("role").value_or(roleSent).toLower());
        const QString avatar =
            F::firstOf(object, {"avatar_url", "avatar"}, F::text).value_or(QString()).trimmed();
        if (!avatar.isEmpty())
            member.avatarUrl = recordReadHooks().mediaUrl(avatar);

        // A complete name is preferred. Otherwise the first and last names are joined, leaving out
        // blank parts, so a lone last name has no space before it. After this step the optional
        // holds a value, possibly empty, which is why it is used unchecked further down.
        std::optional<QString> name = F::firstOf(object, {"display_name", "full_name"}, F::text);
        if (!name) {
            QStringList parts;
            for (const char *key : {"first_name", "last_name"}) {
                const QString part = text(key).value_or(QString()).trimmed();
                if (!part.isEmpty())
                    parts.append(part);
            }
            name = parts.join(QLatin1Char(' '));
        }
        const QString email = text("email").value_or(QString()).trimmed();
        const QString typedId = text("identifier").value_or(QString()).trimmed();
        const QString handle = text("username_handle").value_or(QString()).trimmed();
        const QString phone = text("phone").value_or(QString()).trimmed();
        // The order is email, identifier, handle, phone, then what the user typed. A handle gets
        // exactly one leading "@": both "sara" and "@sara" end up as "@sara".
        if (!email.isEmpty())
            member.identifier = email;
        else if (!typedId.isEmpty())
            member.identifier = typedId;
        else if (!handle.isEmpty())
            member.identifier =
                handle.startsWith(QLatin1Char('@')) ? handle : QLatin1Char('@') + handle;
        else if (!phone.isEmpty())
            member.identifier = phone;
        else
            member.identifier = identifier;

        member.status = text("status").value_or(QStringLiteral("invited")).toLower();
        // "user_id" comes first because "id" may belong to the membership and not to the person.
        // With neither, the member's userId keeps its default.
        const QString memberUserId =
            F::firstOf(object, {"user_id", "id"}, F::anyAsText).value_or(QString());
        if (!memberUserId.isEmpty())
            member.userId = memberUserId;
        // When the answer has no id, one is made from the current time in milliseconds so that the
        // entry has something to be told apart by. It means nothing to the server and lasts only
        // until the list is read again.
        member.id = F::anyAsText(object, QStringLiteral("id"))
                        .value_or(QStringLiteral("user_") +
                                  QString::number(QDateTime::currentMSecsSinceEpoch()));
        // Falls back on the identifier, so the entry is not shown without a name.
        member.name = !name->trimmed().isEmpty() ? name->trimmed() : member.identifier;
        member.joinedAt = translated("common.just_now");
    } catch (const ApiError &error) {
        alive.ensure();
        const QString message = mapErrorToMessage(error, translations_);
        throw ApiException(refusesUnknownUser(message, QStringLiteral("شناسه کاربر معتبر نیست"))
                               ? translated("common.user_not_found")
                               : message);
    } catch (const std::exception &error) {
        alive.ensure();
        note(QStringLiteral("inviteWorkspaceMember error: ") + describe(error));
        // The invitation may have been accepted even though its answer could not be read, so the
        // held list is dropped here as well. After an ApiError it is kept.
        workspaceMemberLists_.remove(workspaceId);
        throw;
    }
    workspaceMemberLists_.remove(workspaceId);
    co_return member;
}

// Also serves leaveWorkspace(), which passes the user's own id as memberId. Failures of either
// kind leave as ApiException.
QCoro::Task<> DioShellRepository::removeWorkspaceMember(QString workspaceId, QString memberId)
{
    const Liveness::Guard alive = liveness_.guard();
    // Dropped before the request is sent, so the next read asks the server whatever the outcome,
    // including a request that timed out after taking effect.
    workspaceMemberLists_.remove(workspaceId);
    try {
        // Nothing of the repository is used after a success, so there is no liveness check on this
        // path; the handlers do check, because they write to the log.
        co_await client_.del(Paths::businessMember(workspaceId, memberId));
    } catch (const ApiError &error) {
        alive.ensure();
        note(QStringLiteral("removeWorkspaceMember error: ") + describe(error));
        throw ApiException(mapErrorToMessage(error, translations_));
    } catch (const std::exception &error) {
        alive.ensure();
        note(QStringLiteral("removeWorkspaceMember error: ") + describe(error));
        throw ApiException(ownText(error));
    }
}

QCoro::Task<> DioShellRepository::updateWorkspaceMemberRole(QString workspaceId, QString memberId,
                                                            AppWorkspaceMemberRole role)
{
    const Liveness::Guard alive = liveness_.guard();
    // The held list goes before the request, as in removeWorkspaceMember(): after a failure it
    // would be uncertain which role the server has now.
    workspaceMemberLists_.remove(workspaceId);
    try {
        const QJsonObject body{{QStringLiteral("role"), workspaceMemberRoleWireName(role)}};
        co_await client_.patch(Paths::businessMemberRole(workspaceId, memberId), body);
    } catch (const ApiError &error) {
        alive.ensure();
        note(QStringLiteral("updateWorkspaceMemberRole error: ") + describe(error));
        throw ApiException(mapErrorToMessage(error, translations_));
    } catch (const std::exception &error) {
        alive.ensure();
        note(QStringLiteral("updateWorkspaceMemberRole error: ") + describe(error));
        throw ApiException(ownText(error));
    }
}

// ---- Invitations ----

QCoro::Task<QList<WorkspaceInvitation>> DioShellRepository::getPendingInvitations()
{
    // A failure is logged and gives an empty list, so the caller cannot tell it from having no
    // invitations.
    const Liveness::Guard alive = liveness_.guard();
    QList<WorkspaceInvitation> invitations;
    try {
        const ApiResponse response = co_await client_.get(QLatin1String(Paths::kInvites));
        alive.ensure();
        const InvitationReadTexts texts{translated("shell.workspace_fallback"),
                                        translated("common.user")};
        for (const QJsonObject &entry :
             objectsOf(objectOf(response).value(QStringLiteral("invites"))))
            invitations.append(WorkspaceInvitation::fromJson(entry, texts));
    } catch (const std::exception &error) {
        alive.ensure();
        note(QStringLiteral("getPendingInvitations error: ") + describe(error));
        // Entries are appended one by one, so a bad one may come after several good ones. Clearing
        // makes a failed read give nothing and not a part of the list.
        invitations.clear();
    }
    co_return invitations;
}

// Accepts the invitation and returns the joined workspace. When the answer contains the workspace,
// it is moved to the head of the stored list; when it does not, the details are fetched
// separately.
QCoro::Task<WorkspaceModel> DioShellRepository::acceptInvitation(QString workspaceId)
{
    const Liveness::Guard alive = liveness_.guard();
    std::optional<WorkspaceModel> joined;
    try {
        const ApiResponse response =
            co_await client_.post(Paths::acceptInvitation(workspaceId), {});
        alive.ensure();
        // An answer of another shape is not an error here, since the acceptance itself went
        // through. joined then stays empty and the details are asked for below.
        if (response.data.isObject()) {
            const QJsonValue workspace =
                response.data.toObject().value(QStringLiteral("workspace"));
            if (workspace.isObject())
                joined = WorkspaceModel::fromJson(workspace.toObject());
        }
    } catch (const ApiError &error) {
        alive.ensure();
        // A refused or unsent acceptance is not a membership: the caller must not show one.
        note(QStringLiteral("acceptInvitation error: ") + describe(error));
        throw ApiException(mapErrorToMessage(error, translations_));
    } catch (const std::exception &error) {
        alive.ensure();
        note(QStringLiteral("acceptInvitation unexpected error: ") + describe(error));
        throw;
    }
    if (!joined) {
        // Accepted, but the answer did not say what the workspace looks like.
        WorkspaceModel detail = co_await getWorkspaceDetail(workspaceId);
        co_return detail;
    }
    QList<QJsonObject> list = co_await sessionWorkspaces();
    alive.ensure();
    // Any older entry with the same id is taken out before the new one is put in front, so the
    // workspace appears only once.
    list.removeIf([&](const QJsonObject &entry) {
        return entry.value(QStringLiteral("id")).toString() == joined->id;
    });
    list.prepend(joined->toJson());
    co_await storage_.saveCachedWorkspaces(list);
    WorkspaceModel workspace = *joined;
    co_return workspace;
}

// Changes nothing held locally, as pending invitations are not kept. A refusal leaves as
// ApiException with the mapped message, other failures with their type unchanged.
QCoro::Task<> DioShellRepository::declineInvitation(QString workspaceId)
{
    const Liveness::Guard alive = liveness_.guard();
    try {
        co_await client_.post(Paths::declineInvitation(workspaceId), {});
    } catch (const ApiError &error) {
        alive.ensure();
        note(QStringLiteral("declineInvitation error: ") + describe(error));
        throw ApiException(mapErrorToMessage(error, translations_));
    } catch (const std::exception &error) {
        alive.ensure();
        note(QStringLiteral("declineInvitation unexpected error: ") + describe(error));
        throw;
    }
}

// ---- Projects ----

QCoro::Task<QList<ProjectModel>> DioShellRepository::getProjects(QString workspaceId)
{
    const Liveness::Guard alive = liveness_.guard();
    // One running request per workspace: loads of different workspaces go side by side, while a
    // second call for the same one waits for the first. value() gives a null pointer when nothing
    // is running.
    if (const auto running = pendingProjectLoads_.value(workspaceId)) {
        QList<ProjectModel> shared = co_await joinFlight(running);
        co_return shared;
    }
    const auto flight = std::make_shared<RequestFlight<QList<ProjectModel>>>();
    pendingProjectLoads_.insert(workspaceId, flight);
    std::optional<QList<ProjectModel>> result;
    std::exception_ptr error;
    try {
        QList<ProjectModel> fetched = co_await fetchProjects(workspaceId);
        result = fetched;
    } catch (...) {
        // The error is held until the flight has landed, so that those who joined get it too.
        error = std::current_exception();
    }
    // The flight is its waiters' own: they hear the answer even when the repository went.
    if (alive && pendingProjectLoads_.value(workspaceId) == flight)
        pendingProjectLoads_.remove(workspaceId);
    flight->land(result, error);
    if (error)
        std::rethrow_exception(error);
    QList<ProjectModel> list = *result;
    co_return list;
}

// Reads the projects of one workspace, adds what only the client knows, and saves the result. On
// failure it gives the cached list, or an empty one when there is none, so the failure itself is
// only logged.
QCoro::Task<QList<ProjectModel>> DioShellRepository::fetchProjects(QString workspaceId)
{
    const Liveness::Guard alive = liveness_.guard();
    try {
        const ApiResponse response = co_await client_.get(Paths::projects(workspaceId));
        alive.ensure();
        const QJsonValue list = objectOf(response).value(QStringLiteral("projects"));
        QList<ProjectModel> projects;
        if (list.isArray()) {
            const QJsonArray entries = list.toArray();
            for (const QJsonValue &entry : entries) {
                // Unlike objectsOf(), this skips an entry that is not an object and keeps the rest
                // of the list.
                if (!entry.isObject())
                    continue;
                const ProjectModel project =
                    ProjectModel::fromJson(entry.toObject(), translations_, workspaceId);
                // Remembered so that later calls which get only a project id can find its
                // workspace through findWorkspaceIdForProject() without a search.
                projectWorkspaceIds_.insert(project.id, workspaceId);
                projects.append(project);
            }
        }
        // The client's sections are put into the list before it is saved. In the other order the
        // cached copy, which stands in after a failed read, would lack them.
        ProjectLocalStore(cache_).applySections(workspaceId, projects);
        saveProjectModels(cache_, workspaceId, projects);
        co_return projects;
    } catch (const ApiError &error) {
        alive.ensure();
        note(QStringLiteral("getProjects network error: ") + describe(error));
    } catch (const std::exception &error) {
        alive.ensure();
        note(QStringLiteral("getProjects unexpected error: ") + describe(error));
    }
    co_return cachedProjectModels(cache_, translations_, workspaceId)
        .value_or(QList<ProjectModel>());
}

// Finds the workspace of a project without a request: the id passed in, then the remembered one,
// then the projects listed inside the stored workspaces. A hit is remembered. It gives nothing
// when all three fail, and the caller decides whether that is an error.
QCoro::Task<std::optional<QString>>
DioShellRepository::findWorkspaceIdForProject(QString projectId, std::optional<QString> workspaceId)
{
    const Liveness::Guard alive = liveness_.guard();
    // A workspace id that is passed in is taken without a check and replaces the remembered one.
    // An empty text counts as none given.
    if (workspaceId && !workspaceId->isEmpty()) {
        projectWorkspaceIds_.insert(projectId, *workspaceId);
        co_return workspaceId;
    }
    if (projectWorkspaceIds_.contains(projectId))
        co_return projectWorkspaceIds_.value(projectId);
    const QList<QJsonObject> workspaces = co_await sessionWorkspaces();
    alive.ensure();
    for (const QJsonObject &workspace : workspaces) {
        const QJsonValue id = workspace.value(QStringLiteral("id"));
        if (!id.isString() || id.toString().isEmpty())
            continue;
        // A workspace without a "projects" list gives an empty array here and is passed over.
        const QJsonArray projects = workspace.value(QStringLiteral("projects")).toArray();
        for (const QJsonValue &project : projects) {
            if (project.isObject() &&
                textOf(project.toObject().value(QStringLiteral("id"))) == projectId) {
                projectWorkspaceIds_.insert(projectId, id.toString());
                co_return id.toString();
            }
        }
    }
    co_return std::nullopt;
}

// The strict form of findWorkspaceIdForProject(), for changes: it gives a workspace id that is not
// empty or throws a translated "not found". Reads such as getProjectFiles() use the lenient form
// and return an empty list.
QCoro::Task<QString> DioShellRepository::requireProjectWorkspace(QString projectId,
                                                                 std::optional<QString> workspaceId)
{
    const Liveness::Guard alive = liveness_.guard();
    // A change that cannot be sent must fail, never look saved.
    if (projectId.trimmed().isEmpty())
        throw ApiException(translated("workspace.error_not_found"));
    const std::optional<QString> workspace =
        co_await findWorkspaceIdForProject(projectId, workspaceId);
    alive.ensure();
    if (!workspace || workspace->isEmpty())
        throw ApiException(translated("workspace.error_not_found"));
    QString found = *workspace;
    co_return found;
}

// Loads the cached list, lets the caller change it and saves it again, with no suspension in
// between. Without a cached list nothing is written: a list started from a single change would
// later pass for the whole workspace.
void DioShellRepository::updateCachedProjects(
    const QString &workspaceId, const std::function<void(QList<ProjectModel> &)> &change)
{
    auto cached = cachedProjectModels(cache_, translations_, workspaceId);
    if (!cached)
        return;
    change(*cached);
    saveProjectModels(cache_, workspaceId, *cached);
}

// Creates the project, fills the gaps in the answer with what the user chose, and puts it first in
// the cached list. The icon and the colour are sent only when they come out as text that is not
// empty.
QCoro::Task<ProjectModel> DioShellRepository::createProject(QString workspaceId, QString name,
                                                            std::optional<QString> description,
                                                            QString iconName,
                                                            std::optional<QColor> color)
{
    const Liveness::Guard alive = liveness_.guard();
    // The same trimmed name is sent as "name" and as "title"; updateProject() does so too, and the
    // two should stay in step.
    QJsonObject body{{QStringLiteral("name"), name.trimmed()},
                     {QStringLiteral("title"), name.trimmed()}};
    if (description && !description->trimmed().isEmpty())
        body.insert(QStringLiteral("description"), description->trimmed());
    const QString icon = recordReadHooks().iconName(iconName);
    if (!icon.isEmpty())
        body.insert(QStringLiteral("icon"), icon);
    if (const auto hex = colorToHex(color); hex && !hex->isEmpty())
        body.insert(QStringLiteral("color"), *hex);

    ProjectModel project;
    try {
        const ApiResponse response = co_await client_.post(Paths::projects(workspaceId), body);
        alive.ensure();
        project = ProjectModel::fromJson(unwrapped(objectOf(response), "project"), translations_,
                                         workspaceId);
    } catch (const ApiError &error) {
        alive.ensure();
        const QString message = mapErrorToMessage(error, translations_);
        note(QStringLiteral("createProject failed: ") + message);
        throw ApiException(message);
    } catch (const std::exception &error) {
        alive.ensure();
        note(QStringLiteral("createProject error: ") + describe(error));
        throw;
    }
    // The server may leave the icon out of its answer. The user's choice is then kept, under the
    // name that was passed in and not the converted one that was sent.
    if (!project.icon || project.icon->isEmpty())
        project.icon = iconName.isEmpty() ? std::nullopt : std::optional<QString>(iconName);
    if (!project.color)
        project.color = color;
    project.sectionsAndWorkflowsEnabled = false;
    projectWorkspaceIds_.insert(project.id, workspaceId);
    // Changes the cache only if this workspace already has a list there.
    updateCachedProjects(workspaceId, [&](QList<ProjectModel> &list) { list.prepend(project); });
    co_return project;
}

// Finds the workspace, sends only the pin flag through patchProject(), and replaces the cached
// entry with the answer. If either step throws, the cache keeps the earlier state.
QCoro::Task<ProjectModel> DioShellRepository::togglePinProject(QString projectId, bool pinned,
                                                               std::optional<QString> workspaceId)
{
    const Liveness::Guard alive = liveness_.guard();
    const QString found = co_await requireProjectWorkspace(projectId, workspaceId);
    alive.ensure();
    const QJsonObject body{{QStringLiteral("is_pinned"), pinned}};
    const ProjectModel project = co_await patchProject(found, projectId, body, "togglePinProject");
    alive.ensure();
    replaceCachedProject(found, project);
    co_return project;
}

// Saves a project either as a whole or, with statusOnly, just its status. The returned project
// mixes the server's answer with the fields that are copied back from the argument, and the same
// mixture goes into the cache.
QCoro::Task<ProjectModel> DioShellRepository::updateProject(ProjectModel project, bool statusOnly)
{
    const Liveness::Guard alive = liveness_.guard();
    const QString found = co_await requireProjectWorkspace(project.id, project.workspaceId);
    alive.ensure();
    QJsonObject body;
    // Only the status is sent, so a change of status cannot overwrite a name or a description that
    // someone else edited since this copy was read.
    if (statusOnly) {
        body.insert(QStringLiteral("status"), project.status);
    } else {
        body.insert(QStringLiteral("name"), project.name.trimmed());
        body.insert(QStringLiteral("title"), project.name.trimmed());
        // A description that is not set is left out, so the server is told nothing about it. One
        // that is set but empty is sent, which clears it. The system prompt works the same way.
        if (project.description)
            body.insert(QStringLiteral("description"), project.description->trimmed());
        if (project.systemPrompt)
            body.insert(QStringLiteral("system_prompt"), project.systemPrompt->trimmed());
        // Unlike the two optional texts above, the icon and the colour are sent even when unset,
        // as empty text, so removing them reaches the server.
        body.insert(QStringLiteral("icon"),
                    recordReadHooks().iconName(project.icon.value_or(QString())));
        body.insert(QStringLiteral("color"), colorToHex(project.color).value_or(QString()));
        body.insert(QStringLiteral("is_pinned"), project.isPinned);
    }
    const QString projectId = project.id;
    ProjectModel saved = co_await patchProject(found, projectId, body, "updateProject");
    alive.ensure();
    // What only the client keeps, and what the user just chose, wins over the answer.
    saved.color = project.color;
    saved.icon = project.icon;
    saved.isPinned = project.isPinned;
    saved.isFavorite = project.isFavorite;
    saved.sectionsAndWorkflowsEnabled = project.sectionsAndWorkflowsEnabled;
    saved.sections = project.sections;
    // The server keeps no sections: the client's copy is what the next read gives back.
    if (!statusOnly)
        ProjectLocalStore(cache_).saveSections(
            found, project.id, project.sections ? *project.sections : QList<ProjectSection>());
    // Comes after the client's fields were copied back; a cached entry made from the bare answer
    // would lose them.
    replaceCachedProject(found, saved);
    co_return saved;
}

// The request shared by togglePinProject() and updateProject(). It leaves the cache to them,
// because they differ in what they keep from the answer. The operation name serves only the log;
// it is a plain pointer used after a suspension, so callers should pass a string literal.
QCoro::Task<ProjectModel> DioShellRepository::patchProject(QString workspaceId, QString projectId,
                                                           QJsonObject body, const char *operation)
{
    const Liveness::Guard alive = liveness_.guard();
    const QString path = Paths::project(workspaceId, projectId);
    try {
        const ApiResponse response = co_await client_.patch(path, body);
        alive.ensure();
        ProjectModel project = ProjectModel::fromJson(unwrapped(objectOf(response), "project"),
                                                      translations_, workspaceId);
        co_return project;
    } catch (const ApiError &error) {
        alive.ensure();
        const QString message = mapErrorToMessage(error, translations_);
        note(QString::fromLatin1(operation) + QStringLiteral(" error: ") + message);
        throw ApiException(message);
    } catch (const std::exception &error) {
        alive.ensure();
        note(QString::fromLatin1(operation) + QStringLiteral(" unexpected error: ") +
             describe(error));
        throw;
    }
}

// Replaces the entry in place, so the order stays. A project that is not in the cached list is not
// added.
void DioShellRepository::replaceCachedProject(const QString &workspaceId,
                                              const ProjectModel &project)
{
    updateCachedProjects(workspaceId, [&project](QList<ProjectModel> &list) {
        for (ProjectModel &entry : list)
            if (entry.id == project.id)
                entry = project;
    });
}

// Deletes a project, and when the server demands that it be archived first, archives it and tries
// once more. It ends in one of three ways: deleted, with local traces removed; archived only,
// reported by an exception type of its own; or refused, with the first failure's message.
QCoro::Task<> DioShellRepository::deleteProject(QString projectId,
                                                std::optional<QString> workspaceId)
{
    const Liveness::Guard alive = liveness_.guard();
    // A project that cannot be deleted must not vanish from the screen as if it were.
    const QString found = co_await requireProjectWorkspace(projectId, workspaceId);
    alive.ensure();
    const std::optional<QString> workspace = found;
    const QString path = Paths::project(*workspace, projectId);
    // The error is copied out of the handler because the second attempt has to await requests, and
    // C++ does not allow co_await inside a catch block.
    std::optional<ApiError> failure;
    try {
        co_await client_.del(path);
        alive.ensure();
    } catch (const ApiError &error) {
        alive.ensure();
        failure = error;
    } catch (const std::exception &error) {
        alive.ensure();
        note(QStringLiteral("deleteProject unexpected error: ") + describe(error));
        throw;
    }
    if (failure) {
        const QString message = mapErrorToMessage(*failure, translations_);
        bool deleted = false;
        bool archived = false;
        // The archive rule is recognised by status 400 together with one of two phrases in the
        // mapped message. Any other refusal goes straight to the ApiException below.
        if (failure->status() == 400 && (message.contains(QStringLiteral("تمام نشده")) ||
                                         message.contains(QStringLiteral("آرشیو")))) {
            note(QStringLiteral("Project must be archived before deletion. Archiving project ") +
                 projectId + QStringLiteral("..."));
            try {
                const QJsonObject archive{{QStringLiteral("status"), QStringLiteral("archived")}};
                co_await client_.patch(path, archive);
                alive.ensure();
                // Set between the two requests so that the outcomes can be told apart. If the
                // patch fails, archived stays false and the first error is reported; if only the
                // second delete fails, archived is true and deleted is false.
                archived = true;
                co_await client_.del(path);
                alive.ensure();
                deleted = true;
            } catch (const std::exception &error) {
                alive.ensure();
                note(QStringLiteral("auto-archive and retry delete error: ") + describe(error));
            }
        }
        // This case has its own exception because the project did change: the caller must neither
        // remove it nor show it as before.
        if (archived && !deleted) {
            // The project now lives on archived; the cache must not bring back the old status.
            updateCachedProjects(*workspace, [&](QList<ProjectModel> &list) {
                for (ProjectModel &entry : list)
                    if (entry.id == projectId)
                        entry.status = QStringLiteral("archived");
            });
            note(QStringLiteral("deleteProject: archived but not deleted: ") + projectId);
            throw ProjectArchivedNotDeleted(projectId, translated("projects.delete_archived_only"));
        }
        if (!deleted) {
            note(QStringLiteral("deleteProject error: ") + message);
            // The message is that of the first delete, since the failure of the archive attempt
            // was only logged.
            throw ApiException(message);
        }
    }
    // Reached only when one of the two deletes succeeded. The remembered workspace, the client's
    // own data and the cached entry go together, so that no fallback read brings the project back.
    projectWorkspaceIds_.remove(projectId);
    ProjectLocalStore(cache_).forgetProject(*workspace, projectId);
    updateCachedProjects(*workspace, [&](QList<ProjectModel> &list) {
        list.removeIf([&](const ProjectModel &entry) { return entry.id == projectId; });
    });
}

QCoro::Task<QList<UserLookupResult>>
DioShellRepository::getProjectSelectableMembers(QString workspaceId, QString query,
                                                std::shared_ptr<CancelToken> cancelToken)
{
    // Lists the people who can be added to a project, filtered by the query. Failures give an
    // empty list, which suits a search that runs while the user types.
    const Liveness::Guard alive = liveness_.guard();
    QList<UserLookupResult> people;
    ApiRequest request = ApiRequest::get(Paths::projectSelectableMembers(workspaceId, query));
    request.cancelToken = std::move(cancelToken);
    try {
        const ApiResponse response = co_await client_.send(std::move(request));
        for (const QJsonObject &entry :
             objectsOf(objectOf(response).value(QStringLiteral("members"))))
            people.append(UserLookupResult::fromJson(entry));
    } catch (const ApiError &error) {
        alive.ensure();
        // A cancelled request is an expected end and is not logged as a failure; the caller still
        // gets an empty list.
        if (error.type() != ApiErrorType::cancelled)
            noteFailure("getProjectSelectableMembers", error);
        people.clear();
    } catch (const std::exception &error) {
        alive.ensure();
        noteFailure("getProjectSelectableMembers", error);
        people.clear();
    }
    co_return people;
}

// Asks the server each time and uses the held list only when that fails. With no held list the
// error is passed on, so that a failed read does not look like a project without files.
QCoro::Task<QList<ProjectFile>>
DioShellRepository::getProjectFiles(QString projectId, std::optional<QString> workspaceId)
{
    const Liveness::Guard alive = liveness_.guard();
    const std::optional<QString> workspace =
        co_await findWorkspaceIdForProject(projectId, workspaceId);
    alive.ensure();
    // An unknown workspace means there is no address to ask, and the result is an empty list, not
    // an error.
    if (!workspace)
        co_return QList<ProjectFile>();
    std::exception_ptr failure;
    try {
        const ApiResponse response =
            co_await client_.get(Paths::projectFiles(*workspace, projectId));
        alive.ensure();
        QList<ProjectFile> files;
        for (const QJsonObject &entry :
             objectsOf(objectOf(response).value(QStringLiteral("files"))))
            files.append(ProjectFile::fromJson(entry));
        projectFileLists_.insert(projectId, files);
        co_return files;
    } catch (const std::exception &error) {
        alive.ensure();
        noteFailure("getProjectFiles", error);
        // The original exception is kept with its type, so what is rethrown below is exactly what
        // the request or the reader threw.
        failure = std::current_exception();
    }
    if (!projectFileLists_.contains(projectId))
        std::rethrow_exception(failure);
    QList<ProjectFile> held = projectFileLists_.value(projectId);
    co_return held;
}

// Uploads one file from the disk and adds it to the held list. The workspace and the file are
// checked before the request is built, so these two problems are reported without any traffic.
QCoro::Task<ProjectFile>
DioShellRepository::uploadProjectFile(QString projectId, QString filePath, QString fileName,
                                      std::optional<QString> workspaceId,
                                      std::shared_ptr<CancelToken> cancelToken,
                                      std::function<void(qint64 sent, qint64 total)> onProgress)
{
    const Liveness::Guard alive = liveness_.guard();
    const QString found = co_await requireProjectWorkspace(projectId, workspaceId);
    alive.ensure();
    const std::optional<QString> workspace = found;
    const QFileInfo source(filePath);
    // isFile() also turns away directories and paths that do not exist. The transport opens the
    // file later, while sending, so without this test the problem would show only then.
    if (!source.isFile() || !source.isReadable())
        throw ApiException(translated("projects.file_unreadable"));
    ApiRequest request;
    request.method = "POST";
    request.path = Paths::projectFiles(*workspace, projectId);
    // Streamed from the disk: the transport reads the file as it sends it.
    MultipartField part{QStringLiteral("file"), {}, fileName, {}};
    // Made absolute because the file is read later; a relative path would depend on the working
    // directory at that moment.
    part.filePath = source.absoluteFilePath();
    request.multipart = QList<MultipartField>{part};
    request.cancelToken = std::move(cancelToken);
    request.onSendProgress = std::move(onProgress);
    ProjectFile file;
    try {
        const ApiResponse response = co_await client_.send(request);
        alive.ensure();
        file = ProjectFile::fromJson(unwrapped(objectOf(response), "file"));
    } catch (const ApiError &error) {
        alive.ensure();
        // Status 402 is given a text of its own about the storage limit; the other failures get
        // their mapped message.
        if (error.status() == 402)
            throw ApiException(translated("workspace.storage_limit_exceeded"));
        throw ApiException(mapErrorToMessage(error, translations_));
    }
    // operator[] starts a list when none is held. getProjectFiles() still asks the server first,
    // so this list matters only when that request fails.
    projectFileLists_[projectId].append(file);
    co_return file;
}

// The file leaves the held list only after the server has deleted it. An unknown workspace throws
// before anything is sent.
QCoro::Task<> DioShellRepository::deleteProjectFile(QString projectId, QString fileId,
                                                    std::optional<QString> workspaceId)
{
    const Liveness::Guard alive = liveness_.guard();
    const QString found = co_await requireProjectWorkspace(projectId, workspaceId);
    alive.ensure();
    const std::optional<QString> workspace = found;
    try {
        co_await client_.del(Paths::projectFile(*workspace, projectId, fileId));
        alive.ensure();
    } catch (const ApiError &error) {
        alive.ensure();
        throw ApiException(mapErrorToMessage(error, translations_));
    }
    if (projectFileLists_.contains(projectId))
        projectFileLists_[projectId].removeIf(
            [&](const ProjectFile &file) { return file.id == fileId; });
}

// ---- Project members ----

QCoro::Task<QList<AppProjectMember>> DioShellRepository::getProjectMembers(QString projectId)
{
    const Liveness::Guard alive = liveness_.guard();
    // An empty held list is treated as not held, so a project that seems to have no members is
    // asked about again at each call.
    if (!projectMemberLists_.value(projectId).isEmpty()) {
        QList<AppProjectMember> held = projectMemberLists_.value(projectId);
        // Job titles are the client's: one saved since the list was read shows all the same.
        ProjectLocalStore(cache_).applyJobTitles(projectWorkspaceIds_.value(projectId), projectId,
                                                 held);
        co_return held;
    }
    const std::optional<QString> workspace = co_await findWorkspaceIdForProject(projectId, {});
    alive.ensure();
    if (workspace) {
        try {
            const ApiResponse response =
                co_await client_.get(Paths::projectMembers(*workspace, projectId));
            alive.ensure();
            const QList<QJsonObject> entries =
                objectsOf(objectOf(response).value(QStringLiteral("members")));
            // The user's id is needed before the entries are read, as it lets the reader mark
            // which member is the current user.
            const QJsonObject user = co_await currentUserJson();
            alive.ensure();
            const QString userId = F::present(user, QStringLiteral("id"))
                                       ? textOf(user.value(QStringLiteral("id")))
                                       : QString();
            QList<AppProjectMember> members;
            for (const QJsonObject &entry : entries)
                members.append(AppProjectMember::fromJson(entry, translations_, userId));
            // Applied before the list is held, so that the job titles are in both the held copy
            // and the returned one.
            ProjectLocalStore(cache_).applyJobTitles(*workspace, projectId, members);
            projectMemberLists_.insert(projectId, members);
            co_return members;
        } catch (const ApiError &error) {
            alive.ensure();
            note(QStringLiteral("getProjectMembers error: ") + describe(error));
        } catch (const std::exception &error) {
            alive.ensure();
            note(QStringLiteral("getProjectMembers unexpected error: ") + describe(error));
        }
    }
    // Reached when the workspace is unknown or the request failed. It gives what is held by now,
    // or an empty list.
    QList<AppProjectMember> held = projectMemberLists_.value(projectId);
    co_return held;
}

// Adds a person to a project and returns the member to show. The steps are: resolve the text to an
// exact person, send the id, look for that person in the answer, re-read the list if needed, and
// otherwise build the member from what was resolved. A job title is saved locally at the end.
QCoro::Task<AppProjectMember> DioShellRepository::inviteProjectMember(QString projectId,
                                                                      QString identifier,
                                                                      QString jobTitle,
                                                                      AppProjectMemberRole role)
{
    const Liveness::Guard alive = liveness_.guard();
    const QString typed = identifier.trimmed();
    const QString failed = QStringLiteral("Failed to invite member.");
    const std::optional<QString> workspace = co_await findWorkspaceIdForProject(projectId, {});
    alive.ensure();
    if (!workspace)
        throw ApiException(failed);
    const ResolvedUser resolved = co_await resolveUser(typed, ResolveFor::project);
    alive.ensure();
    // Access goes only to the person the user named exactly; a near match is someone else,
    // and the typed text itself (a phone or an address) must not reach the server or its log.
    if (!resolved.exact || resolved.id.isEmpty())
        throw ApiException(translated("common.user_not_found"));
    const QString userId = resolved.id;
    const QJsonObject user = co_await currentUserJson();
    alive.ensure();
    const QString currentUserId = F::present(user, QStringLiteral("id"))
                                      ? textOf(user.value(QStringLiteral("id")))
                                      : QString();

    // Both forms are lowered to lower case once, since field() also lowers what it reads. The
    // comparison below therefore ignores case.
    const QString u = userId.toLower();
    const QString i = typed.toLower();
    // Gives no value for a missing key, and an empty optional is not equal to any text. A missing
    // field can therefore not match by accident, as an empty string might.
    const auto field = [](const QJsonObject &object, const char *key) -> std::optional<QString> {
        if (!F::present(object, QString::fromLatin1(key)))
            return std::nullopt;
        return textOf(object.value(QLatin1String(key))).toLower();
    };
    // Recognises the invited person by id, by the id of a nested user, by identifier or by email.
    // The "@" may be on either side: typed "Sara" matches the identifier "@sara", and typed
    // "@sara" matches "sara".
    const auto matches = [&](const QJsonObject &entry) {
        const QJsonValue nested = entry.value(QStringLiteral("user"));
        const auto identifierField = field(entry, "identifier");
        const auto emailField = field(entry, "email");
        return field(entry, "id") == u || field(entry, "user_id") == u ||
               (nested.isObject() && field(nested.toObject(), "id") == u) ||
               (identifierField && (*identifierField == u || *identifierField == i ||
                                    *identifierField == QLatin1Char('@') + i ||
                                    i == QLatin1Char('@') + *identifierField)) ||
               (emailField && (*emailField == u || *emailField == i));
    };
    const auto invitee = [&](const QList<QJsonObject> &entries) -> std::optional<QJsonObject> {
        for (const QJsonObject &entry : entries)
            if (matches(entry))
                return entry;
        return std::nullopt;
    };

    std::optional<QJsonObject> chosen;
    try {
        const QJsonObject body{{QStringLiteral("user_id"), userId},
                               {QStringLiteral("role"), projectRoleWireName(role)}};
        const ApiResponse response =
            co_await client_.post(Paths::projectMembers(*workspace, projectId), body);
        alive.ensure();
        const QJsonObject answer = objectOf(response);
        QList<QJsonObject> entries;
        const QJsonValue list = answer.value(QStringLiteral("members"));
        // The answer may contain the project's whole member list or just the new member; both are
        // brought into one list. Entries that are not objects are skipped.
        if (list.isArray()) {
            const QJsonArray array = list.toArray();
            for (const QJsonValue &entry : array)
                if (entry.isObject())
                    entries.append(entry.toObject());
        } else if (answer.value(QStringLiteral("member")).isObject()) {
            entries.append(answer.value(QStringLiteral("member")).toObject());
        }
        // This throw is caught below as a std::exception and reaches the caller as the general
        // failure text.
        if (entries.isEmpty())
            throw UnexpectedAnswer("the answer names no member");
        // May stay empty even though entries came back, when none of them matches the invited
        // person. That case is dealt with after the handlers.
        chosen = invitee(entries);
        // The held list no longer tells who is in the project: the next read asks again.
        projectMemberLists_.remove(projectId);
    } catch (const ApiError &error) {
        alive.ensure();
        const QString message = mapErrorToMessage(error, translations_);
        throw ApiException(refusesUnknownUser(message, QStringLiteral("شناسه کاربر معتبر نیست"))
                               ? translated("common.user_not_found")
                               : message);
    } catch (const std::exception &error) {
        alive.ensure();
        note(QStringLiteral("inviteProjectMember error: ") + describe(error));
        throw ApiException(failed);
    }

    // The server took the person but its answer does not show them: another entry of the list
    // is someone else. The list read afresh may show them; else they are who was resolved.
    if (!chosen && !resolved.person) {
        // Runs only when resolving gave an id but no details, as it does for a typed UUID. A
        // failure here is just logged, because the invitation itself has already gone through.
        try {
            const ApiResponse response =
                co_await client_.get(Paths::projectMembers(*workspace, projectId));
            alive.ensure();
            chosen = invitee(objectsOf(objectOf(response).value(QStringLiteral("members"))));
        } catch (const std::exception &error) {
            alive.ensure();
            note(QStringLiteral("inviteProjectMember re-read error: ") + describe(error));
        }
    }
    AppProjectMember member;
    try {
        if (chosen) {
            member = AppProjectMember::fromJson(*chosen, translations_, currentUserId);
        } else {
            // Built from what is known locally: the resolved id serves as both member and user id,
            // the role is the one requested and the status is taken to be active. For a typed UUID
            // that was not found in either list, the name is the translated word for a user.
            member.id = userId;
            member.userId = userId;
            member.role = role;
            member.status = QStringLiteral("active");
            member.isCurrentUser = userId == currentUserId;
            member.fullName = resolved.person ? resolved.person->displayName() : QString();
            if (member.fullName.trimmed().isEmpty())
                member.fullName = translated("common.user");
            if (resolved.person) {
                // When the person has no email, the handle takes its place in the email field, so
                // there is still something to tell people of the same name apart.
                if (!resolved.person->email.isEmpty())
                    member.email = resolved.person->email;
                else if (!resolved.person->handle().isEmpty())
                    member.email = resolved.person->handle();
                if (!resolved.person->avatar.isEmpty())
                    member.avatar = resolved.person->avatar;
            }
        }
    } catch (const std::exception &error) {
        note(QStringLiteral("inviteProjectMember error: ") + describe(error));
        throw ApiException(failed);
    }
    // The title is stored under member.id, the key that updateProjectMember() and
    // removeProjectMember() use through their memberId. A blank title is not stored.
    if (!jobTitle.trimmed().isEmpty()) {
        member.jobTitle = jobTitle.trimmed();
        ProjectLocalStore(cache_).saveJobTitle(*workspace, projectId, member.id, member.jobTitle);
    }
    co_return member;
}

// Changes the role on the server, the job title locally, or both. When the role change throws, the
// title is not saved, so a failed call leaves no half of the change behind.
QCoro::Task<> DioShellRepository::updateProjectMember(QString projectId, QString memberId,
                                                      std::optional<AppProjectMemberRole> role,
                                                      std::optional<QString> jobTitle)
{
    const Liveness::Guard alive = liveness_.guard();
    // The server keeps roles only; a job title stays with the client's own copy, saved once the
    // role (if any) went through.
    if (role)
        co_await updateProjectMemberRole(projectId, memberId, *role);
    alive.ensure();
    // A missing or blank title leaves the saved one as it is; this method cannot be used to clear
    // it.
    if (jobTitle && !jobTitle->trimmed().isEmpty()) {
        const QString workspace = co_await requireProjectWorkspace(projectId, std::nullopt);
        alive.ensure();
        ProjectLocalStore(cache_).saveJobTitle(workspace, projectId, memberId, jobTitle);
    }
}

// Sends the new role and drops the held member list, so that the next read shows the role the
// server has. The list is kept when the request fails, since the handlers leave before that step.
QCoro::Task<> DioShellRepository::updateProjectMemberRole(QString projectId, QString memberId,
                                                          AppProjectMemberRole role)
{
    const Liveness::Guard alive = liveness_.guard();
    const QString failed = QStringLiteral("Failed to update member role.");
    const std::optional<QString> workspace = co_await findWorkspaceIdForProject(projectId, {});
    alive.ensure();
    if (!workspace)
        throw ApiException(failed);
    try {
        const QJsonObject body{{QStringLiteral("role"), projectRoleWireName(role)}};
        co_await client_.patch(Paths::projectMemberRole(*workspace, projectId, memberId), body);
        alive.ensure();
        projectMemberLists_.remove(projectId);
    } catch (const ApiError &error) {
        alive.ensure();
        const QString message = mapErrorToMessage(error, translations_);
        note(QStringLiteral("updateProjectMemberRole error: ") + message);
        throw ApiException(message);
    } catch (const std::exception &error) {
        alive.ensure();
        note(QStringLiteral("updateProjectMemberRole unexpected error: ") + describe(error));
        throw ApiException(failed);
    }
}

// Removes a member on the server, then the held list and the person's saved job title.
QCoro::Task<> DioShellRepository::removeProjectMember(QString projectId, QString memberId)
{
    const Liveness::Guard alive = liveness_.guard();
    const QString failed = QStringLiteral("Failed to remove member.");
    const std::optional<QString> workspace = co_await findWorkspaceIdForProject(projectId, {});
    alive.ensure();
    if (!workspace)
        throw ApiException(failed);
    try {
        co_await client_.del(Paths::projectMember(*workspace, projectId, memberId));
        alive.ensure();
        projectMemberLists_.remove(projectId);
        // Passing no title clears the client's copy. The server does not hold titles, so nothing
        // else would remove it, and it could be shown again for the same member id.
        ProjectLocalStore(cache_).saveJobTitle(*workspace, projectId, memberId, std::nullopt);
    } catch (const ApiError &error) {
        alive.ensure();
        const QString message = mapErrorToMessage(error, translations_);
        note(QStringLiteral("removeProjectMember error: ") + message);
        throw ApiException(message);
    } catch (const std::exception &error) {
        alive.ensure();
        note(QStringLiteral("removeProjectMember unexpected error: ") + describe(error));
        throw ApiException(failed);
    }
}

// ---- Users ----

QCoro::Task<QString> DioShellRepository::resolveUserId(QString identifier, ResolveFor variant)
{
    // Gives only the id and leaves out whether the match was exact. For an unknown person that id
    // is the typed text itself, so it suits callers who let the server judge.
    // inviteProjectMember() needs the exact flag and calls resolveUser() directly.
    const ResolvedUser resolved = co_await resolveUser(std::move(identifier), variant);
    QString id = resolved.id;
    co_return id;
}

// Turns typed text into a user id. A UUID is taken as it is, otherwise the lookup address is
// asked, and the search is used only when that request fails. When no one is found, the trimmed
// text comes back with exact set to false, and each caller decides what that means.
QCoro::Task<DioShellRepository::ResolvedUser> DioShellRepository::resolveUser(QString identifier,
                                                                              ResolveFor variant)
{
    const Liveness::Guard alive = liveness_.guard();
    const QString typed = identifier.trimmed();
    if (isUuid(typed))
        co_return ResolvedUser{typed, std::nullopt, true};
    // An empty id is refused in both variants. An id that starts with "mock_" is accepted for
    // projects but not for workspaces, where the person then counts as not found.
    const auto usable = [&](const QString &id) {
        return !id.isEmpty() &&
               (variant == ResolveFor::project || !id.startsWith(QLatin1String("mock_")));
    };
    bool lookupFailed = false;
    try {
        const ApiResponse response = co_await client_.get(Paths::userLookup(typed));
        alive.ensure();
        if (response.data.isObject()) {
            const QJsonObject person = unwrapped(response.data.toObject(), "user");
            const QString id = F::present(person, QStringLiteral("id"))
                                   ? textOf(person.value(QStringLiteral("id")))
                                   : QString();
            if (usable(id)) {
                std::optional<UserLookupResult> found;
                try {
                    found = UserLookupResult::fromJson(person);
                } catch (const std::exception &) {
                    // The id is enough to invite; the rest only names the person.
                }
                co_return ResolvedUser{id, found, true};
            }
        }
    } catch (const std::exception &) {
        alive.ensure();
        // Only noted here, because the search that follows has to be awaited and co_await cannot
        // stand in a catch block.
        lookupFailed = true;
    }
    // The lookup did answer, but without a usable person. That is taken as final, and the search
    // is not tried.
    if (!lookupFailed)
        co_return ResolvedUser{typed, std::nullopt, false};
    // Only someone the user named exactly may be given access; the directory's best guess
    // for a mistyped name is someone else.
    const QList<UserLookupResult> found = co_await searchUsers(typed);
    for (const UserLookupResult &person : found) {
        // The first exact match settles the matter. If its id is not usable, the result is "not
        // found" and the remaining people are not looked at.
        if (person.matchesExactly(typed)) {
            if (usable(person.id))
                co_return ResolvedUser{person.id, person, true};
            co_return ResolvedUser{typed, std::nullopt, false};
        }
    }
    co_return ResolvedUser{typed, std::nullopt, false};
}

// Searches the directory for people. Failures and cancelled requests give an empty list, so
// resolveUser() can call this without a handler of its own.
QCoro::Task<QList<UserLookupResult>>
DioShellRepository::searchUsers(QString query, std::shared_ptr<CancelToken> cancelToken)
{
    const Liveness::Guard alive = liveness_.guard();
    const QString trimmed = query.trimmed();
    QList<UserLookupResult> people;
    // Fewer than two characters after trimming give no request at all, so " a " returns an empty
    // list at once.
    if (trimmed.size() < 2)
        co_return people;
    ApiRequest request = ApiRequest::get(Paths::searchUsers(trimmed));
    request.cancelToken = std::move(cancelToken);
    try {
        const ApiResponse response = co_await client_.send(std::move(request));
        for (const QJsonObject &entry :
             objectsOf(objectOf(response).value(QStringLiteral("users"))))
            people.append(UserLookupResult::fromJson(entry));
    } catch (const ApiError &error) {
        alive.ensure();
        if (error.type() != ApiErrorType::cancelled)
            note(QStringLiteral("searchUsers error: ") + describe(error));
        // Drops the people read before a failure, so the result is either the complete answer or
        // nothing.
        people.clear();
    } catch (const std::exception &error) {
        alive.ensure();
        note(QStringLiteral("searchUsers unexpected error: ") + describe(error));
        people.clear();
    }
    co_return people;
}

QCoro::Task<UserProfile> DioShellRepository::getCurrentUser()
{
    const Liveness::Guard alive = liveness_.guard();
    // The callback may not be set, hence the test; without it, or when it reports nothing running,
    // the method goes on to its own request.
    const ProfileFlight running = runningProfileFetch_ ? runningProfileFetch_() : nullptr;
    if (running) {
        // The sign-in side's fetch answers this read too: its user, or its failure, which the
        // shell must hear rather than a second answer of its own.
        const std::optional<UserProfile> joined = co_await joinFlight(running);
        alive.ensure();
        // A joined fetch can end without a user and without an error. In that case the read goes
        // on below as if none had been running.
        if (joined) {
            UserProfile user = *joined;
            co_return user;
        }
    }
    // Tested after the await above, during which another caller may have started a request. From
    // here to the registration below there is no suspension, so two requests cannot start side by
    // side.
    if (pendingCurrentUser_) {
        const auto flight = pendingCurrentUser_;
        UserProfile shared = co_await joinFlight(flight);
        co_return shared;
    }
    const auto flight = std::make_shared<RequestFlight<UserProfile>>();
    pendingCurrentUser_ = flight;
    std::optional<UserProfile> result;
    std::exception_ptr error;
    try {
        UserProfile fetched = co_await fetchCurrentUser();
        result = fetched;
    } catch (...) {
        error = std::current_exception();
    }
    // The flight is its waiters' own: they hear the answer even when the repository went.
    if (alive && pendingCurrentUser_ == flight)
        pendingCurrentUser_.reset();
    // Lands with the user or the error before the rethrow, as in getWorkspaces(), so those who
    // joined are released in both cases.
    flight->land(result, error);
    if (error)
        std::rethrow_exception(error);
    UserProfile user = *result;
    co_return user;
}

// Reads the signed-in user from the server, and from the stored copy when that fails. With neither
// a token nor a stored user it throws; with a token but no readable data it returns an empty
// profile.
QCoro::Task<UserProfile> DioShellRepository::fetchCurrentUser()
{
    const Liveness::Guard alive = liveness_.guard();
    const std::optional<QString> token = co_await storage_.getAccessToken();
    alive.ensure();
    // Without a token the request would be pointless, so the stored user is the only source. A
    // damaged one throws here, whereas the fallback at the end of the method puts up with it.
    if (!token || token->isEmpty()) {
        const std::optional<QJsonObject> cached = co_await storage_.loadCachedUser();
        alive.ensure();
        if (!cached)
            throw ApiException(QStringLiteral("No authenticated user session found."));
        co_return AuthUser::fromJson(*cached).toUserProfile(translations_);
    }

    ApiRequest request = ApiRequest::get(QLatin1String(Paths::kProfile));
    request.setHeader("Authorization", "Bearer " + token->toUtf8());
    // Four seconds to send and four to answer: the shell must not wait on a dead link.
    request.sendTimeout = std::chrono::seconds(4);
    request.receiveTimeout = std::chrono::seconds(4);
    std::optional<AuthUser> fresh;
    try {
        const ApiResponse response = co_await client_.send(request);
        alive.ensure();
        // Any other status that arrives without an exception leaves fresh empty, so the stored
        // user is used.
        if (response.status == 200) {
            const QJsonObject answer = objectOf(response);
            // The user may be nested under "user" or be the answer itself.
            const QJsonValue nested = answer.value(QStringLiteral("user"));
            const QJsonObject object = nested.isObject() ? nested.toObject() : answer;
            const AuthUser user = AuthUser::fromJson(object);
            // A user without an id is no user: it must not replace the one we know.
            if (user.id.isEmpty())
                throw UnexpectedAnswer("the profile answer names no user id");
            fresh = user;
        }
    } catch (const ApiError &error) {
        alive.ensure();
        note(QStringLiteral("Fetching user profile error: ") + describe(error));
        // Only a lost link marks the app offline. A refusal by the server or an unreadable answer
        // leaves the connectivity state as it was.
        if (lostConnection(error))
            connectivity_.markOffline(describe(error));
    } catch (const std::exception &error) {
        alive.ensure();
        note(QStringLiteral("Fetching user profile unexpected error: ") + describe(error));
    }
    if (fresh) {
        // Stored outside the try block, so that a storage failure is not logged as a failed fetch.
        // The app is marked online only after a complete and readable profile.
        co_await storage_.saveCachedUser(fresh->toJson());
        alive.ensure();
        connectivity_.markOnline();
        co_return fresh->toUserProfile(translations_);
    }
    const std::optional<QJsonObject> cached = co_await storage_.loadCachedUser();
    alive.ensure();
    if (cached) {
        try {
            co_return AuthUser::fromJson(*cached).toUserProfile(translations_);
        } catch (const std::exception &) {
            // An unreadable cached user is no user.
        }
    }
    co_return UserProfile{};
}

// ---- Wallet and plans ----

template <typename Record>
QCoro::Task<Record>
DioShellRepository::readHeldRecord(QHash<QString, Record> &held, QString workspaceId,
                                   bool forceRefresh, QString path, const char *operation,
                                   std::function<Record(const QJsonObject &)> read)
{
    // The read shared by the wallet balance and the plan. It gives the held record unless
    // forceRefresh is set, else asks the server, and falls back on the held record when that
    // fails. held refers to a map inside the repository, so it may be touched after an await only
    // once the guard has been checked.
    const Liveness::Guard alive = liveness_.guard();
    if (!forceRefresh && held.contains(workspaceId)) {
        const Record kept = held.value(workspaceId);
        co_return kept;
    }
    QString failure;
    try {
        const ApiResponse response = co_await client_.get(path);
        alive.ensure();
        // The record is read inside the try block, so an answer that cannot be parsed is handled
        // like a failed request and does not replace the held record.
        const Record record = read(objectOf(response));
        held.insert(workspaceId, record);
        co_return record;
    } catch (const std::exception &error) {
        alive.ensure();
        noteFailure(operation, error);
        failure = mapErrorToMessage(error, translations_);
    }
    // With nothing held, the caller gets an exception and not a default record, whose zeros would
    // look like real figures.
    if (!held.contains(workspaceId))
        throw ApiException(failure);
    const Record kept = held.value(workspaceId);
    co_return kept;
}

QCoro::Task<WalletBalance> DioShellRepository::getWalletBalance(QString workspaceId,
                                                                bool forceRefresh)
{
    // Without a balance we have seen, the balance is unknown; 0 would be a claim.
    const QString path = Paths::walletBalance(workspaceId);
    // Gives the plain function the std::function type that readHeldRecord() expects. The helper
    // does the request, the holding and the fallback; this method adds only the address and the
    // map.
    const std::function<WalletBalance(const QJsonObject &)> read = &WalletBalance::fromJson;
    const WalletBalance balance = co_await readHeldRecord<WalletBalance>(
        walletBalances_, workspaceId, forceRefresh, path, "getWalletBalance", read);
    co_return balance;
}

QCoro::Task<QList<WalletTransaction>> DioShellRepository::getWalletHistory(QString workspaceId,
                                                                           bool forceRefresh)
{
    // Works like readHeldRecord() but for a list, and with a softer ending: when the request fails
    // and nothing is held, it returns an empty history and does not throw.
    const Liveness::Guard alive = liveness_.guard();
    if (!forceRefresh && walletHistories_.contains(workspaceId)) {
        QList<WalletTransaction> held = walletHistories_.value(workspaceId);
        co_return held;
    }
    try {
        const ApiResponse response = co_await client_.get(Paths::walletHistory(workspaceId));
        alive.ensure();
        // The charges may come as a bare list or under one of four keys, tried in the order given.
        // An entry that is not an object fails the read, and the held history is used.
        QList<WalletTransaction> history;
        for (const QJsonObject &entry :
             entriesOf(response.data, {"history", "charges", "results", "transactions"}))
            history.append(WalletTransaction::fromJson(entry));
        walletHistories_.insert(workspaceId, history);
        co_return history;
    } catch (const std::exception &error) {
        alive.ensure();
        noteFailure("getWalletHistory", error);
    }
    QList<WalletTransaction> held = walletHistories_.value(workspaceId);
    co_return held;
}

QCoro::Task<std::optional<LedgoraConnection>>
DioShellRepository::getLedgoraConnection(QString workspaceId, bool forceRefresh)
{
    const Liveness::Guard alive = liveness_.guard();
    // Asks whether the key exists, not whether its value is set, because "no connection" is also
    // held. A workspace without one is therefore not asked about again until a refresh is forced.
    if (!forceRefresh && ledgoraConnections_.contains(workspaceId))
        co_return ledgoraConnections_.value(workspaceId);
    std::optional<LedgoraConnection> connection;
    try {
        const ApiResponse response = co_await client_.get(Paths::ledgoraConnection(workspaceId));
        alive.ensure();
        if (response.data.isObject())
            connection = LedgoraConnection::fromJson(response.data.toObject());
    } catch (const std::exception &error) {
        alive.ensure();
        noteFailure("getLedgoraConnection", error);
        connection.reset();
    }
    // The result is stored whatever it is, so an answer that is not an object and a failed request
    // are both held as no connection. forceRefresh asks the server again.
    ledgoraConnections_.insert(workspaceId, connection);
    co_return connection;
}

QCoro::Task<WalletCharge> DioShellRepository::createWalletCharge(QString workspaceId, qint64 amount)
{
    const Liveness::Guard alive = liveness_.guard();
    // Declared outside the try block so that only the request is covered by the handler. A problem
    // in reading the charge leaves with its own type.
    ApiResponse response;
    try {
        const QJsonObject body{{QStringLiteral("amount"), amount}};
        response = co_await client_.post(Paths::walletCharge(workspaceId), body);
        alive.ensure();
    } catch (const ApiError &error) {
        alive.ensure();
        throw ApiException(mapErrorToMessage(error, translations_));
    }
    // Dropped before the answer is read: once the server has accepted the request, the held
    // figures may be out of date even if the charge cannot be parsed.
    walletBalances_.remove(workspaceId);
    walletHistories_.remove(workspaceId);
    co_return WalletCharge::fromJson(objectOf(response));
}

// Asks for the state of a charge, first under its workspace and then at the address without one.
// An empty workspaceId goes straight to the second. Only the second failure reaches the caller.
QCoro::Task<WalletCharge> DioShellRepository::verifyWalletCharge(QString chargeId,
                                                                 QString workspaceId)
{
    const Liveness::Guard alive = liveness_.guard();
    std::optional<WalletCharge> charge;
    if (!workspaceId.isEmpty()) {
        try {
            const ApiResponse response =
                co_await client_.get(Paths::walletChargeInvoice(workspaceId, chargeId));
            alive.ensure();
            // An answer that cannot be read counts as a failure as well and leads to the second
            // address.
            charge = WalletCharge::fromJson(objectOf(response));
        } catch (const std::exception &) {
            alive.ensure();
            // The older, workspace-free address answers for the same charge.
        }
    }
    if (!charge) {
        ApiResponse response;
        try {
            response = co_await client_.get(Paths::walletChargeInvoiceRelative(chargeId));
            alive.ensure();
        } catch (const ApiError &error) {
            alive.ensure();
            throw ApiException(mapErrorToMessage(error, translations_));
        }
        charge = WalletCharge::fromJson(objectOf(response));
    }
    // Only a paid charge changes the balance, so the held figures stay while it is pending.
    // Without a workspace id there is no entry to drop.
    if (charge->isPaid() && !workspaceId.isEmpty()) {
        walletBalances_.remove(workspaceId);
        walletHistories_.remove(workspaceId);
    }
    WalletCharge result = *charge;
    co_return result;
}

QCoro::Task<QList<BillingPlan>> DioShellRepository::getBillingPlans(bool forceRefresh)
{
    const Liveness::Guard alive = liveness_.guard();
    // An empty held catalogue does not count, so the server is asked again.
    if (!forceRefresh && billingPlans_ && !billingPlans_->isEmpty()) {
        QList<BillingPlan> held = *billingPlans_;
        co_return held;
    }
    try {
        const ApiResponse response = co_await client_.get(QLatin1String(Paths::kBillingPlans));
        alive.ensure();
        QList<BillingPlan> plans;
        for (const QJsonObject &entry : entriesOf(response.data, {"plans"}))
            plans.append(BillingPlan::fromJson(entry));
        // An empty catalogue is a hiccup of the server, not the end of every plan.
        if (!plans.isEmpty())
            billingPlans_ = plans;
    } catch (const std::exception &error) {
        alive.ensure();
        noteFailure("getBillingPlans", error);
    }
    // After a failed or empty answer this is the last catalogue that had plans in it, or an empty
    // list if there has been none. The caller gets no exception.
    QList<BillingPlan> held = billingPlans_.value_or(QList<BillingPlan>());
    co_return held;
}

QCoro::Task<WorkspacePlanInfo> DioShellRepository::getWorkspaceMyPlan(QString workspaceId,
                                                                      bool forceRefresh)
{
    // An unknown plan is not the base plan: limits shown from it would be made up.
    const QString path = Paths::myPlan(workspaceId);
    // Translated before the request and captured by value, so the reader that runs after the await
    // does not need the repository for it.
    const QString baseTier = translated("workspace.plans_tab.base_tier_title");
    const std::function<WorkspacePlanInfo(const QJsonObject &)> read =
        [baseTier](const QJsonObject &json) { return WorkspacePlanInfo::fromJson(json, baseTier); };
    // Throws when the request fails and no plan is held for the workspace; the caller has to show
    // that the plan is unknown.
    const WorkspacePlanInfo plan = co_await readHeldRecord<WorkspacePlanInfo>(
        workspacePlans_, workspaceId, forceRefresh, path, "getWorkspaceMyPlan", read);
    co_return plan;
}

// Subscribes the workspace to a plan by its code. It returns nothing, so the caller has to read
// the plan again to show it. An ApiError leaves as ApiException with the mapped message.
QCoro::Task<> DioShellRepository::subscribeToPlan(QString workspaceId, QString planCode)
{
    const Liveness::Guard alive = liveness_.guard();
    try {
        const QJsonObject body{{QStringLiteral("plan_code"), planCode}};
        co_await client_.post(Paths::subscribe(workspaceId), body);
        alive.ensure();
    } catch (const ApiError &error) {
        alive.ensure();
        throw ApiException(mapErrorToMessage(error, translations_));
    }
    // A new plan can change the limits, the workspace's details, the balance and the history, so
    // these four held copies are dropped together. After a refusal they stay, since the throw
    // above comes first.
    workspacePlans_.remove(workspaceId);
    workspaceDetails_.remove(workspaceId);
    walletBalances_.remove(workspaceId);
    walletHistories_.remove(workspaceId);
}

} // namespace vesk

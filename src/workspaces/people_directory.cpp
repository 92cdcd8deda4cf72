/*
 * Chooses between two repository searches by whether a workspace id is given, and turns any
 * exception from them into nullopt. Callers can thus tell a failed search from one that found
 * nobody, which is an empty list.
 */
#include "workspaces/people_directory.h"

#include "core/network/cancel_token.h"
#include "workspaces/data/shell_repository.h"

namespace vesk {

PeopleDirectory::PeopleDirectory(ShellRepository &repository, QObject *parent)
    : QObject(parent), repository_(repository)
{}

// The parameters are values because the coroutine still needs them after the caller's own strings
// are gone.
QCoro::Task<std::optional<QList<UserLookupResult>>>
PeopleDirectory::find(QString workspaceId, QString query, std::shared_ptr<CancelToken> cancelToken)
{
    std::optional<QList<UserLookupResult>> found;
    try {
        if (workspaceId.isEmpty()) {
            QList<UserLookupResult> people =
                co_await repository_.searchUsers(query, std::move(cancelToken));
            found = people;
        } else {
            QList<UserLookupResult> people = co_await repository_.getProjectSelectableMembers(
                workspaceId, query, std::move(cancelToken));
            found = people;
        }
    } catch (...) {
        found.reset();
    }
    co_return found;
}

} // namespace vesk

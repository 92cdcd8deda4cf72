#include "workspaces/people_directory.h"

#include "workspaces/data/shell_repository.h"

namespace vesk {

PeopleDirectory::PeopleDirectory(ShellRepository &repository, QObject *parent)
    : QObject(parent), repository_(repository)
{}

QCoro::Task<std::optional<QList<UserLookupResult>>> PeopleDirectory::find(QString workspaceId,
                                                                          QString query)
{
    std::optional<QList<UserLookupResult>> found;
    try {
        if (workspaceId.isEmpty()) {
            QList<UserLookupResult> people = co_await repository_.searchUsers(query);
            found = people;
        } else {
            QList<UserLookupResult> people =
                co_await repository_.getProjectSelectableMembers(workspaceId, query);
            found = people;
        }
    } catch (...) {
        found.reset();
    }
    co_return found;
}

} // namespace vesk

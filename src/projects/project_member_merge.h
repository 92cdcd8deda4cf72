#pragma once

#include "app_project_member.h"

#include <QList>
#include <QString>

#include <optional>

namespace vesk {

// How a member list read back from the server after a member change becomes the list shown.
// The server keeps roles only, so the job titles the client knows are carried over onto the
// list it answers with; every rule matches members by id.
namespace ProjectMemberMerge {

// Each member of `fresh` that has no job title takes the one the member with its id has in
// `current`. The whole of a refresh.
QList<AppProjectMember> carryOver(const QList<AppProjectMember> &fresh,
                                  const QList<AppProjectMember> &current);

// A change patched into the current list when nothing could be read back: the member takes the
// given role, and the given job title when it is not blank (trimmed); others stay.
QList<AppProjectMember> edited(const QList<AppProjectMember> &current, const QString &memberId,
                               std::optional<AppProjectMemberRole> role,
                               const std::optional<QString> &jobTitle);

// A change merged into the list read back: the member takes the given role and job title, or
// keeps the server's; every other member follows carryOver.
QList<AppProjectMember> editMerged(const QList<AppProjectMember> &fresh,
                                   const QList<AppProjectMember> &current, const QString &memberId,
                                   std::optional<AppProjectMemberRole> role,
                                   const std::optional<QString> &jobTitle);

// An invitation merged into the list read back: the invited member takes the job title it was
// invited with; every other member follows carryOver.
QList<AppProjectMember> inviteMerged(const QList<AppProjectMember> &fresh,
                                     const QList<AppProjectMember> &current,
                                     const AppProjectMember &invited);

// An invitation patched into the current list when nothing could be read back: it replaces the
// member with its id, or is appended.
QList<AppProjectMember> withInvited(const QList<AppProjectMember> &current,
                                    const AppProjectMember &invited);

} // namespace ProjectMemberMerge

} // namespace vesk

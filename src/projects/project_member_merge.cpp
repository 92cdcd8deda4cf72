/*
 * Builds the member list to show from a list just read and the list held before, as plain
 * functions that return new lists and leave their arguments alone. The merging functions walk
 * `fresh`, so its order and its membership win, and a member found only in `current` drops out.
 * The patching ones start from a copy of `current` instead. Known job titles travel through
 * carriedOver, which the three merges share.
 */
#include "project_member_merge.h"

namespace vesk::ProjectMemberMerge {

namespace {

// The pointer aims into `list`, so it holds only while that list lives unchanged. Null means no
// such id; of duplicates the first wins.
const AppProjectMember *findById(const QList<AppProjectMember> &list, const QString &id)
{
    for (const AppProjectMember &member : list)
        if (member.id == id)
            return &member;
    return nullptr;
}

AppProjectMember carriedOver(const AppProjectMember &member, const QList<AppProjectMember> &current)
{
    // Tests whether a title is set, not whether it is blank: a set but empty title counts and
    // stays.
    if (member.jobTitle)
        return member;
    const AppProjectMember *known = findById(current, member.id);
    if (!known || !known->jobTitle)
        return member;
    return member.copyWith(known->jobTitle, std::nullopt);
}

} // namespace

QList<AppProjectMember> carryOver(const QList<AppProjectMember> &fresh,
                                  const QList<AppProjectMember> &current)
{
    QList<AppProjectMember> merged;
    merged.reserve(fresh.size());
    for (const AppProjectMember &member : fresh)
        merged.append(carriedOver(member, current));
    return merged;
}

QList<AppProjectMember> edited(const QList<AppProjectMember> &current, const QString &memberId,
                               std::optional<AppProjectMemberRole> role,
                               const std::optional<QString> &jobTitle)
{
    // Stays unset for a blank title, so "  " leaves the old title in place while " Lead " becomes
    // "Lead".
    std::optional<QString> title;
    if (jobTitle && !jobTitle->trimmed().isEmpty())
        title = jobTitle->trimmed();
    QList<AppProjectMember> list = current;
    for (AppProjectMember &member : list)
        if (member.id == memberId)
            member = member.copyWith(title, role);
    return list;
}

QList<AppProjectMember> editMerged(const QList<AppProjectMember> &fresh,
                                   const QList<AppProjectMember> &current, const QString &memberId,
                                   std::optional<AppProjectMemberRole> role,
                                   const std::optional<QString> &jobTitle)
{
    QList<AppProjectMember> merged;
    merged.reserve(fresh.size());
    // The edited member skips carriedOver: with no `jobTitle` given it shows what `fresh` holds,
    // not the title in `current`.
    for (const AppProjectMember &member : fresh)
        merged.append(member.id == memberId ? member.copyWith(jobTitle, role)
                                            : carriedOver(member, current));
    return merged;
}

QList<AppProjectMember> inviteMerged(const QList<AppProjectMember> &fresh,
                                     const QList<AppProjectMember> &current,
                                     const AppProjectMember &invited)
{
    QList<AppProjectMember> merged;
    merged.reserve(fresh.size());
    for (const AppProjectMember &member : fresh) {
        // Someone invited without a title takes the ordinary path, and one missing from `fresh` is
        // not added here.
        if (member.id == invited.id && invited.jobTitle)
            merged.append(member.copyWith(invited.jobTitle, std::nullopt));
        else
            merged.append(carriedOver(member, current));
    }
    return merged;
}

QList<AppProjectMember> withInvited(const QList<AppProjectMember> &current,
                                    const AppProjectMember &invited)
{
    QList<AppProjectMember> list = current;
    for (AppProjectMember &member : list) {
        if (member.id == invited.id) {
            member = invited;
            // Leaving at the first match keeps the append below for an id the list does not hold.
            return list;
        }
    }
    list.append(invited);
    return list;
}

} // namespace vesk::ProjectMemberMerge

/*
 * Keeps a member's role and job title next to the initial values that reset returns to; the
 * setInitial methods fill both copies, the other setters only the current one.
 */
#include "project_member_edit_form.h"

namespace vesk {

void ProjectMemberEditForm::setInitialRole(int role)
{
    initialRole_ = role;
    role_ = role;
    Q_EMIT changed();
}

void ProjectMemberEditForm::setInitialJobTitle(const QString &title)
{
    // Only the starting title is trimmed; setJobTitle keeps the text as typed, spaces included.
    initialJobTitle_ = title.trimmed();
    jobTitle_ = initialJobTitle_;
    Q_EMIT changed();
}

void ProjectMemberEditForm::setRole(int role)
{
    if (role_ == role)
        return;
    role_ = role;
    Q_EMIT changed();
}

void ProjectMemberEditForm::setJobTitle(const QString &title)
{
    if (jobTitle_ == title)
        return;
    jobTitle_ = title;
    Q_EMIT changed();
}

void ProjectMemberEditForm::reset()
{
    role_ = initialRole_;
    jobTitle_ = initialJobTitle_;
    Q_EMIT changed();
}

} // namespace vesk

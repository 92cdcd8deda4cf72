/*
 * Holds the state of a workspace being created: the text fields, the pending invitees, the role
 * for the next one and the request in flight. Edits arrive through the text controllers' signals
 * and leave as one changed signal, which views use to read the form again. submitNow checks the
 * name, awaits the shell's request and reports through a toast and the created signal, or through
 * formError_. Closing the form does not cancel a running request; it only keeps the outcome from
 * being shown.
 */
#include "create_workspace_form.h"

#include "core/locale/bidi_text.h"
#include "ui_kit/theme/app_colors.h"
#include "workspaces/workspace_shell_access.h"

#include <QPointer>
#include <QRegularExpression>

namespace vesk {

namespace {

// Guests take the warning tone, as does a value outside the three roles.
int chipTone(AppWorkspaceMemberRole role)
{
    switch (role) {
    case AppWorkspaceMemberRole::manager:
        return ColorRole::Success;
    case AppWorkspaceMemberRole::member:
        return ColorRole::Info;
    case AppWorkspaceMemberRole::guest:
        break;
    }
    return ColorRole::Warning;
}

} // namespace

CreateWorkspaceForm::CreateWorkspaceForm(WorkspaceScreenServices services, QObject *parent)
    : QObject(parent), services_(std::move(services)), name_(new AppTextController(this)),
      slug_(new AppTextController(this)), description_(new AppTextController(this)),
      inviteInput_(new AppTextController(this))
{
    connect(name_, &AppTextController::textChanged, this, &CreateWorkspaceForm::onNameChanged);
    connect(slug_, &AppTextController::textChanged, this, &CreateWorkspaceForm::onSlugChanged);
    connect(description_, &AppTextController::textChanged, this, &CreateWorkspaceForm::changed);
    connect(inviteInput_, &AppTextController::textChanged, this, &CreateWorkspaceForm::changed);
}

// " My Team " becomes "my-team". Only plain spaces turn into hyphens, one for one, so two inner
// spaces give two hyphens; other characters stay.
QString CreateWorkspaceForm::slugOf(const QString &name)
{
    QString slug = name.trimmed();
    slug.replace(QLatin1Char(' '), QLatin1Char('-'));
    return slug.toLower();
}

void CreateWorkspaceForm::setNextRole(int role)
{
    // Roles arrive from QML as plain integers, so the range is checked before the cast to the
    // enum.
    if (role < int(AppWorkspaceMemberRole::manager) || role > int(AppWorkspaceMemberRole::guest) ||
        role == int(nextRole_))
        return;
    nextRole_ = AppWorkspaceMemberRole(role);
    Q_EMIT changed();
}

QVariantList CreateWorkspaceForm::invitees() const
{
    QVariantList list;
    for (const PendingMemberInvite &invite : invitees_)
        list.append(QVariant::fromValue(invite));
    return list;
}

bool CreateWorkspaceForm::hasChanges() const
{
    // Text typed into the invite field but not yet added counts as a change; blanks alone and the
    // chosen role do not.
    for (const AppTextController *field : {name_, slug_, description_, inviteInput_})
        if (!field->text().trimmed().isEmpty())
            return true;
    return !invitees_.isEmpty();
}

QStringList CreateWorkspaceForm::excludedIdentifiers() const
{
    QStringList entries;
    // One invite can give up to three entries, so a person is recognised by whichever of them a
    // search result carries.
    for (const PendingMemberInvite &invite : invitees_)
        for (const QString &entry : {invite.identifier, invite.userId, invite.displayName})
            if (!entry.isEmpty())
                entries.append(entry);
    return entries;
}

QStringList CreateWorkspaceForm::memberIdentifiers() const
{
    QStringList ids;
    // An invite that was typed rather than picked has no user id, and its text is sent instead.
    for (const PendingMemberInvite &invite : invitees_)
        ids.append(invite.userId.isEmpty() ? invite.identifier : invite.userId);
    return ids;
}

void CreateWorkspaceForm::onNameChanged()
{
    if (!formError_.isEmpty() && !name_->text().trimmed().isEmpty())
        formError_.clear();
    if (!slugEdited_) {
        // setText raises textChanged, which leads into onSlugChanged. Without this flag the first
        // letter of the name would count as a slug edit, and the slug would stop following.
        followingName_ = true;
        slug_->setText(slugOf(name_->text()));
        followingName_ = false;
    }
    Q_EMIT changed();
}

void CreateWorkspaceForm::onSlugChanged()
{
    // A slug the user cleared follows the name again.
    if (!followingName_)
        slugEdited_ = !slug_->text().trimmed().isEmpty();
    Q_EMIT changed();
}

// ---- Invitees ----

void CreateWorkspaceForm::addTyped()
{
    addInvitee(std::nullopt);
}

void CreateWorkspaceForm::addPicked(const UserLookupResult &person)
{
    addInvitee(person);
}

// A picked person is labelled by username, then phone, then identifier: a handle of "sara" gives
// "@sara". Typed text is used as it stands, trimmed.
void CreateWorkspaceForm::addInvitee(const std::optional<UserLookupResult> &person)
{
    const QString typed = inviteInput_->text().trimmed();
    if (typed.isEmpty() && !person)
        return;
    QString label = typed;
    if (person) {
        if (!person->usernameHandle.trimmed().isEmpty())
            label = QLatin1Char('@') + person->usernameHandle.trimmed();
        else if (!person->phone.isEmpty())
            label = person->phone;
        else
            label = person->identifier;
    }
    for (const PendingMemberInvite &invite : std::as_const(invitees_)) {
        // A repeat is found by user id or, ignoring case, by either the label or the typed text.
        // Someone first added by typing "@Sara" is therefore matched when picked later as "@sara".
        const bool sameId = person && !invite.userId.isEmpty() && invite.userId == person->id;
        const bool sameText =
            (!label.isEmpty() && invite.identifier.compare(label, Qt::CaseInsensitive) == 0) ||
            (!typed.isEmpty() && invite.identifier.compare(typed, Qt::CaseInsensitive) == 0);
        if (sameId || sameText) {
            // A repeat still empties the field, as if it had been added.
            inviteInput_->clear();
            return;
        }
    }
    PendingMemberInvite invite;
    invite.identifier = label.isEmpty() ? typed : label;
    if (person) {
        invite.userId = person->id;
        invite.displayName = person->displayName();
        invite.avatarUrl = person->avatar;
    }
    // The role is copied at this moment; a later setNextRole leaves earlier invitees as they are.
    invite.role = int(nextRole_);
    invite.roleLabelKey = workspaceMemberRoleLabelKey(nextRole_);
    invite.roleTone = chipTone(nextRole_);
    invitees_.append(invite);
    inviteInput_->clear();
    Q_EMIT changed();
}

void CreateWorkspaceForm::removeInvitee(const QString &identifier)
{
    // Matches the stored identifier exactly, case included, and signals only when something was
    // removed.
    if (invitees_.removeIf(
            [&](const PendingMemberInvite &i) { return i.identifier == identifier; }))
        Q_EMIT changed();
}

// ---- Submitting ----

void CreateWorkspaceForm::close()
{
    open_ = false;
}

void CreateWorkspaceForm::submit()
{
    // The returned task is dropped on purpose of a button press: a QCoro task starts running when
    // called and goes on without being awaited.
    if (!submitting_)
        submitNow();
}

QCoro::Task<std::optional<WorkspaceModel>> CreateWorkspaceForm::submitNow()
{
    const QString name = name_->text().trimmed();
    if (name.isEmpty()) {
        formError_ = services_.text("workspace.create_dialog.name_required_error");
        Q_EMIT changed();
        co_return std::nullopt;
    }
    // submitNow can also be called directly, so it keeps its own guard against a second request.
    if (submitting_)
        co_return std::nullopt;
    // The form can be destroyed while the request is awaited, so members may be touched after that
    // only once this pointer is checked.
    QPointer<CreateWorkspaceForm> self(this);
    formError_.clear();
    submitting_ = true;
    Q_EMIT changed();
    const QString description = description_->text().trimmed();
    // A blank description is sent as no instructions rather than as an empty string.
    const std::optional<QString> instructions =
        description.isEmpty() ? std::nullopt : std::optional<QString>(description);
    try {
        const WorkspaceModel workspace =
            co_await services_.shell.createWorkspace(name, instructions, memberIdentifiers());
        // self is tested first because open_ is itself a member. The caller still gets the
        // workspace, which exists by now, but no toast or signal follows.
        if (!self || !open_)
            co_return workspace;
        submitting_ = false;
        Q_EMIT changed();
        services_.toast(services_.text("workspace.create_dialog.created_success",
                                       {isolatedText(workspace.name)}),
                        ColorRole::Success);
        Q_EMIT created(workspace.id, workspace.name);
        co_return workspace;
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        // The same check applies on failure, before services_ or formError_ is used.
        if (!self || !open_)
            co_return std::nullopt;
        submitting_ = false;
        QString text = services_.failureText(error, "errors.create_workspace_failed");
        static const QRegularExpression leading(QStringLiteral("^Exception:\\s*"));
        // "Exception: Name taken" is shown as "Name taken".
        formError_ = text.remove(leading);
        Q_EMIT changed();
    }
    co_return std::nullopt;
}

} // namespace vesk

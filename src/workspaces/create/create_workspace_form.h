#pragma once

#include "ui_kit/input/app_text_controller.h"
#include "workspaces/create/pending_member_invite.h"
#include "workspaces/data/user_lookup_result.h"
#include "workspaces/data/workspace_member.h"
#include "workspaces/data/workspace_model.h"
#include "workspaces/workspace_screen_services.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>

namespace vesk {

// The form that creates a workspace, in the create dialog and on the onboarding screen: the
// name (with the address slug following it until the user types a slug of their own), the
// description, the people to invite (no one twice) and the submission through the shell.
// The owner marks the form closed when its view goes; a late answer then changes nothing here
// and shows nothing (the shell still takes the new workspace).
class CreateWorkspaceForm : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by WorkspaceScreens for each form")
    Q_PROPERTY(vesk::AppTextController *name READ name CONSTANT)
    Q_PROPERTY(vesk::AppTextController *slug READ slug CONSTANT)
    Q_PROPERTY(vesk::AppTextController *description READ description CONSTANT)
    Q_PROPERTY(vesk::AppTextController *inviteInput READ inviteInput CONSTANT)
    Q_PROPERTY(int nextRole READ nextRole WRITE setNextRole NOTIFY changed)
    // pendingMemberInvite values, in the order added.
    Q_PROPERTY(QVariantList invitees READ invitees NOTIFY changed)
    Q_PROPERTY(QString formError READ formError NOTIFY changed)
    Q_PROPERTY(bool isSubmitting READ isSubmitting NOTIFY changed)
    Q_PROPERTY(bool canSubmit READ canSubmit NOTIFY changed)
    Q_PROPERTY(bool canAdd READ canAdd NOTIFY changed)
    Q_PROPERTY(bool hasChanges READ hasChanges NOTIFY changed)
    // A click outside, Escape or back may close the dialog only while this holds.
    Q_PROPERTY(bool mayDismiss READ mayDismiss NOTIFY changed)
    Q_PROPERTY(QStringList excludedIdentifiers READ excludedIdentifiers NOTIFY changed)

public:
    explicit CreateWorkspaceForm(WorkspaceScreenServices services, QObject *parent = nullptr);

    AppTextController *name() const { return name_; }
    AppTextController *slug() const { return slug_; }
    AppTextController *description() const { return description_; }
    AppTextController *inviteInput() const { return inviteInput_; }
    int nextRole() const { return int(nextRole_); }
    void setNextRole(int role);
    QVariantList invitees() const;
    const QList<PendingMemberInvite> &inviteeList() const { return invitees_; }
    QString formError() const { return formError_; }
    bool isSubmitting() const { return submitting_; }
    bool canSubmit() const { return !submitting_ && !name_->text().trimmed().isEmpty(); }
    bool canAdd() const { return !inviteInput_->text().trimmed().isEmpty(); }
    bool hasChanges() const;
    bool mayDismiss() const { return !hasChanges() && !submitting_; }
    QStringList excludedIdentifiers() const;

    // The slug a name gives: trimmed, blanks as "-", lower case; nothing else changes.
    static QString slugOf(const QString &name);
    // Per invitee, its directory id when known, else its identifier.
    QStringList memberIdentifiers() const;

    // Adds the typed text.
    Q_INVOKABLE void addTyped();
    Q_INVOKABLE void addPicked(const vesk::UserLookupResult &person);
    Q_INVOKABLE void removeInvitee(const QString &identifier);
    Q_INVOKABLE void submit();
    Q_INVOKABLE void close();

    // The created workspace, or nothing when the form refused or the creation failed.
    QCoro::Task<std::optional<WorkspaceModel>> submitNow();

Q_SIGNALS:
    void changed();
    // The shell has the new workspace as its current one.
    void created(const QString &workspaceId, const QString &name);

private:
    void addInvitee(const std::optional<UserLookupResult> &person);
    void onNameChanged();
    void onSlugChanged();

    WorkspaceScreenServices services_;
    AppTextController *name_;
    AppTextController *slug_;
    AppTextController *description_;
    AppTextController *inviteInput_;
    AppWorkspaceMemberRole nextRole_ = AppWorkspaceMemberRole::member;
    QList<PendingMemberInvite> invitees_;
    QString formError_;
    bool submitting_ = false;
    bool slugEdited_ = false;
    // Set while the name writes the slug, so that the write does not count as the user's.
    bool followingName_ = false;
    bool open_ = true;
};

} // namespace vesk

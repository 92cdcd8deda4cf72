#pragma once

#include "app_project_member.h"
#include "project_model.h"
#include "workspaces/data/user_lookup_result.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QList>
#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVariantList>

#include <functional>
#include <optional>

namespace vesk {

class AppLogger;
class TranslationService;

// What the share panel hands its changes to. Each answers whether the change went through
// (a failure has been shown to the user by the opener).
struct ProjectShareOperations
{
    std::function<QCoro::Task<bool>(QString identifier, std::optional<QString> jobTitle,
                                    AppProjectMemberRole role)>
        invite;
    std::function<QCoro::Task<bool>(AppProjectMember member)> remove;
    std::function<QCoro::Task<bool>(QString memberId, std::optional<AppProjectMemberRole> role,
                                    std::optional<QString> jobTitle)>
        update;
};

// The share panel's decisions: who may manage, which rows can be edited, the members as they
// show with the changes not yet saved (roles, job titles, removals, kept by member id across
// new member lists), the invitation, and the copied-link confirmation. Save hands on the
// removals first, in the order they were marked, then the edits, one after another, each
// waiting for the one before: only when every change went through are the pending changes
// cleared and "project_share.changes_saved_success" shown; a refused change stops the save
// and it, and everything after it, stays pending.
class ProjectSharePanelState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by ProjectScreens")
    Q_PROPERTY(bool canManage READ canManage NOTIFY changed)
    Q_PROPERTY(bool hasPendingChanges READ hasPendingChanges NOTIFY changed)
    Q_PROPERTY(bool saving READ isSaving NOTIFY changed)
    Q_PROPERTY(int memberCount READ memberCount NOTIFY changed)
    // Maps: id, name, email, avatar, online, isCurrentUser, isOwner, role (AppProjectMemberRole
    // value), jobTitle, editable.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    Q_PROPERTY(QStringList excludedInviteKeys READ excludedInviteKeys NOTIFY changed)
    Q_PROPERTY(QString inviteText READ inviteText WRITE setInviteText NOTIFY changed)
    Q_PROPERTY(QString jobTitleText READ jobTitleText WRITE setJobTitleText NOTIFY changed)
    Q_PROPERTY(int inviteRole READ inviteRoleValue WRITE setInviteRoleValue NOTIFY changed)
    Q_PROPERTY(bool canInvite READ canInvite NOTIFY changed)
    Q_PROPERTY(bool copied READ isCopied NOTIFY changed)
    Q_PROPERTY(QString workspaceId READ workspaceId NOTIFY changed)

public:
    static constexpr int kCopiedMs = 2000;

    ProjectSharePanelState(ProjectShareOperations operations,
                           const TranslationService &translations,
                           std::function<void(const QString &text, int colorRole)> showToast,
                           QObject *parent = nullptr);

    void setProject(const ProjectModel &project);
    void setMembers(const QList<AppProjectMember> &members);
    void setMayManage(bool mayManage);
    const QList<AppProjectMember> &members() const { return members_; }

    bool canManage() const;
    bool hasPendingChanges() const;
    // The members without those marked for removal, with their pending role and job title.
    QList<AppProjectMember> visibleMembers() const;
    int memberCount() const { return int(visibleMembers().size()); }
    // Who the invite search leaves out: ids, user ids, e-mails and names of the listed members
    // (the ones marked "removed" excepted), then the project's owner.
    QStringList excludedInviteKeys() const;
    bool isOwnerMember(const AppProjectMember &member) const;
    bool isEditable(const AppProjectMember &member) const;

    // Changes kept until saved.
    void markForRemoval(const QString &memberId);
    // The edit dialog's answer for a member: what equals the member's stored value is no
    // change. A job title is compared trimmed; an empty one is none.
    void applyEdit(const QString &memberId, AppProjectMemberRole role,
                   const std::optional<QString> &jobTitle);
    void discardChanges();
    bool isSaving() const { return saving_; }
    QCoro::Task<> saveChanges();

    // The invitation.
    QString inviteText() const { return inviteText_; }
    QString jobTitleText() const { return jobTitleText_; }
    AppProjectMemberRole inviteRole() const { return inviteRole_; }
    std::optional<UserLookupResult> selectedInvitee() const { return invitee_; }
    bool canInvite() const { return !inviteText_.trimmed().isEmpty(); }
    // Editing the text away from the picked person's name and handle drops the pick.
    void setInviteText(const QString &text);
    void setJobTitleText(const QString &text);
    void setInviteRole(AppProjectMemberRole role);
    void pickInvitee(const UserLookupResult &person);
    // Hands on the picked person's id, else the typed text, and empties the fields at once.
    QCoro::Task<> invite();

    // What the views read and do.
    QVariantList rows() const;
    QString workspaceId() const { return project_.workspaceId; }
    int inviteRoleValue() const { return int(inviteRole_); }
    void setInviteRoleValue(int role);
    Q_INVOKABLE void remove(const QString &memberId) { markForRemoval(memberId); }
    // The edit dialog's answer; an empty job title is none.
    Q_INVOKABLE void edit(const QString &memberId, int role, const QString &jobTitle);
    Q_INVOKABLE void discard() { discardChanges(); }
    Q_INVOKABLE void save() { saveChanges(); }
    Q_INVOKABLE void pick(const vesk::UserLookupResult &person) { pickInvitee(person); }
    Q_INVOKABLE void sendInvite() { invite(); }
    // Puts the project's link on the clipboard and shows the confirmation.
    Q_INVOKABLE void copyLink();
    void setWebHost(const QString &webHost) { webHost_ = webHost; }
    void setLogger(AppLogger &logger) { logger_ = &logger; }

    // "<host>/p/<project id>" for the copy button.
    QString shareLink(const QString &webHost) const;
    // After a copy: the confirmation shows for two seconds after the last one.
    void markCopied();
    bool isCopied() const { return copied_; }

Q_SIGNALS:
    void changed();
    // The invite fields were emptied.
    void inviteCleared();

private:
    const AppProjectMember *memberById(const QString &id) const;

    ProjectShareOperations operations_;
    const TranslationService &translations_;
    std::function<void(const QString &, int)> showToast_;
    ProjectModel project_;
    QList<AppProjectMember> members_;
    bool mayManage_ = false;

    // In the order they were made.
    QStringList pendingRemovals_;
    QStringList editedIds_;
    QHash<QString, AppProjectMemberRole> pendingRoles_;
    QHash<QString, std::optional<QString>> pendingJobTitles_;
    bool saving_ = false;

    QString inviteText_;
    QString jobTitleText_;
    AppProjectMemberRole inviteRole_ = AppProjectMemberRole::member;
    std::optional<UserLookupResult> invitee_;

    QString webHost_;
    AppLogger *logger_ = nullptr;
    bool copied_ = false;
    QTimer copiedTimer_;
};

} // namespace vesk

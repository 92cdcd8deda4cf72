#pragma once

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace vesk {

class ShellViewModel;

// The workspace switcher and its menu over the shell state: the current workspace's name,
// picture, plan and role; which management entries the menu offers; the user's other
// workspaces (pinned first, filtered by the search) and the pending invitations (by workspace
// or inviter name); and the menu's answers (switch, pin, accept, decline), which go to the
// shell view model by workspace id. Everything is read from the shell state on each change,
// so the menu shows what the shell holds, a pin before the server has answered included.
class WorkspaceSwitcherViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made over the window's shell view model")
    Q_PROPERTY(bool hasWorkspace READ hasWorkspace NOTIFY changed)
    // The current workspace's own name; the view shows the fallback caption without one.
    Q_PROPERTY(QString name READ name NOTIFY changed)
    Q_PROPERTY(QString avatarUrl READ avatarUrl NOTIFY changed)
    // Empty without a workspace.
    Q_PROPERTY(QString planLabelKey READ planLabelKey NOTIFY changed)
    Q_PROPERTY(int planTone READ planTone NOTIFY changed)
    // The current workspace's plan as the server names it (isolated; empty without one) and
    // the tone of its badge.
    Q_PROPERTY(QString planText READ planText NOTIFY changed)
    Q_PROPERTY(int planBadgeTone READ planBadgeTone NOTIFY changed)
    // Empty without a workspace.
    Q_PROPERTY(QString roleLabelKey READ roleLabelKey NOTIFY changed)
    Q_PROPERTY(int roleTone READ roleTone NOTIFY changed)
    // A manager (or, without a workspace, anyone) gets the plan, wallet, members and settings
    // entries; anyone else only the colleagues.
    Q_PROPERTY(bool isManagerMenu READ isManagerMenu NOTIFY changed)
    Q_PROPERTY(bool showsUpgrade READ showsUpgrade NOTIFY changed)
    Q_PROPERTY(int memberCount READ memberCount NOTIFY changed)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY changed)
    // The "other workspaces" section: shown when there are workspaces or invitations at all.
    Q_PROPERTY(bool showsOthers READ showsOthers NOTIFY changed)
    // workspaceMenuItem values: the workspaces but the current one, pinned first, searched.
    Q_PROPERTY(QVariantList workspaces READ workspaces NOTIFY changed)
    // invitationCardItem values, searched.
    Q_PROPERTY(QVariantList invitations READ invitations NOTIFY changed)
    // For views with a list of their own (the profile page), whatever the menu's search:
    // workspaceCardItem values of the workspaces but the current one, in the shell's order, and
    // every pending invitation.
    Q_PROPERTY(QVariantList otherWorkspaceCards READ otherWorkspaceCards NOTIFY changed)
    Q_PROPERTY(QVariantList allInvitations READ allInvitations NOTIFY changed)
    // The dates of the invitations: the settings' calendar (a CalendarDates::CalendarSystem)
    // and the language; the view binds both.
    Q_PROPERTY(int calendar READ calendar WRITE setCalendar NOTIFY changed)
    Q_PROPERTY(QString language READ language WRITE setLanguage NOTIFY changed)

public:
    // The member count the menu shows without a current workspace.
    static constexpr int kMemberCountWithoutWorkspace = 16;

    explicit WorkspaceSwitcherViewModel(ShellViewModel &shell, QObject *parent = nullptr);

    bool hasWorkspace() const;
    QString name() const;
    QString avatarUrl() const;
    QString planLabelKey() const;
    int planTone() const;
    QString planText() const;
    int planBadgeTone() const;
    QString roleLabelKey() const;
    int roleTone() const;
    bool isManagerMenu() const;
    bool showsUpgrade() const;
    int memberCount() const;
    QString searchText() const { return searchText_; }
    void setSearchText(const QString &text);
    bool showsOthers() const;
    QVariantList workspaces() const;
    QVariantList invitations() const;
    QVariantList otherWorkspaceCards() const;
    QVariantList allInvitations() const;
    int calendar() const { return calendar_; }
    void setCalendar(int calendar);
    QString language() const { return language_; }
    void setLanguage(const QString &language);

    Q_INVOKABLE void switchTo(const QString &workspaceId);
    Q_INVOKABLE void togglePin(const QString &workspaceId);
    Q_INVOKABLE void acceptInvitation(const QString &workspaceId);
    Q_INVOKABLE void declineInvitation(const QString &workspaceId);

Q_SIGNALS:
    void changed();

private:
    QString search() const { return searchText_.trimmed().toLower(); }
    QVariantList invitationsMatching(const QString &query) const;

    ShellViewModel &shell_;
    QString searchText_;
    int calendar_ = 0;
    QString language_ = QStringLiteral("fa");
};

} // namespace vesk

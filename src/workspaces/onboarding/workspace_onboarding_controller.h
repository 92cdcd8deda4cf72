#pragma once

#include "workspaces/create/create_workspace_form.h"
#include "workspaces/workspace_screen_services.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QVariantList>

namespace vesk {

// The screen of a signed-in user without a workspace: the pending invitations (accept or
// decline each), the form that creates a first workspace, and signing out. The invitations
// step shows while invitations are pending and the user has not asked for the form, so
// declining the last one leads to the form by itself. Each card's button is busy only while
// its own answer runs; the screen learns from the shell whether the answer went through and
// says so. Once the screen is closed, late answers show nothing.
class WorkspaceOnboardingController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by WorkspaceScreens for the screen")
    Q_PROPERTY(vesk::CreateWorkspaceForm *form READ form CONSTANT)
    // invitationCardItem values, in the server's order.
    Q_PROPERTY(QVariantList invitations READ invitations NOTIFY changed)
    Q_PROPERTY(bool hasInvitations READ hasInvitations NOTIFY changed)
    Q_PROPERTY(bool showsInvitationsStep READ showsInvitationsStep NOTIFY changed)
    Q_PROPERTY(bool showCreateStep READ showCreateStep WRITE setShowCreateStep NOTIFY changed)
    Q_PROPERTY(QString acceptingInvitationId READ acceptingInvitationId NOTIFY changed)
    Q_PROPERTY(QString decliningInvitationId READ decliningInvitationId NOTIFY changed)
    Q_PROPERTY(bool isLoggingOut READ isLoggingOut NOTIFY changed)
    // The settings' calendar (a CalendarDates::CalendarSystem) and the language the dates are
    // written in; the view binds both.
    Q_PROPERTY(int calendar READ calendar WRITE setCalendar NOTIFY changed)
    Q_PROPERTY(QString language READ language WRITE setLanguage NOTIFY changed)

public:
    explicit WorkspaceOnboardingController(WorkspaceScreenServices services,
                                           QObject *parent = nullptr);

    CreateWorkspaceForm *form() const { return form_; }
    QVariantList invitations() const;
    bool hasInvitations() const;
    bool showsInvitationsStep() const { return hasInvitations() && !showCreateStep_; }
    bool showCreateStep() const { return showCreateStep_; }
    void setShowCreateStep(bool shown);
    QString acceptingInvitationId() const { return accepting_; }
    QString decliningInvitationId() const { return declining_; }
    bool isLoggingOut() const { return loggingOut_; }
    int calendar() const { return calendar_; }
    void setCalendar(int calendar);
    QString language() const { return language_; }
    void setLanguage(const QString &language);

    // The warning that the user has no workspace, once the screen is on.
    Q_INVOKABLE void showArrivalNotice();
    Q_INVOKABLE void accept(const QString &invitationId);
    Q_INVOKABLE void decline(const QString &invitationId);
    Q_INVOKABLE void logout();
    Q_INVOKABLE void close();

    QCoro::Task<bool> acceptNow(QString invitationId);
    QCoro::Task<bool> declineNow(QString invitationId);
    QCoro::Task<> logoutNow();

Q_SIGNALS:
    void changed();

private:
    WorkspaceScreenServices services_;
    CreateWorkspaceForm *form_;
    bool showCreateStep_ = false;
    QString accepting_;
    QString declining_;
    bool loggingOut_ = false;
    int calendar_ = 0;
    QString language_ = QStringLiteral("fa");
    bool open_ = true;
};

} // namespace vesk

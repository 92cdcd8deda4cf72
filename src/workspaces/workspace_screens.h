#pragma once

#include "workspaces/create/create_workspace_form.h"
#include "workspaces/management/workspace_management_controller.h"
#include "workspaces/onboarding/workspace_onboarding_controller.h"
#include "workspaces/people_directory.h"
#include "workspaces/workspace_screen_services.h"
#include "workspaces/workspace_shell_access.h"

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QString>

namespace vesk {

// The window's way into the workspace screens: it makes the controller of each dialog or
// screen (owned by the view that asked for it), decides whether the management dialog may
// open on a tab, and lends the views the people directory and the web host shown before a
// workspace's address. The window's start makes one over its shell.
class WorkspaceScreens : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the window's start")
    Q_PROPERTY(vesk::PeopleDirectory *directory READ directory CONSTANT)
    Q_PROPERTY(vesk::WorkspaceShellAccess *shell READ shell CONSTANT)
    Q_PROPERTY(QString webHost READ webHost CONSTANT)
    // The settings' calendar (a CalendarDates::CalendarSystem) the screens write dates in;
    // the window's start keeps it up to date.
    Q_PROPERTY(int calendar READ calendar WRITE setCalendar NOTIFY calendarChanged)

public:
    WorkspaceScreens(WorkspaceScreenServices services, PeopleDirectory *directory, QString webHost,
                     QObject *parent = nullptr);

    PeopleDirectory *directory() const { return directory_; }
    WorkspaceShellAccess *shell() const;
    QString webHost() const { return webHost_; }
    int calendar() const { return calendar_; }
    void setCalendar(int calendar);
    const WorkspaceScreenServices &services() const { return services_; }

    // Each belongs to `owner` (the dialog or screen) and goes with it.
    Q_INVOKABLE vesk::WorkspaceManagementController *newManagement(int tab, QObject *owner);
    Q_INVOKABLE vesk::CreateWorkspaceForm *newCreateForm(QObject *owner);
    Q_INVOKABLE vesk::WorkspaceOnboardingController *newOnboarding(QObject *owner);

    // Whether the management dialog may open on the tab; the tabs to come answer with their
    // notice instead.
    Q_INVOKABLE bool mayOpenManagement(int tab) const;
    // The switch that opens the plans and wallet tabs in the dialogs made from now on.
    Q_INVOKABLE void setBillingTabsAvailable(bool available);
    // True without a current workspace or for its manager; otherwise the refusal's notice.
    Q_INVOKABLE bool ensureCanManageWorkspaceSettings() const;

Q_SIGNALS:
    void calendarChanged();

private:
    WorkspaceScreenServices services_;
    QPointer<PeopleDirectory> directory_;
    QString webHost_;
    int calendar_ = 0;
};

} // namespace vesk

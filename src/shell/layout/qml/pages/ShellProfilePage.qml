import QtQuick
import Vesk.Profile
import Vesk.Shell

// The "/profile" page in the main layout's card.
ProfilePage {
    id: page

    required property MainLayout host

    screens: page.host.profileScreens
    switcher: page.host.layout ? page.host.layout.switcher : null
    dialogs: page.host.profileDialogHost
    comingSoonAction: page.host.comingSoon
    createWorkspaceAction: () => page.host.workspaceDialogHost.openCreate(null)
    membersAction: () => page.host.workspaceDialogHost.openMembers()
    settingsAction: page.host.showSettingsSheet
    projectScreens: page.host.projectScreens
    projectDialogAction: (action, projectId) => page.host.projectDialogHost.open(action, projectId)
    topInset: page.host.headerShown ? page.host.headerHeight : 0
}

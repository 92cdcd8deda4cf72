import QtQuick
import Vesk.Projects
import Vesk.Shell

// The projects page of "/projects" in the main layout's card.
ProjectsPage {
    id: page

    required property MainLayout host

    screens: page.host.projectScreens
    windowWidth: page.host.width
    topInset: page.host.headerShown ? page.host.headerHeight - page.host.headerOverlap : 0
    dialogAction: (action, projectId) => page.host.projectDialogHost.open(action, projectId)
}

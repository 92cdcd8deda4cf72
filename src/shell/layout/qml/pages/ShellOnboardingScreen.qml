import QtQuick
import Vesk.Workspaces
import Vesk.Shell

// What a user without a workspace sees in place of the whole main layout.
WorkspaceOnboardingScreen {
    id: page

    required property MainLayout host

    screens: page.host.workspaceScreens
}

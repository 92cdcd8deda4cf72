import QtQuick
import Vesk.UiKit
import Vesk.Projects

// The projects page's share dialog: the share panel over the project's members, loaded when it
// opens. A click outside the panel or the panel's close button closes it.
AppDialog {
    id: root

    required property ProjectScreens screens
    required property string projectId

    readonly property ProjectShareDialogController controller: screens.newShareDialog(projectId, root)
    readonly property ProjectSharePanelState panelState: screens.newSharePanel(controller, root)

    objectName: "projectShareDialog"
    width: 360
    padding: 0
    background: Item {
    }

    onAboutToHide: if (root.controller)
        root.controller.dismiss()

    ProjectSharePanel {
        width: parent.width
        panel: root.panelState
        directory: root.screens.directory
        maxHeight: Math.max(240, Math.min(720, (root.parent ? root.parent.height : 800) - 64))
        closeAction: () => root.close()
    }
}

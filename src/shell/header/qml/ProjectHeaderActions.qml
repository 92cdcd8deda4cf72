import QtQuick
import Vesk.Core
import Vesk.UiKit
import Vesk.Projects
import Vesk.Shell

// Share and settings of the open project, two round buttons in one pill, each opening its
// panel under it (320 and 420 wide): the header's one way to share the project. One panel is open at a time: opening one closes the
// other. Without the projects module a button says that it is coming.
Rectangle {
    id: root

    // Null while the page has no header yet: the pill is made before it, only hidden.
    required property ModuleHeaderModel header
    property ProjectScreens projectScreens: null
    property var comingSoonAction: null

    readonly property string projectId: header !== null ? header.projectId : ""
    readonly property bool shareOpen: shareButton.panelOpen
    readonly property bool settingsOpen: settingsButton.panelOpen

    function comingSoon() {
        const action = root.comingSoonAction;
        if (typeof action === "function")
            action();
    }

    // The share button: refreshes the members at each click, open or closed.
    function toggleShare() {
        if (root.projectScreens === null || root.header === null) {
            root.comingSoon();
            return;
        }
        if (shareButton.panelOpen) {
            shareButton.closePanel();
        } else if (root.projectScreens.hasProject(root.projectId) && root.projectScreens.mayShare()) {
            settingsButton.closePanel();
            shareButton.openPanel();
        }
        root.projectScreens.refreshHeaderMembers();
    }

    function toggleSettings() {
        if (root.projectScreens === null || root.header === null) {
            root.comingSoon();
            return;
        }
        if (settingsButton.panelOpen) {
            settingsButton.closePanel();
        } else if (root.projectScreens.hasProject(root.projectId)) {
            shareButton.closePanel();
            settingsButton.openPanel();
        }
    }

    // Another project's page: the panels showed the one before.
    onProjectIdChanged: {
        shareButton.closePanel();
        settingsButton.closePanel();
    }

    objectName: "projectHeaderActions"
    width: row.width + 8
    height: 32
    radius: 16
    color: AppColors.card
    border.width: 1
    border.color: AppColors.border

    // One round button with the panel it opens.
    component PanelButton: Rectangle {
        id: button

        required property ModuleHeaderModel header
        required property string icon
        required property string hint
        required property var tapAction
        property alias panel: popup.panel
        property alias preferredWidth: popup.preferredWidth
        property alias card: popup.card
        property alias maxHeight: popup.maxHeight
        property alias popupName: popup.objectName
        readonly property alias popup: popup
        // Set as the panel opens and cleared as it starts to close, before its exit has run.
        property bool panelOpen: false

        // The panel starts to close: what it holds ends now.
        signal closing(Item content)

        function openPanel() {
            popup.rightToLeft = I18n.rightToLeft;
            popup.open();
        }
        function closePanel() {
            if (popup.visible)
                popup.close();
        }

        width: 24
        height: 24
        radius: 12
        color: area.containsMouse || button.panelOpen ? AppColors.text8 : "transparent"
        AppIcon {
            anchors.centerIn: parent
            asset: button.icon
            size: 16
            color: button.panelOpen ? AppColors.text : AppColors.text60
        }
        AppShortcutTooltip {
            shown: area.containsMouse && !popup.visible
            message: button.hint
        }
        MouseArea {
            id: area
            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onClicked: {
                const action = button.tapAction;
                if (typeof action === "function")
                    action();
            }
        }
        ProjectHeaderPanel {
            id: popup
            header: button.header
            onAboutToShow: button.panelOpen = true
            onAboutToHide: {
                button.panelOpen = false;
                button.closing(popup.panelItem);
            }
        }
    }

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 2

        PanelButton {
            id: shareButton
            header: root.header
            objectName: "projectShareButton"
            icon: "assets/icons/common/share_outline.svg"
            hint: qsTrId("project_header.share")
            tapAction: () => root.toggleShare()
            preferredWidth: 320
            // The share panel draws its own card.
            card: false
            popupName: "projectSharePanelPopup"
            onClosing: content => {
                if (content && content.controller)
                    content.controller.dismiss();
            }
            // The panel's component is made by the panel's Loader in another file, so it is not
            // bound to this one; it reaches the buttons by id.
            // qmllint disable unqualified
            panel: Component {
                Item {
                    id: shareHolder
                    // The shell's selected project: its members and member operations are the
                    // shell's, so a change shows in the shell at once. Another project (one
                    // the header only shows) is shared through a dialog of its own.
                    readonly property bool shellMembers: root.header.sharesShellMembers
                    readonly property ProjectShareDialogController controller: shellMembers ? null : root.projectScreens.newShareDialog(root.projectId, shareHolder)
                    readonly property ProjectSharePanelState panelState: shellMembers ? root.projectScreens.newHeaderSharePanel(shareHolder) : controller ? root.projectScreens.newSharePanel(controller, shareHolder) : null
                    implicitHeight: sharePanel.implicitHeight
                    ProjectSharePanel {
                        id: sharePanel
                        objectName: "projectHeaderSharePanel"
                        width: parent.width
                        visible: shareHolder.panelState !== null
                        panel: shareHolder.panelState
                        directory: root.projectScreens.directory
                        maxHeight: Math.max(240, Math.min(720, shareButton.popup.area ? shareButton.popup.area.height - shareButton.popup.y - 96 : 560))
                        closeAction: () => shareButton.closePanel()
                    }
                }
            }
            // qmllint enable unqualified
        }
        PanelButton {
            id: settingsButton
            header: root.header
            objectName: "projectSettingsButton"
            icon: "assets/icons/common/setting_outline.svg"
            hint: qsTrId("project_header.settings")
            tapAction: () => root.toggleSettings()
            preferredWidth: 420
            maxHeight: 568
            popupName: "projectSettingsPanelPopup"
            // Closing the panel ends the form: a knowledge file still on its way is called off.
            onClosing: content => {
                if (content && content.form)
                    content.form.closeDialog();
            }
            // qmllint disable unqualified
            panel: Component {
                ProjectSettingsPanel {
                    id: settingsPanel
                    objectName: "projectSettingsPanel"
                    implicitHeight: 568
                    screens: root.projectScreens
                    form: root.projectScreens.newSettingsDialog(root.projectId, settingsPanel)
                    closeAction: () => settingsButton.closePanel()
                }
            }
            // qmllint enable unqualified
        }
    }
}

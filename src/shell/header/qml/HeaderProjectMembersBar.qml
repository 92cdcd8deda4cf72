import QtQuick
import Vesk.Core
import Vesk.UiKit
import Vesk.Projects
import Vesk.Shell

// The selected project's members beside the project chip: their avatars and a share icon in
// one pill. A tap opens the share panel under it, over the shell's own member list; every change
// made there goes to the shell, which reads the list back. The list is read again when the
// panel opens and when it closes.
AppPopover {
    id: root

    // Null while the page has no header yet: the bar is made before it, only hidden.
    required property ModuleHeaderModel header
    property ProjectScreens projectScreens: null

    readonly property bool hasHeader: header !== null

    objectName: "headerProjectMembersBar"
    alignEnd: false
    offset: Qt.point(0, 8)
    onAboutToOpen: {
        if (root.projectScreens)
            root.projectScreens.refreshHeaderMembers();
    }
    onShowingChanged: {
        if (!root.showing && root.projectScreens)
            root.projectScreens.refreshHeaderMembers();
    }
    // The panel is an unbound component that the popover makes with its own Loader; it reaches
    // the bar by its id.
    // qmllint disable unqualified
    panel: Component {
        Item {
            id: holder
            readonly property ProjectSharePanelState state: root.projectScreens ? root.projectScreens.newHeaderSharePanel(holder) : null
            implicitWidth: 360
            implicitHeight: panelView.implicitHeight
            ProjectSharePanel {
                id: panelView
                width: 360
                visible: holder.state !== null
                panel: holder.state
                directory: root.projectScreens ? root.projectScreens.directory : null
                maxHeight: Math.max(240, Math.min(560, (root.Window.window ? root.Window.window.height : 800) - 96))
                closeAction: () => root.close()
            }
        }
    }

    // qmllint enable unqualified
    Rectangle {
        width: row.width + 12
        height: 32
        radius: 16
        color: AppColors.card
        border.width: 1
        border.color: hover.hovered || root.showing ? AppColors.textTone(24) : AppColors.border
        Behavior on border.color  {
            ColorAnimation {
                duration: AppMotion.hover
            }
        }
        Row {
            id: row
            anchors.centerIn: parent
            spacing: 6
            AppAvatarStack {
                objectName: "headerMembersStack"
                anchors.verticalCenter: parent.verticalCenter
                visible: root.hasHeader && root.header.memberAvatars.length > 0
                people: root.hasHeader ? root.header.memberAvatars : []
                size: 22
                maxVisible: 3
                overlap: 8
                ringColor: AppColors.card
                ringWidth: 1.5
            }
            AppIcon {
                anchors.verticalCenter: parent.verticalCenter
                asset: "assets/icons/common/users_outline.svg"
                size: 16
                color: AppColors.text60
            }
        }
        HoverHandler {
            id: hover
        }
        AppShortcutTooltip {
            shown: hover.hovered && !root.showing
            message: qsTrId("project_header.share")
        }
    }
}

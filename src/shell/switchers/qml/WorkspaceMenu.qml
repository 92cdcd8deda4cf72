import QtQuick
import Vesk.Core
import Vesk.UiKit
import Vesk.Shell

// The workspace menu: the user's workspaces (a tap switches, the pin keeps the menu open), the
// pending invitations, and the workspace's plan, members, settings and wallet entries.
AppMenuPanel {
    id: root

    required property WorkspaceSwitcherViewModel switcher
    property var switchAction: null
    property var pinAction: null
    property var acceptAction: null
    property var declineAction: null
    property var upgradePlanAction: null
    property var subscriptionPlanAction: null
    property var membersAction: null
    property var settingsAction: null
    property var walletAction: null

    function call(action, value) {
        if (typeof action === "function")
            action(value);
    }

    width: 260
    spacing: 4

    // The kit's rows load these components in their own Loaders, which in Qt 6.4 refuse
    // components bound to this file, the form that would let qmllint see the ids they read.
    // qmllint disable unqualified
    Repeater {
        model: root.switcher.workspaces

        AppDropdownItem {
            id: workspaceRow
            required property workspaceMenuItem modelData

            objectName: "workspace_" + modelData.id
            width: root.rowWidth
            label: modelData.name
            selected: modelData.isCurrent
            leading: Component {
                AppAvatar {
                    size: 16
                    cornerRadius: 999
                    name: workspaceRow.modelData.name
                    source: workspaceRow.modelData.avatarUrl
                }
            }
            trailing: Component {
                AppHoverIconButton {
                    objectName: "pin"
                    implicitWidth: 20
                    implicitHeight: 20
                    icon: workspaceRow.modelData.isPinned ? "assets/icons/common/pin-bold.svg" : "assets/icons/common/pin_outline.svg"
                    iconColor: workspaceRow.modelData.isPinned ? AppColors.text : AppColors.text60
                    tapAction: () => root.call(root.pinAction, workspaceRow.modelData.id)
                }
            }
            tapAction: () => root.call(root.switchAction, modelData.id)
        }
    }

    Item {
        visible: root.switcher.invitations.length > 0
        width: root.rowWidth
        height: visible ? caption.implicitHeight + 8 : 0

        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width
            height: 1
            color: AppColors.border
        }
        Rectangle {
            anchors.centerIn: caption
            width: caption.implicitWidth + 12
            height: caption.implicitHeight
            color: AppColors.card
        }
        AppText {
            id: caption
            anchors.centerIn: parent
            text: qsTrId("workspace.pending_invitations")
            fontSize: 11
            weight: 600
            color: AppColors.text80
        }
    }

    Repeater {
        model: root.switcher.invitations

        PendingInvitationRow {
            required property invitationMenuItem modelData

            objectName: "invitation_" + modelData.workspaceId
            width: root.rowWidth
            invitation: modelData
            acceptAction: () => root.call(root.acceptAction, modelData.workspaceId)
            declineAction: () => root.call(root.declineAction, modelData.workspaceId)
        }
    }

    // qmllint enable unqualified
    Item {
        width: root.rowWidth
        height: 9
        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width
            height: 1
            color: AppColors.border
        }
    }

    AppDropdownItem {
        objectName: "upgradePlan"
        width: root.rowWidth
        label: qsTrId("workspace.upgrade_plan")
        tapAction: () => root.call(root.upgradePlanAction)
    }
    AppDropdownItem {
        width: root.rowWidth
        label: qsTrId("workspace.subscription_plan")
        tapAction: () => root.call(root.subscriptionPlanAction)
    }
    AppDropdownItem {
        width: root.rowWidth
        label: qsTrId("workspace.members_permissions")
        tapAction: () => root.call(root.membersAction)
    }
    AppDropdownItem {
        width: root.rowWidth
        label: qsTrId("workspace.settings")
        tapAction: () => root.call(root.settingsAction)
    }
    AppDropdownItem {
        width: root.rowWidth
        label: qsTrId("workspace.wallet_and_billing")
        tapAction: () => root.call(root.walletAction)
    }
}

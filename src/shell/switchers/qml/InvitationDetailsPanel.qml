import QtQuick
import Vesk.Core
import Vesk.UiKit
import Vesk.Shell

// The side panel of a pending invitation: the workspace, who invited, how many members, and
// the answers.
Item {
    id: root

    required property invitationMenuItem invitation
    property var acceptAction: null
    property var declineAction: null

    implicitWidth: 248
    implicitHeight: column.implicitHeight + 24

    AppShadow {
        readonly property var shadow: AppColors.cardShadow()
        anchors.fill: parent
        radius: 14
        blur: shadow.blurRadius
        offsetX: shadow.offsetX
        offsetY: shadow.offsetY
        color: shadow.color
    }
    Rectangle {
        anchors.fill: parent
        radius: 14
        color: AppColors.card
        border.width: 1
        border.color: AppColors.border
    }

    Column {
        id: column
        x: 12
        y: 12
        width: parent.width - 24
        spacing: 6

        WorkspaceIdentityRow {
            width: parent.width
            name: root.invitation.name
            imageUrl: root.invitation.avatarUrl
        }
        // The kit's rows load these components in their own Loaders, which in Qt 6.4 refuse
        // components bound to this file, the form that would let qmllint see the ids they read.
        // qmllint disable unqualified
        InvitationDetailRow {
            width: parent.width
            label: qsTrId("workspace.invited_by")
            leading: Component {
                AppIcon {
                    asset: "assets/icons/common/user_outline.svg"
                    size: 14
                    color: AppColors.text
                }
            }
            trailing: Component {
                AppText {
                    text: root.invitation.inviterName
                    fontSize: 12
                    weight: 500
                    color: AppColors.text80
                }
            }
        }
        InvitationDetailRow {
            width: parent.width
            label: qsTrId("workspace.members")
            leading: Component {
                AppIcon {
                    asset: "assets/icons/common/users_outline.svg"
                    size: 14
                    color: AppColors.text
                }
            }
            trailing: Component {
                AppText {
                    text: LocaleDigits.localDigits(String(root.invitation.membersCount), I18n.language)
                    fontSize: 12
                    weight: 500
                    color: AppColors.text80
                }
            }
        }
        // qmllint enable unqualified
        Row {
            anchors.right: parent.right
            spacing: 6
            topPadding: 4

            AppButton {
                objectName: "declineButton"
                label: qsTrId("workspace.decline")
                variant: AppButtonLook.Outline
                size: AppButtonLook.Xs
                borderRadius: 999
                pressAction: root.declineAction
            }
            AppButton {
                objectName: "acceptButton"
                label: qsTrId("workspace.accept")
                variant: AppButtonLook.Success
                size: AppButtonLook.Xs
                borderRadius: 999
                pressAction: root.acceptAction
            }
        }
    }
}

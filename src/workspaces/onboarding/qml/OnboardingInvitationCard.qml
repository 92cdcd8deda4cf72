import QtQuick
import Vesk.Core
import Vesk.UiKit
import Vesk.Workspaces

// One pending invitation on the onboarding screen, with its own busy Accept and Decline.
Rectangle {
    id: root

    required property invitationCardItem invitation
    property bool accepting: false
    property bool declining: false
    property var acceptAction: null
    property var declineAction: null

    objectName: "invitation_" + invitation.id
    implicitHeight: column.implicitHeight + 28
    radius: 14
    color: AppColors.card
    border.width: 1
    border.color: AppColors.border

    Column {
        id: column
        x: 14
        y: 14
        width: parent.width - 28
        spacing: 10

        Row {
            width: parent.width
            spacing: 10
            AppAvatar {
                size: 40
                cornerRadius: 10
                name: root.invitation.name
                source: root.invitation.avatarUrl
            }
            Column {
                width: parent.width - 50
                spacing: 4
                AppText {
                    width: parent.width
                    text: root.invitation.name
                    fontSize: 14
                    weight: 700
                    maximumLineCount: 2
                    wrapMode: Text.Wrap
                }
                InvitationInviterBadge {
                    invitation: root.invitation
                }
            }
        }
        AppDivider {
            width: parent.width
        }
        InvitationFactRows {
            width: parent.width
            invitation: root.invitation
        }
        AppDivider {
            width: parent.width
        }
        Row {
            width: parent.width
            spacing: 8
            AppButton {
                objectName: "declineButton"
                width: (parent.width - 8) / 2
                label: qsTrId("workspace.decline")
                variant: AppButtonLook.Outline
                size: AppButtonLook.Sm
                isLoading: root.declining
                pressAction: root.declineAction
            }
            AppButton {
                objectName: "acceptButton"
                width: (parent.width - 8) / 2
                label: qsTrId("workspace.accept")
                variant: AppButtonLook.Success
                size: AppButtonLook.Sm
                isLoading: root.accepting
                pressAction: root.acceptAction
            }
        }
    }
}

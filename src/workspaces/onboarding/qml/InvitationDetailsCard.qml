import QtQuick
import Vesk.Core
import Vesk.UiKit
import Vesk.Workspaces

// The details of one pending invitation beside the workspace menu: the workspace and who
// invited, its plan, members and date, and the answers. Its rows come in one after another.
Item {
    id: root

    required property invitationCardItem invitation
    property var acceptAction: null
    property var declineAction: null

    readonly property real windowHeight: Window.window ? Window.window.height : 800

    objectName: "invitationDetailsCard"
    implicitWidth: 284
    implicitHeight: Math.max(160, Math.min(520, windowHeight - 32, column.implicitHeight + 28))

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

    Flickable {
        anchors.fill: parent
        anchors.margins: 14
        contentHeight: column.implicitHeight
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: column
            width: parent.width
            spacing: 10

            Row {
                width: parent.width
                spacing: 10
                AppAvatar {
                    size: 40
                    cornerRadius: 12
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
                id: facts
                width: parent.width
                invitation: root.invitation
                detailsTone: true
                opacity: 0
            }
            AppDivider {
                width: parent.width
            }
            Row {
                id: answers
                width: parent.width
                spacing: 8
                opacity: 0
                AppButton {
                    objectName: "declineButton"
                    width: (parent.width - 8) / 2
                    label: qsTrId("workspace.decline")
                    variant: AppButtonLook.Outline
                    size: AppButtonLook.Sm
                    pressAction: root.declineAction
                }
                AppButton {
                    objectName: "acceptButton"
                    width: (parent.width - 8) / 2
                    label: qsTrId("workspace.accept")
                    variant: AppButtonLook.Success
                    size: AppButtonLook.Sm
                    pressAction: root.acceptAction
                }
            }
        }
    }

    // The facts, then the answers, fade in one after the other.
    SequentialAnimation {
        running: true
        PauseAnimation {
            duration: 20
        }
        NumberAnimation {
            target: facts
            property: "opacity"
            to: 1
            duration: 120
            easing.type: Easing.OutCubic
        }
        NumberAnimation {
            target: answers
            property: "opacity"
            to: 1
            duration: 120
            easing.type: Easing.OutCubic
        }
    }
}

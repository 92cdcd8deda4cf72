import QtQuick
import Vesk.Core
import Vesk.UiKit
import Vesk.Workspaces

// One person on a new workspace's invite list: avatar, name (or what was typed), the role and
// a remove icon. Grows in when added.
Rectangle {
    id: root

    required property pendingMemberInvite invitee
    property var removeAction: null

    readonly property string shownName: invitee.displayName !== "" ? invitee.displayName : invitee.identifier

    function run(action) {
        if (typeof action === "function")
            action();
    }

    objectName: "invitee_" + invitee.identifier
    implicitWidth: content.implicitWidth + 16
    implicitHeight: 28
    radius: 14
    color: AppColors.surface
    border.width: 1
    border.color: AppColors.border
    opacity: 0
    scale: 0.9

    Component.onCompleted: grow.start()

    ParallelAnimation {
        id: grow
        NumberAnimation {
            target: root
            property: "opacity"
            to: 1
            duration: 100
        }
        NumberAnimation {
            target: root
            property: "scale"
            to: 1
            duration: 100
        }
    }

    Row {
        id: content
        anchors.centerIn: parent
        spacing: 6
        UserAvatarView {
            anchors.verticalCenter: parent.verticalCenter
            size: 16
            imageUrl: root.invitee.avatarUrl
            name: root.shownName
        }
        AppText {
            anchors.verticalCenter: parent.verticalCenter
            text: root.shownName
            fontSize: 12
            weight: 500
        }
        AppBadge {
            anchors.verticalCenter: parent.verticalCenter
            label: qsTrId(root.invitee.roleLabelKey)
            variant: root.invitee.roleTone
            size: AppBadgeLook.Xxs
        }
        AppIcon {
            objectName: "remove_member_" + root.invitee.identifier
            anchors.verticalCenter: parent.verticalCenter
            asset: "assets/icons/common/close_remove_outline.svg"
            size: 12
            color: removeMouse.containsMouse ? AppColors.error : AppColors.text60
            MouseArea {
                id: removeMouse
                anchors.fill: parent
                anchors.margins: -4
                hoverEnabled: true
                cursorShape: Qt.PointingHandCursor
                onClicked: root.run(root.removeAction)
            }
        }
    }
}

import QtQuick
import Vesk.Core
import Vesk.UiKit
import Vesk.Workspaces

// One member of the members tab: avatar, name with its badges, the contact line, the role (a
// badge or a dropdown, as the row says) and, where allowed, the remove button.
Item {
    id: root

    required property workspaceMemberRow row
    property bool showsDivider: false
    property var roleAction: null
    property var removeAction: null

    function run(action, value) {
        if (typeof action === "function")
            action(value);
    }

    objectName: "member_" + row.id
    implicitHeight: Math.max(36, texts.implicitHeight) + 24

    Rectangle {
        visible: root.showsDivider
        width: parent.width
        height: 1
        color: AppColors.border
    }

    // Anchored, not placed by x: a right-to-left row mirrors anchors only, and an avatar left
    // at the left edge would push the texts anchored beside it out of the card.
    UserAvatarView {
        id: avatar
        objectName: "memberAvatar"
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        size: 36
        imageUrl: root.row.avatarUrl
        name: root.row.name
        online: root.row.isOnline
    }

    Column {
        id: texts
        anchors.left: avatar.right
        anchors.leftMargin: 10
        anchors.right: controls.left
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2

        Row {
            width: parent.width
            spacing: 6
            AppText {
                objectName: "memberName"
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, parent.width - badges.width - 6)
                text: root.row.name
                fontSize: 13
                weight: 600
                maximumLineCount: 2
                wrapMode: Text.Wrap
            }
            Row {
                id: badges
                anchors.verticalCenter: parent.verticalCenter
                spacing: 4
                AppBadge {
                    visible: root.row.isYou
                    label: qsTrId("workspace.members_tab.you_badge")
                    variant: ColorRole.Info
                    size: AppBadgeLook.Xs
                }
                AppBadge {
                    visible: root.row.isPending
                    label: qsTrId("workspace.members_tab.invited_badge")
                    variant: ColorRole.Warning
                    size: AppBadgeLook.Xs
                }
                AppText {
                    visible: root.row.roleTitle !== ""
                    text: "• " + root.row.roleTitle
                    fontSize: 12
                    color: AppColors.text60
                }
            }
        }
        AppText {
            objectName: "memberIdentifier"
            visible: root.row.identifier !== ""
            width: parent.width
            text: root.row.identifier
            fontSize: 12
            color: AppColors.text60
            maximumLineCount: 2
            wrapMode: Text.Wrap
            horizontalAlignment: root.row.identifierLeftToRight ? (root.LayoutMirroring.enabled ? Text.AlignRight : Text.AlignLeft) : Text.AlignLeft
            textFormat: Text.PlainText
            LayoutMirroring.enabled: root.row.identifierLeftToRight ? false : root.LayoutMirroring.enabled
        }
    }

    Row {
        id: controls
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8

        AppBadge {
            objectName: "roleBadge"
            anchors.verticalCenter: parent.verticalCenter
            visible: !root.row.roleEditable
            label: root.row.showsOwnerBadge ? qsTrId("workspace.members_tab.role_owner") : qsTrId(root.row.roleLabelKey)
            variant: root.row.showsOwnerBadge ? ColorRole.Warning : root.row.roleTone
            size: AppBadgeLook.Xs
        }
        WorkspaceRoleDropdown {
            objectName: "roleDropdown"
            anchors.verticalCenter: parent.verticalCenter
            visible: root.row.roleEditable
            height: 28
            value: root.row.role
            changedAction: role => root.run(root.roleAction, role)
        }
        Rectangle {
            objectName: "remove_member_" + root.row.id
            anchors.verticalCenter: parent.verticalCenter
            visible: root.row.canRemove
            width: 28
            height: 28
            radius: 8
            color: removeMouse.containsMouse ? AppColors.error12 : AppColors.errorSoft
            AppIcon {
                anchors.centerIn: parent
                asset: "assets/icons/common/close_remove_outline.svg"
                size: 14
                color: AppColors.error
            }
            MouseArea {
                id: removeMouse
                anchors.fill: parent
                hoverEnabled: true
                cursorShape: Qt.PointingHandCursor
                onClicked: root.run(root.removeAction)
            }
        }
    }
}

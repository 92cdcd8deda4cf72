import QtQuick
import Vesk.UiKit

// One member of the share panel: avatar, name (with "you"), the role or owner badge, the job
// title, and, on an editable row under the pointer, the edit and remove buttons.
Rectangle {
    id: root

    // A rows entry of the share panel.
    required property var member
    property var editAction: null
    property var removeAction: null

    readonly property bool hovered: hover.hovered
    readonly property bool showButtons: member.editable && hovered

    function run(action) {
        if (typeof action === "function")
            action();
    }

    objectName: "shareMember_" + member.id
    implicitHeight: 28
    radius: 6
    color: hovered ? AppColors.text8 : "transparent"
    Behavior on color  {
        ColorAnimation {
            duration: 100
        }
    }

    HoverHandler {
        id: hover
    }

    UserAvatarView {
        id: avatar
        anchors.left: parent.left
        anchors.leftMargin: 4
        anchors.verticalCenter: parent.verticalCenter
        size: 20
        name: root.member.name
        imageUrl: root.member.avatar
        online: root.member.online
    }
    Row {
        anchors.left: avatar.right
        anchors.leftMargin: 8
        anchors.right: buttons.left
        anchors.rightMargin: 6
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4
        AppText {
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, parent.width - badges.width - 4)
            text: root.member.name
            fontSize: 12
            weight: 600
        }
        Row {
            id: badges
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4
            AppBadge {
                visible: root.member.isCurrentUser
                label: qsTrId("project_share.you")
                variant: ColorRole.Info
                size: AppBadgeLook.Xxs
            }
            AppBadge {
                objectName: "roleBadge"
                label: root.member.isOwner ? qsTrId("project_share.owner") : root.member.role === 2 ? qsTrId("project_share.role_manager") : root.member.role === 0 ? qsTrId("project_share.role_guest") : qsTrId("project_share.role_member")
                variant: root.member.isOwner ? ColorRole.Warning : root.member.role === 2 ? ColorRole.Success : root.member.role === 0 ? ColorRole.Neutral : ColorRole.Info
                size: AppBadgeLook.Xxs
            }
            AppBadge {
                visible: root.member.jobTitle !== ""
                width: Math.min(implicitWidth, root.showButtons ? 60 : 85)
                clip: true
                label: root.member.jobTitle
                variant: ColorRole.Info
                size: AppBadgeLook.Xxs
            }
        }
    }
    Row {
        id: buttons
        anchors.right: parent.right
        anchors.rightMargin: 4
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        visible: root.showButtons
        AppIconButton {
            objectName: "editMemberButton"
            size: 20
            iconSize: 14
            icon: "assets/icons/common/pencil_outline.svg"
            tooltip: qsTrId("project_share.edit_member_tooltip")
            pressAction: () => root.run(root.editAction)
        }
        AppIconButton {
            objectName: "removeMemberButton"
            size: 20
            iconSize: 14
            tooltip: qsTrId("project_share.remove_member")
            pressAction: () => root.run(root.removeAction)
        }
    }
}

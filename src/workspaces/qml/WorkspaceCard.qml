import QtQuick
import Vesk.Core
import Vesk.UiKit
import Vesk.Workspaces

// One workspace in a list of workspaces: its avatar, name and role, the plan and member count,
// the pin button and a chevron. A press opens it, except on the pin button, which pins.
Rectangle {
    id: root

    required property workspaceCardItem workspace
    property var openAction: null
    property var pinAction: null

    readonly property bool hovered: hover.hovered

    function run(action) {
        if (typeof action === "function")
            action();
    }

    objectName: "workspaceCard_" + workspace.id
    implicitHeight: 64
    radius: 14
    color: AppColors.card
    border.width: 1
    border.color: hovered ? AppColors.textTone(48) : AppColors.border
    Behavior on border.color  {
        ColorAnimation {
            duration: 120
            easing.type: Easing.BezierSpline
            easing.bezierCurve: AppMotion.easeOutCubic
        }
    }

    HoverHandler {
        id: hover
        cursorShape: Qt.PointingHandCursor
    }
    TapHandler {
        onTapped: root.run(root.openAction)
    }

    AppAvatar {
        id: avatar
        x: 12
        anchors.verticalCenter: parent.verticalCenter
        size: 40
        cornerRadius: 12
        name: root.workspace.name
        source: root.workspace.avatarUrl
    }

    Column {
        anchors.left: avatar.right
        anchors.leftMargin: 10
        anchors.right: pin.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2

        Row {
            width: parent.width
            spacing: 6
            AppText {
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, parent.width - role.width - 6)
                text: root.workspace.name
                fontSize: 14
                weight: 700
            }
            AppBadge {
                id: role
                anchors.verticalCenter: parent.verticalCenter
                label: qsTrId(root.workspace.roleLabelKey)
                variant: root.workspace.roleTone
                size: AppBadgeLook.Xxs
            }
        }
        AppText {
            objectName: "subtitle"
            width: parent.width
            text: (root.workspace.planText !== "" ? root.workspace.planText : qsTrId("profile.free_plan")) + " • " + I18n.fill(qsTrId("profile.members_count"), [LocaleDigits.localDigits(String(root.workspace.membersCount), I18n.language)])
            fontSize: 12
            color: AppColors.text60
        }
    }

    WorkspacePinButton {
        id: pin
        objectName: "pinButton"
        anchors.right: chevron.left
        anchors.rightMargin: 4
        anchors.verticalCenter: parent.verticalCenter
        tooltip: root.workspace.isPinned ? qsTrId("workspace.unpin_tooltip") : qsTrId("workspace.pin_tooltip")
        icon: root.workspace.isPinned ? "assets/icons/common/pin-bold.svg" : "assets/icons/common/pin-outline.svg"
        iconColor: root.workspace.isPinned ? AppColors.warning : AppColors.text60
        pressAction: () => root.run(root.pinAction)
    }
    AppIcon {
        id: chevron
        objectName: "chevron"
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        asset: root.LayoutMirroring.enabled ? "assets/icons/common/arrow_left_2_outline.svg" : "assets/icons/common/arrow_right_2_outline.svg"
        size: 14
        color: AppColors.text60
    }
}

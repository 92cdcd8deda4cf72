import QtQuick
import Vesk.Core
import Vesk.UiKit
import Vesk.Workspaces
import Vesk.Projects

// A project as a tile of the grid: icon, name with the user's role and the description, the
// pin button and the menu in the top row; the members' avatars and their count at the bottom.
// A click anywhere else opens the project.
Rectangle {
    id: root

    // An entry of ProjectsPageModel.projects.
    required property var entry
    property var openAction: null
    property var pinAction: null
    // Called with the menu item's key.
    property var menuAction: null

    readonly property bool hovered: hover.hovered

    function run(action, value) {
        if (typeof action === "function")
            action(value);
    }

    objectName: "projectGridCard_" + entry.id
    implicitHeight: 124
    radius: 14
    color: AppColors.card
    border.width: 1
    border.color: hovered ? AppColors.textTone(40) : AppColors.border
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

    ProjectIconTile {
        id: tile
        anchors.left: parent.left
        anchors.leftMargin: 14
        anchors.top: parent.top
        anchors.topMargin: 14
        size: 42
        iconName: root.entry.iconName
        projectColor: root.entry.color
    }

    Column {
        anchors.left: tile.right
        anchors.leftMargin: 10
        anchors.right: pin.left
        anchors.rightMargin: 6
        anchors.top: tile.top
        spacing: 2

        Row {
            width: parent.width
            spacing: 6
            AppText {
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, parent.width - (role.visible ? role.width + 6 : 0))
                text: root.entry.name
                fontSize: 14
                weight: 700
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            AppBadge {
                id: role
                anchors.verticalCenter: parent.verticalCenter
                visible: root.entry.role !== ""
                label: root.entry.role
                variant: ColorRole.Primary
                size: AppBadgeLook.Xxs
            }
        }
        AppText {
            width: parent.width
            visible: root.entry.description !== ""
            text: root.entry.description
            fontSize: 12
            color: AppColors.text60
            elide: Text.ElideRight
            maximumLineCount: 1
        }
    }

    WorkspacePinButton {
        id: pin
        objectName: "pinButton"
        anchors.right: menu.left
        anchors.top: tile.top
        tooltip: root.entry.isPinned ? qsTrId("projects.unpin_project") : qsTrId("projects.pin_project")
        icon: root.entry.isPinned ? "assets/icons/common/pin-bold.svg" : "assets/icons/common/pin-outline.svg"
        iconColor: root.entry.isPinned ? AppColors.warning : AppColors.text60
        pressAction: () => root.run(root.pinAction)
    }
    ProjectEntryMenuButton {
        id: menu
        anchors.right: parent.right
        anchors.rightMargin: 10
        anchors.top: tile.top
        isPinned: root.entry.isPinned
        isArchived: root.entry.isArchived
        chosenAction: key => root.run(root.menuAction, key)
    }

    AppAvatarStack {
        anchors.left: tile.left
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 14
        objectName: "membersStack"
        people: root.entry.members
        totalCount: root.entry.membersCount
        size: 22
        maxVisible: 3
        overlap: 11
        overflowBorderColor: AppColors.card
        ringColor: AppColors.card
        ringWidth: 1.5
        nameTooltips: true
    }
    AppText {
        objectName: "membersCount"
        anchors.right: parent.right
        anchors.rightMargin: 14
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 16
        text: I18n.fill(qsTrId("projects.members_count"), [LocaleDigits.localDigits(String(root.entry.membersCount), I18n.language)])
        fontSize: 12
        color: AppColors.text60
    }
}

import QtQuick
import Vesk.Core
import Vesk.UiKit

// One tile of the collapsed sidebar and of the people rail: the avatar in a 52 px circle with
// the unread count on its corner and the title as its tooltip.
Item {
    id: root

    required property string roomId
    required property string title
    // The letter avatar's name: the room's own name, also where the title says otherwise
    // (the focused person's "direct conversation").
    required property string avatarName
    required property int unreadCount
    // The open room, or in the people rail the person in focus.
    required property bool selected
    required property bool isSelf
    required property bool projectAvatar
    required property string projectIcon
    required property string projectColor
    required property string avatarUrl
    required property bool online

    signal tapped
    signal menuRequested(point position)

    implicitWidth: 52
    implicitHeight: 52

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: root.selected ? Qt.alpha(AppColors.info, 0.12) : hover.hovered ? AppColors.text8 : "transparent"
    }
    ChatRoomAvatar {
        anchors.centerIn: parent
        roomId: root.roomId
        title: root.avatarName
        avatarUrl: root.avatarUrl
        isSelf: root.isSelf
        projectAvatar: root.projectAvatar
        projectIcon: root.projectIcon
        projectColor: root.projectColor
        online: root.online
        dotSize: 10
        dotRing: 2
    }
    AppBadge {
        visible: root.unreadCount > 0
        x: root.LayoutMirroring.enabled ? 0 : root.width - width
        y: 0
        count: root.unreadCount
        variant: ColorRole.Info
        badgeStyle: AppBadgeLook.Filled
        size: AppBadgeLook.Xxs
    }
    HoverHandler {
        id: hover
        cursorShape: Qt.PointingHandCursor
    }
    TapHandler {
        onTapped: root.tapped()
    }
    TapHandler {
        acceptedButtons: Qt.RightButton
        onPressedChanged: if (pressed)
            root.menuRequested(root.mapToGlobal(point.position.x, point.position.y))
        onTapped: eventPoint => root.menuRequested(root.mapToGlobal(eventPoint.position.x, eventPoint.position.y))
    }
    AppShortcutTooltip {
        message: root.title
        shown: hover.hovered
    }
}

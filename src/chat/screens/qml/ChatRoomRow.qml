import QtQuick
import Vesk.Chat
import Vesk.Core
import Vesk.UiKit

// One row of the expanded sidebar: avatar, title with the unread count, and the preview with
// the tick of the user's own last message and its time.
Rectangle {
    id: root

    required property string roomId
    required property string title
    // The letter avatar's name: the room's own name, also where the title says otherwise
    // (the focused person's "direct conversation").
    required property string avatarName
    required property string preview
    required property string time
    required property int unreadCount
    // 0 none, 1 sent, 2 seen.
    required property int tick
    required property bool selected
    required property bool isSelf
    required property bool projectAvatar
    required property string projectIcon
    required property string projectColor
    required property string avatarUrl
    required property bool online

    signal tapped
    // At the pointer, in global coordinates.
    signal menuRequested(point position)

    implicitHeight: 52
    radius: 12
    color: selected ? Qt.alpha(AppColors.info, 0.12) : hover.hovered ? AppColors.text8 : "transparent"

    HoverHandler {
        id: hover
        cursorShape: Qt.PointingHandCursor
    }
    TapHandler {
        onTapped: root.tapped()
    }
    // A right click asks on the press and again on the tap; the model lets one through.
    TapHandler {
        acceptedButtons: Qt.RightButton
        onPressedChanged: if (pressed)
            root.menuRequested(root.mapToGlobal(point.position.x, point.position.y))
        onTapped: eventPoint => root.menuRequested(root.mapToGlobal(eventPoint.position.x, eventPoint.position.y))
    }

    Row {
        anchors.fill: parent
        anchors.margins: 6
        spacing: 8
        LayoutMirroring.enabled: I18n.rightToLeft
        LayoutMirroring.childrenInherit: true

        ChatRoomAvatar {
            anchors.verticalCenter: parent.verticalCenter
            roomId: root.roomId
            title: root.avatarName
            avatarUrl: root.avatarUrl
            isSelf: root.isSelf
            projectAvatar: root.projectAvatar
            projectIcon: root.projectIcon
            projectColor: root.projectColor
            online: root.online
        }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 48
            spacing: 2
            Row {
                width: parent.width
                spacing: 4
                AppText {
                    width: Math.min(implicitWidth, parent.width - (badge.visible ? badge.width + 4 : 0))
                    text: root.title
                    fontSize: 12
                    weight: 600
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
                AppBadge {
                    id: badge
                    anchors.verticalCenter: parent.verticalCenter
                    visible: root.unreadCount > 0
                    count: root.unreadCount
                    variant: ColorRole.Info
                    badgeStyle: AppBadgeLook.Soft
                    size: AppBadgeLook.Xxs
                }
            }
            Row {
                width: parent.width
                spacing: 4
                AppText {
                    width: parent.width - (tickIcon.visible ? 18 : 0) - (timeText.visible ? timeText.implicitWidth + 4 : 0)
                    text: root.preview
                    fontSize: 12
                    weight: 500
                    color: Qt.alpha(AppColors.text, 0.6)
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
                AppIcon {
                    id: tickIcon
                    anchors.verticalCenter: parent.verticalCenter
                    visible: root.tick > 0
                    asset: root.tick === 2 ? "assets/icons/common/seen_checkmark_outline.svg" : "assets/icons/common/checkmark_outline.svg"
                    size: 14
                    color: root.tick === 2 ? AppColors.info : Qt.alpha(AppColors.text, 0.4)
                }
                AppText {
                    id: timeText
                    anchors.verticalCenter: parent.verticalCenter
                    visible: root.time !== ""
                    text: LocaleDigits.localDigits(root.time, I18n.language)
                    fontSize: 10
                    weight: 500
                    color: Qt.alpha(AppColors.text, 0.4)
                }
            }
        }
    }
}

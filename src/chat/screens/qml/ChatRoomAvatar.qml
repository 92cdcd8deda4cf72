import QtQuick
import Vesk.UiKit

// The 40 px picture of a sidebar entry: the pin of the own notes room, a project's icon in its
// colour, or the person's or room's avatar with its online dot.
Item {
    id: root

    property string roomId: ""
    property string title: ""
    property string avatarUrl: ""
    property bool isSelf: false
    property bool projectAvatar: false
    property string projectIcon: ""
    property string projectColor: ""
    property bool online: false
    // The dot's size and ring: 9 and 1.5 for rows, 10 and 2 for tiles.
    property real dotSize: 9
    property real dotRing: 1.5

    readonly property color tint: projectColor !== "" ? projectColor : AppColors.text

    implicitWidth: 40
    implicitHeight: 40

    Rectangle {
        anchors.fill: parent
        visible: root.isSelf
        radius: width / 2
        color: Qt.alpha(AppColors.accent, 0.12)
        AppIcon {
            anchors.centerIn: parent
            asset: "assets/icons/common/pin-bold.svg"
            size: 18
            color: AppColors.accent
        }
    }
    Rectangle {
        anchors.fill: parent
        visible: !root.isSelf && root.projectAvatar
        radius: width / 2
        color: AppColors.card
        border.width: 1.5
        border.color: Qt.alpha(root.tint, 0.24)
        AppIcon {
            anchors.centerIn: parent
            asset: root.projectIcon
            size: 20
            color: root.tint
        }
    }
    UserAvatarView {
        anchors.fill: parent
        visible: !root.isSelf && !root.projectAvatar
        size: 40
        imageUrl: root.avatarUrl
        name: root.title
        colorSeed: root.roomId
    }
    Rectangle {
        visible: root.online && !root.isSelf && !root.projectAvatar
        width: root.dotSize + 2 * root.dotRing
        height: width
        radius: width / 2
        x: root.LayoutMirroring.enabled ? 0 : root.width - width
        y: root.height - height
        color: AppColors.card
        Rectangle {
            anchors.centerIn: parent
            width: root.dotSize
            height: width
            radius: width / 2
            color: AppColors.success
        }
    }
}

import QtQuick
import Vesk.UiKit

// The prompt author's avatar beside their last prompt of a run: a 24 px avatar in a 32 px
// card-coloured circle. With a picture it reacts to hover and a tap opens the picture.
Rectangle {
    id: root

    property string avatarUrl: ""
    property string name: ""

    readonly property bool hasImage: avatarUrl.trim() !== ""

    implicitWidth: 32
    implicitHeight: 32
    radius: 16
    color: AppColors.card
    border.width: 1
    border.color: root.hasImage && avatar.hovering ? AppColors.withTone(AppColors.text, 24) : AppColors.border
    Behavior on border.color  {
        ColorAnimation {
            duration: 150
        }
    }

    UserAvatarView {
        id: avatar
        anchors.centerIn: parent
        size: 24
        imageUrl: root.avatarUrl
        name: root.name
        tooltip: root.name
        previewEnabled: root.hasImage
        previewTitle: root.name
    }
}

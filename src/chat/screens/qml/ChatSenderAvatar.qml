import QtQuick
import Vesk.Chat
import Vesk.UiKit

// A person beside their messages: a 32 px round badge in the card colour with a border,
// holding the 24 px avatar; the name is its tooltip, and a tap on a picture opens it.
Rectangle {
    id: root

    property string name: ""
    property string imageUrl: ""
    property string colorSeed: ""

    width: 32
    height: 32
    radius: 16
    color: AppColors.card
    border.width: 1
    border.color: AppColors.border

    UserAvatarView {
        anchors.centerIn: parent
        size: 24
        name: root.name
        colorSeed: root.colorSeed
        fallbackName: qsTrId("common.user")
        imageUrl: root.imageUrl
        tooltip: root.name
        previewEnabled: true
        previewTitle: root.name
    }
}

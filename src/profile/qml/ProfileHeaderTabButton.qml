import QtQuick
import Vesk.Core
import Vesk.UiKit

// One of the profile header's three buttons: an icon above a short label. Over the avatar
// backdrop it turns light; the logout button keeps the error colours.
Rectangle {
    id: root

    property string icon: ""
    property string label: ""
    property bool destructive: false
    property bool overImage: false
    property var tapAction: null

    readonly property color contentColor: overImage ? "white" : destructive ? AppColors.error : AppColors.text

    height: 64
    radius: 16
    color: destructive ? Qt.alpha(AppColors.error, overImage ? 0.44 : 0.12) : overImage ? Qt.alpha(AppColors.onBackdrop, 0.24) : AppColors.surface
    border.width: 1
    border.color: destructive ? Qt.alpha(AppColors.error, 0.5) : overImage ? Qt.alpha(AppColors.onBackdrop, 0.5) : AppColors.border
    scale: mouse.pressed ? 0.97 : 1

    Column {
        anchors.centerIn: parent
        width: parent.width - 8
        spacing: 4
        AppIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            asset: root.icon
            size: 20
            color: root.contentColor
        }
        AppText {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: root.label
            fontSize: 10
            weight: 600
            color: root.contentColor
            maximumLineCount: 2
            wrapMode: Text.Wrap
            elide: Text.ElideRight
        }
    }
    MouseArea {
        id: mouse
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: {
            const action = root.tapAction;
            if (typeof action === "function")
                action();
        }
    }
}

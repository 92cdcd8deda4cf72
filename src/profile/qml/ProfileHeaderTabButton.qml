import QtQuick
import Vesk.Core
import Vesk.UiKit

// One of the profile header's three buttons: an icon above a one-line label. Over the avatar
// backdrop it turns white and translucent; the logout button keeps the error colour for its
// icon and label there too. A press tints it with its content colour.
Rectangle {
    id: root

    property string icon: ""
    property string label: ""
    property bool destructive: false
    property bool overImage: false
    property var tapAction: null

    readonly property color contentColor: destructive ? AppColors.error : overImage ? "white" : AppColors.text
    readonly property color fillColor: destructive ? (overImage ? AppColors.withTone(AppColors.error, 22) : AppColors.error12) : overImage ? AppColors.withTone("white", 12) : AppColors.surface

    height: 64
    radius: 16
    color: fillColor
    border.width: 1
    border.color: destructive ? AppColors.error60 : overImage ? AppColors.withTone("white", 25) : AppColors.border

    // The press highlight, clipped to the same corners.
    Rectangle {
        objectName: "pressHighlight"
        anchors.fill: parent
        radius: parent.radius
        visible: mouse.pressed
        color: AppColors.withTone(root.contentColor, 10)
    }

    Column {
        anchors.centerIn: parent
        width: parent.width - 8
        spacing: 6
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
            maximumLineCount: 1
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

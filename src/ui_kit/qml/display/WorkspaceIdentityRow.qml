import QtQuick
import Vesk.UiKit

// A workspace's picture, name and an optional badge (its plan, for example).
Item {
    id: root

    property string name: ""
    property url imageUrl: ""
    property Component badge: null

    implicitWidth: avatar.width + 8 + Math.max(title.implicitWidth, badgeLoader.implicitWidth)
    implicitHeight: Math.max(40, column.implicitHeight)

    AppAvatar {
        id: avatar
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        source: root.imageUrl
        name: root.name
        size: 40
        cornerRadius: 12
        soft: true
    }

    Column {
        id: column
        anchors.left: avatar.right
        anchors.leftMargin: 8
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4

        // Both hug the start edge, beside the avatar, in either direction (a Column places
        // its children at its left edge unless they are anchored).
        AppText {
            id: title
            anchors.left: parent.left
            width: Math.min(implicitWidth, parent.width)
            text: root.name
            fontSize: 14
            weight: 700
        }
        Loader {
            id: badgeLoader
            anchors.left: parent.left
            sourceComponent: root.badge
            active: root.badge !== null
            visible: active
        }
    }
}

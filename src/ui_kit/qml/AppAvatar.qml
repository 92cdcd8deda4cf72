import QtQuick
import Qt5Compat.GraphicalEffects
import Vesk.UiKit

// The round or rounded avatar of a person or workspace in rows, menus and switchers: the
// picture when it loads, otherwise the first letter of the name.
Item {
    id: root

    property url source: ""
    property string name: ""
    property real size: 40
    property real cornerRadius: 999
    property bool soft: false
    property bool circle: false

    readonly property bool isCircle: AppAvatarLook.isCircle(size, cornerRadius, circle)
    readonly property bool pictureShown: picture.status === Image.Ready

    implicitWidth: size
    implicitHeight: size

    Rectangle {
        id: frame
        anchors.fill: parent
        radius: root.isCircle ? width / 2 : root.cornerRadius
        color: root.soft ? AppColors.text8 : AppColors.card
        border.width: root.soft ? 0 : 1
        border.color: AppColors.border
    }

    Image {
        id: picture
        anchors.fill: parent
        source: root.source
        sourceSize: Qt.size(AppAvatarLook.decodeSize(root.size), AppAvatarLook.decodeSize(root.size))
        fillMode: Image.PreserveAspectCrop
        asynchronous: true
        visible: false
    }

    Rectangle {
        id: mask
        anchors.fill: parent
        radius: frame.radius
        visible: false
    }

    OpacityMask {
        anchors.fill: parent
        source: picture
        maskSource: mask
        visible: root.pictureShown
    }

    AppText {
        anchors.centerIn: parent
        anchors.verticalCenterOffset: root.size > 24 ? -1 : -0.5
        visible: !root.pictureShown
        width: root.size
        text: AppAvatarLook.initial(root.name)
        fontSize: AppAvatarLook.letterFontSize(root.size)
        lineHeightPx: fontSize
        weight: 700
        horizontalAlignment: Text.AlignHCenter
    }
}

import QtQuick
import Qt5Compat.GraphicalEffects
import Vesk.UiKit

// An icon of the kit by its design asset path, drawn inside its box (contain, centred, never
// mirrored) and tinted with a role colour; a transparent tint draws the picture as it is.
Item {
    id: root

    property string asset: ""
    property real size: 16
    property color color: "transparent"

    implicitWidth: size
    implicitHeight: size

    Image {
        id: picture
        anchors.fill: parent
        source: AppIcons.url(root.asset)
        sourceSize: Qt.size(Math.ceil(root.width * 2), Math.ceil(root.height * 2))
        fillMode: Image.PreserveAspectFit
        smooth: true
        mipmap: true
        visible: root.color.a === 0
    }

    ColorOverlay {
        anchors.fill: picture
        source: picture
        color: root.color
        visible: root.color.a > 0
    }
}

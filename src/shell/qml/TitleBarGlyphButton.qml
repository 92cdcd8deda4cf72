import QtQuick
import Vesk.UiKit

// A small square control of the title bar that shows one glyph; dimmed while disabled.
Rectangle {
    id: root

    property string glyph: ""
    property color glyphColor: AppColors.text60

    signal clicked

    width: 28
    height: 28
    radius: 8
    color: mouse.containsMouse && root.enabled ? AppColors.text8 : "transparent"
    opacity: root.enabled ? 1 : 0.4

    Behavior on color  {
        ColorAnimation {
            duration: AppMotion.hover
        }
    }

    Text {
        anchors.centerIn: parent
        anchors.verticalCenterOffset: -2
        text: root.glyph
        font.pixelSize: 22
        color: root.glyphColor
    }

    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        enabled: root.enabled
        cursorShape: Qt.PointingHandCursor
        onClicked: root.clicked()
    }
}

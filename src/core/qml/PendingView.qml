import QtQuick
import Vesk.Core

// Stands where a screen of a later module will be: it names the screen and says plainly
// that it is not built yet.
Rectangle {
    id: root

    property string title
    property bool rightToLeft: I18n.rightToLeft
    // The kit's text colours where a themed view hosts this one (core draws without the kit).
    property color titleColor: "#18181B"
    property color noticeColor: "#71717A"

    color: "#F7F7F8"
    LayoutMirroring.enabled: root.rightToLeft
    LayoutMirroring.childrenInherit: true

    Column {
        anchors.centerIn: parent
        spacing: 12

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.title
            font.pixelSize: 28
            font.weight: Font.Bold
            color: root.titleColor
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTrId("common.pending_view")
            font.pixelSize: 15
            font.weight: Font.Medium
            color: root.noticeColor
        }
    }
}

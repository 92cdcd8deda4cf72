import QtQuick
import Vesk.Core

// Stands where a screen of a later module will be: it names the screen and says plainly
// that it is not built yet.
Rectangle {
    id: root

    property string title
    property bool rightToLeft: I18n.rightToLeft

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
            color: "#18181B"
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTrId("common.pending_view")
            font.pixelSize: 15
            font.weight: Font.Medium
            color: "#71717A"
        }
    }
}

import QtQuick
import Vesk.Core
import Vesk.UiKit

// Stands where a screen of a later module will be: it names the screen and says plainly
// that it is not built yet.
Rectangle {
    id: root

    property string title
    property bool rightToLeft: I18n.rightToLeft

    color: AppColors.surface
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
            color: AppColors.text
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTrId("common.pending_view")
            font.pixelSize: 15
            font.weight: Font.Medium
            color: AppColors.text80
        }
    }
}

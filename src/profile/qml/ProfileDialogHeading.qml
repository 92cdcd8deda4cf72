import QtQuick
import Vesk.Core
import Vesk.UiKit

// A dialog's heading in the profile area: an icon in a soft circle, a title and a subtitle.
Row {
    id: root

    property string icon: ""
    property string title: ""
    property string subtitle: ""

    spacing: 10

    Rectangle {
        width: 36
        height: 36
        radius: 18
        color: AppColors.textTone(6)
        anchors.verticalCenter: parent.verticalCenter

        AppIcon {
            anchors.centerIn: parent
            asset: root.icon
            size: 18
            color: AppColors.text
        }
    }
    Column {
        width: root.width - 46
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2

        AppText {
            horizontalAlignment: Text.AlignLeft
            objectName: "headingTitle"
            width: parent.width
            text: root.title
            fontSize: 15
            weight: 700
            maximumLineCount: 1
            elide: Text.ElideRight
        }
        AppText {
            horizontalAlignment: Text.AlignLeft
            width: parent.width
            visible: text !== ""
            text: root.subtitle
            fontSize: 12
            color: AppColors.text60
            maximumLineCount: 2
            wrapMode: Text.Wrap
            elide: Text.ElideRight
        }
    }
}

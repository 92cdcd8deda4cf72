import QtQuick
import Vesk.UiKit

// The head of the section and workflow dialogs: an 18 px icon, the title and the subtitle.
Item {
    id: root

    property string asset: ""
    property string title: ""
    property string subtitle: ""

    implicitHeight: 40

    Rectangle {
        id: badge
        width: 36
        height: 36
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        radius: 10
        color: AppColors.text8
        AppIcon {
            anchors.centerIn: parent
            asset: root.asset
            size: 18
            color: AppColors.text
        }
    }
    Column {
        anchors.left: badge.right
        anchors.leftMargin: 10
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        AppText {
            width: parent.width
            text: root.title
            fontSize: 14
            weight: 700
        }
        AppText {
            width: parent.width
            text: root.subtitle
            fontSize: 11
            color: AppColors.text60
        }
    }
}

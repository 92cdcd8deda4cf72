import QtQuick
import Vesk.UiKit

// The brand header of the sign-in card: the logo in a glowing circle over the step's title
// and subtitle, centred.
Column {
    id: root

    property string title: ""
    property string subtitle: ""

    spacing: 20

    Item {
        anchors.horizontalCenter: parent.horizontalCenter
        width: 64
        height: 64
        AppShadow {
            anchors.fill: parent
            radius: 32
            blur: 60
            color: AppColors.text8
        }
        Rectangle {
            objectName: "brandLogoCircle"
            anchors.fill: parent
            radius: 32
            color: AppColors.card
            border.width: 1.5
            border.color: AppColors.border
            AppIcon {
                anchors.centerIn: parent
                asset: "assets/logos/vesk_logo.svg"
                size: 36
                color: AppColors.text
            }
        }
    }

    Column {
        width: parent.width
        spacing: 12
        AppText {
            objectName: "stepTitle"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: root.title
            fontSize: 24
            lineHeightPx: 28
            weight: 900
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        AppText {
            objectName: "stepSubtitle"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: root.subtitle
            fontSize: 12
            lineHeightPx: 16
            weight: 500
            color: AppColors.text60
            wrapMode: Text.WordWrap
            elide: Text.ElideRight
            maximumLineCount: 2
        }
    }
}

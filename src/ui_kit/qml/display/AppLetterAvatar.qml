import QtQuick
import Vesk.UiKit

// The round initial a badge can carry in front of its label.
Rectangle {
    id: root

    property string text: ""
    property real size: 10

    implicitWidth: size
    implicitHeight: size
    radius: size / 2
    // Dark on light in the light theme and the reverse in the dark one, so the letter reads
    // on whatever badge it sits in.
    color: AppColors.text80

    AppText {
        anchors.centerIn: parent
        width: root.size
        text: root.text
        fontSize: AppBadgeLook.letterFontSize(root.size)
        lineHeightPx: fontSize
        weight: 600
        color: AppColors.background
        language: AppBadgeLook.startsLatin(root.text) ? "en" : ""
        horizontalAlignment: Text.AlignHCenter
    }
}

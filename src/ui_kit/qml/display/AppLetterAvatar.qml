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
    // A faint disk of the text colour under a letter in the text colour itself: it reads on
    // whatever badge it sits in, in both themes.
    color: AppColors.withTone(AppColors.text, 24)

    AppText {
        anchors.centerIn: parent
        width: root.size
        text: root.text
        fontSize: AppBadgeLook.letterFontSize(root.size)
        lineHeightPx: fontSize
        weight: 600
        color: AppColors.text
        language: AppBadgeLook.startsLatin(root.text) ? "en" : ""
        horizontalAlignment: Text.AlignHCenter
    }
}

import QtQuick
import Vesk.UiKit

// One cell of the code field: empty, focused (with its cursor), filled, or in error.
Rectangle {
    id: root

    property string digit: ""
    property bool focusedCell: false
    property bool hasError: false

    width: 48
    height: 48
    radius: 12
    color: root.hasError ? AppColors.error12 : AppColors.card
    border.width: root.hasError || root.focusedCell ? 2 : 1.5
    border.color: root.hasError ? AppColors.error : root.focusedCell ? AppColors.text : root.digit !== "" ? AppColors.text40 : AppColors.border

    AppShadow {
        anchors.fill: parent
        z: -1
        visible: root.focusedCell && !root.hasError
        radius: 12
        color: AppColors.textTone(48)
        blur: 20
    }

    AppText {
        anchors.centerIn: parent
        text: root.digit
        fontSize: 18
        lineHeightPx: 22
        weight: 700
        horizontalAlignment: Text.AlignHCenter
        onTextChanged: if (root.digit !== "")
            pop.restart()
        NumberAnimation on scale  {
            id: pop
            running: false
            from: 0.6
            to: 1
            duration: 180
            easing.type: Easing.InQuad
        }
    }

    Rectangle {
        visible: root.focusedCell && root.digit === ""
        anchors.centerIn: parent
        width: 2
        height: 22
        color: AppColors.text
    }
}

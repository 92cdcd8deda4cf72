import QtQuick
import Vesk.UiKit

// One month of the date picker's month grid.
Rectangle {
    id: root

    property string label: ""
    property bool isSelected: false
    property bool isEnabled: true
    property var tapAction: null

    readonly property bool hovered: isEnabled && !isSelected && mouse.containsMouse
    readonly property pickerCellLook look: DatePickerLooks.monthCell(AppColors.colors, isSelected, isEnabled, hovered)

    height: 44
    radius: 8
    color: look.fill
    border.width: look.borderWidth
    border.color: look.border

    AppText {
        anchors.centerIn: parent
        width: Math.min(implicitWidth, root.width - 8)
        text: root.label
        fontSize: 12
        weight: root.look.weight
        color: root.look.label
        horizontalAlignment: Text.AlignHCenter
        maximumLineCount: 1
        elide: Text.ElideRight
    }

    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: root.isEnabled ? Qt.PointingHandCursor : Qt.ForbiddenCursor
        onClicked: {
            if (!root.isEnabled || typeof root.tapAction !== "function")
                return;
            const action = root.tapAction;
            action();
        }
    }
}

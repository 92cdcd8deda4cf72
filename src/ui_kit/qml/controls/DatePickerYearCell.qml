import QtQuick
import Vesk.UiKit

// One year of the date picker's year list.
Rectangle {
    id: root

    property string label: ""
    property bool isSelected: false
    property var tapAction: null

    readonly property pickerCellLook look: DatePickerLooks.yearCell(AppColors.colors, isSelected, mouse.containsMouse)

    implicitHeight: caption.implicitHeight + 14
    radius: 6
    color: look.fill

    Behavior on color  {
        ColorAnimation {
            duration: 100
        }
    }

    AppText {
        id: caption
        anchors.centerIn: parent
        text: root.label
        fontSize: root.isSelected ? 14 : 12
        weight: root.look.weight
        color: root.look.label

        Behavior on color  {
            ColorAnimation {
                duration: 100
            }
        }
    }

    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: {
            if (typeof root.tapAction !== "function")
                return;
            const action = root.tapAction;
            action();
        }
    }
}

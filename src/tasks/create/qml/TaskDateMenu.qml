import QtQuick
import Vesk.UiKit
import Vesk.Tasks

// The kit creates menus in the root context, so this file's components stay unbound.
// qmllint disable unqualified

// The quick date menu's panel (180 wide, 6 inside): today, tomorrow, the day after tomorrow
// and the date picker. A row closes the menu with its number.
Rectangle {
    id: root

    signal chosen(var value)
    signal closeRequested

    objectName: "taskDateMenu"
    implicitWidth: 180
    implicitHeight: column.implicitHeight + 12
    radius: 16
    color: AppColors.card
    border.width: 1
    border.color: AppColors.border

    Column {
        id: column
        anchors.fill: parent
        anchors.margins: 6
        spacing: 2
        Repeater {
            model: 4
            delegate: TaskDateOptionItem {
                required property int index
                width: column.width
                option: index
                pickAction: function (option) {
                    root.chosen(option);
                }
            }
        }
    }
}

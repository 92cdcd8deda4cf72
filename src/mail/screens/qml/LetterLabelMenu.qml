import QtQuick
import Vesk.UiKit

// Qt 6.4 refuses bound components that the kit's loaders, menus and dialogs make outside this
// file, so its components are unbound and reach the file's ids unqualified.
// qmllint disable unqualified

// The label picker of a letter: the six preset labels, the current one marked; picking one
// closes the menu and hands over its key. Labels are not created or edited here.
Rectangle {
    id: root

    required property var presets
    required property var selectedKeys
    // Closes the menu with the picked preset's key.
    signal chosen(var value)

    objectName: "letterLabelMenu"
    implicitWidth: 260
    implicitHeight: column.implicitHeight + 12
    radius: 12
    color: AppColors.card
    border.width: 1
    border.color: AppColors.border

    Column {
        id: column
        anchors.fill: parent
        anchors.margins: 6
        Repeater {
            model: root.presets
            delegate: AppDropdownItem {
                id: entry
                required property var modelData
                readonly property color dotColor: ColorSets.tagColors(modelData.color).foreground
                objectName: "labelEntry_" + modelData.key
                width: column.width
                label: modelData.title
                selected: root.selectedKeys.indexOf(modelData.key) >= 0
                leading: Component {
                    Rectangle {
                        width: 10
                        height: 10
                        radius: 5
                        color: entry.dotColor
                    }
                }
                tapAction: function () {
                    root.chosen(entry.modelData.key);
                }
            }
        }
    }
}

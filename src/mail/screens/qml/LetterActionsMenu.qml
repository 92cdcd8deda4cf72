import QtQuick
import Vesk.UiKit

// Qt 6.4 refuses bound components that the kit's loaders, menus and dialogs make outside this
// file, so its components are unbound and reach the file's ids unqualified.
// qmllint disable unqualified

// The actions of a mailbox row, opened at the pointer: the letter's actions in one group and,
// for letters of which the user is a recipient, read and archive in a second. Choosing an
// entry closes the menu with it; the opener then acts.
Rectangle {
    id: root

    // {action, labelKey, icon, section}, from the mailbox.
    required property var entries
    // Closes the menu with the chosen action.
    signal chosen(var value)

    objectName: "letterActionsMenu"
    implicitWidth: 200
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
            model: root.entries
            delegate: Column {
                id: entry
                required property var modelData
                required property int index
                width: column.width
                Rectangle {
                    visible: entry.index > 0 && entry.modelData.section === 2 && root.entries[entry.index - 1].section === 1
                    width: parent.width
                    height: 9
                    color: "transparent"
                    Rectangle {
                        anchors.centerIn: parent
                        width: parent.width
                        height: 1
                        color: AppColors.border
                    }
                }
                AppDropdownItem {
                    objectName: "menuEntry_" + entry.modelData.action
                    width: parent.width
                    label: qsTrId(entry.modelData.labelKey)
                    leading: Component {
                        AppIcon {
                            asset: entry.modelData.icon
                            size: 14
                            color: AppColors.text
                        }
                    }
                    tapAction: function () {
                        root.chosen(entry.modelData.action);
                    }
                }
            }
        }
    }
}

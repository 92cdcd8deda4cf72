import QtQuick
import Vesk.UiKit

// The menu is made in the window's root context, where the entries' bound icon components
// could not be made; the icons reach the menu by id, and the linter is told.
// qmllint disable unqualified

// The context menu of one room of the sidebar: its details (groups and channels of no
// project), leaving (groups and channels) or deleting (every other room). Closes with the
// chosen action: "roomInfo", "leave" or "delete".
Rectangle {
    id: root

    // Maps of action, labelKey, icon and isError, in order.
    required property var entries

    signal chosen(var value)
    signal closeRequested

    implicitWidth: 210
    implicitHeight: column.implicitHeight + 12
    radius: 12
    color: AppColors.card
    border.width: 1
    border.color: AppColors.border

    Column {
        id: column
        x: 6
        y: 6
        width: parent.width - 12
        spacing: 4
        Repeater {
            model: root.entries
            delegate: AppDropdownItem {
                id: entry
                required property var modelData
                objectName: "roomMenu_" + modelData.action
                width: column.width
                label: qsTrId(modelData.labelKey)
                variant: modelData.isError ? AppDropdownItemLook.Error : AppDropdownItemLook.Normal
                leading: Component {
                    AppIcon {
                        asset: entry.modelData.icon
                        size: 15
                        color: entry.modelData.isError ? AppColors.error : AppColors.text
                    }
                }
                tapAction: () => root.chosen(entry.modelData.action)
            }
        }
    }
}

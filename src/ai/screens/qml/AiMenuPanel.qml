import QtQuick
import Vesk.UiKit

// The icon components are not bound (Qt 6.4 refuses a bound component made inside a list
// delegate), so the linter is told.
// qmllint disable unqualified

// A menu of the AI screens: 210 wide, its sections (as AiMessageLooks gives them) divided by a
// line. Choosing an item closes the menu with the item's action name, so the owner runs it
// once the menu is gone.
Item {
    id: root

    // [[{labelKey, icon, variant, action}]]
    property var sections: []

    signal chosen(var value)
    signal closeRequested

    implicitWidth: 210
    implicitHeight: panel.implicitHeight

    AppMenuPanel {
        id: panel
        width: root.width

        Repeater {
            model: root.sections
            delegate: Column {
                id: section
                required property var modelData
                required property int index
                width: panel.rowWidth

                Rectangle {
                    visible: section.index > 0
                    width: parent.width
                    height: 9
                    color: "transparent"
                    Rectangle {
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width
                        height: 1
                        color: AppColors.border
                    }
                }
                Repeater {
                    model: section.modelData
                    delegate: AppDropdownItem {
                        id: entry
                        required property var modelData
                        objectName: "menuItem_" + modelData.action
                        readonly property int itemVariant: modelData.variant === "success" ? AppDropdownItemLook.Success : modelData.variant === "error" ? AppDropdownItemLook.Error : AppDropdownItemLook.Normal
                        readonly property color tint: modelData.variant === "success" ? AppColors.success : modelData.variant === "error" ? AppColors.error : AppColors.text
                        width: section.width
                        label: qsTrId(modelData.labelKey)
                        variant: itemVariant
                        leading: Component {
                            AppIcon {
                                asset: entry.modelData.icon
                                size: 15
                                color: entry.tint
                            }
                        }
                        tapAction: () => root.chosen(entry.modelData.action)
                    }
                }
            }
        }
    }
}

import QtQuick
import Vesk.Core
import Vesk.UiKit
import Vesk.Shell

// The create-new menu's panel: the module items, a divider, then workspace and project. Rows
// slide in one after another; notes is there at once.
Rectangle {
    id: root

    required property CreateNewActions actions
    property var chooseAction: null

    implicitWidth: 200
    implicitHeight: column.implicitHeight + 16
    radius: 16
    color: AppColors.card
    border.width: 1
    border.color: AppColors.border

    Column {
        id: column
        anchors.fill: parent
        anchors.margins: 8
        spacing: 4

        // The rows' components go to the kit's loaders, which refuse components bound to
        // this file; the rows reach the menu by id.
        // qmllint disable unqualified
        Repeater {
            model: root.actions.menuEntries

            delegate: Column {
                id: row
                required property var modelData
                required property int index

                width: column.width
                spacing: 4

                AppDivider {
                    visible: row.index > 0 && row.modelData.group === 2 && root.actions.menuEntries[row.index - 1].group === 1
                    width: parent.width
                }
                AppDropdownItem {
                    id: item
                    objectName: "createNew_" + row.modelData.kind
                    width: parent.width
                    label: qsTrId(row.modelData.labelKey)
                    opacity: row.modelData.delay < 0 ? 1 : 0
                    leading: Component {
                        AppIcon {
                            asset: row.modelData.icon
                            size: 14
                            color: row.modelData.colorRole < 0 ? AppColors.text : SidebarItemLook.roleColor(AppColors.colors, row.modelData.colorRole)
                        }
                    }
                    trailing: row.modelData.comingSoon ? soonBadge : null
                    tapAction: function () {
                        const action = root.chooseAction;
                        if (typeof action === "function")
                            action(row.modelData.kind);
                    }
                    Component.onCompleted: if (row.modelData.delay >= 0)
                        entrance.start()

                    SequentialAnimation {
                        id: entrance
                        PauseAnimation {
                            duration: Math.max(0, row.modelData.delay)
                        }
                        NumberAnimation {
                            target: item
                            property: "opacity"
                            from: 0
                            to: 1
                            duration: 100
                        }
                    }
                }
            }
        }
        // qmllint enable unqualified
    }

    Component {
        id: soonBadge
        AppBadge {
            label: qsTrId("sidebar.coming_soon")
            variant: ColorRole.Warning
            badgeStyle: AppBadgeLook.Soft
            size: AppBadgeLook.Xs
        }
    }
}

pragma ComponentBehavior: Bound
import QtQuick
import Vesk.UiKit
import Vesk.Projects

// The thirty icons a project can be drawn with, in the chosen colour; a project without an
// icon shows "folder" as chosen. Without the edit right it shows the choice and ignores taps.
Column {
    id: root

    property var chosenIcon: undefined
    property var chosenColor: undefined
    property bool editable: true
    // Called with the icon's key.
    property var chooseAction: null

    function run(action, value) {
        if (typeof action === "function")
            action(value);
    }

    readonly property string selectedKey: ProjectAppearance.iconKey(chosenIcon)
    readonly property color tint: ProjectAppearance.tileColor(chosenColor, AppColors.text)

    spacing: 6

    AppText {
        width: parent.width
        text: qsTrId("project_settings.icon_label")
        fontSize: 12
        weight: 600
    }
    Flow {
        width: parent.width
        spacing: 6
        Repeater {
            model: ProjectAppearance.icons()
            delegate: Rectangle {
                id: tile
                required property var modelData
                readonly property bool selected: modelData.key === root.selectedKey
                objectName: "iconTile_" + modelData.key
                width: 32
                height: 32
                radius: 8
                color: selected ? AppColors.withTone(root.tint, 12) : "transparent"
                border.width: selected ? 1.2 : 0.8
                border.color: selected ? AppColors.withTone(root.tint, 45) : AppColors.border
                Behavior on color  {
                    ColorAnimation {
                        duration: 150
                    }
                }
                AppIcon {
                    anchors.centerIn: parent
                    asset: tile.modelData.asset
                    size: 16
                    color: root.tint
                }
                MouseArea {
                    id: mouse
                    anchors.fill: parent
                    hoverEnabled: true
                    cursorShape: root.editable ? Qt.PointingHandCursor : Qt.ArrowCursor
                    onClicked: if (root.editable)
                        root.run(root.chooseAction, tile.modelData.key)
                }
                AppTooltip {
                    text: qsTrId(tile.modelData.label)
                    shown: mouse.containsMouse
                }
            }
        }
    }
}

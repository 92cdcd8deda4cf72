import QtQuick
import Vesk.UiKit

// A project's icon and name in the project's own colour.
Rectangle {
    id: root

    property string name: ""
    property string iconName: ""
    // The project's colour as it travels (palette name or hexadecimal text).
    property var projectColor: undefined

    readonly property tagColorSet colorSet: ColorSets.tagColors(projectColor)

    implicitWidth: row.implicitWidth + 12
    implicitHeight: row.implicitHeight + 6
    radius: height / 2
    color: "transparent"
    border.width: 1
    border.color: colorSet.soft

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 4
        AppIcon {
            anchors.verticalCenter: parent.verticalCenter
            asset: AppIcons.projectIconAsset(root.iconName, ColorSets.isDefaultColor(root.projectColor))
            size: 12
            color: root.colorSet.foreground
        }
        AppText {
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, 120)
            text: root.name
            fontSize: 12
            weight: 600
            color: root.colorSet.foreground
        }
    }
}

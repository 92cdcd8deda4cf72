import QtQuick
import Vesk.UiKit

// A project's icon on a tile in the colours its project colour gives.
Rectangle {
    id: root

    property string iconName: "folder"
    // "#rrggbb", or empty for the default colour.
    property string projectColor: ""
    property real size: 42

    readonly property var colorValue: projectColor !== "" ? projectColor : undefined
    readonly property tagColorSet colorSet: ColorSets.tagColors(colorValue)

    implicitWidth: size
    implicitHeight: size
    radius: size * 0.3
    color: colorSet.background
    border.width: 1
    border.color: colorSet.soft

    AppIcon {
        anchors.centerIn: parent
        asset: AppIcons.projectIconAsset(root.iconName, ColorSets.isDefaultColor(root.colorValue))
        size: Math.round(root.size * 0.45)
        color: root.colorSet.foreground
    }
}

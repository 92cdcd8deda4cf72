import QtQuick
import Vesk.UiKit

// An icon of the kit by its design asset path, drawn inside its box (contain, centred, never
// mirrored) and tinted with a role colour; a transparent tint draws the picture as it is.
Image {
    id: root

    property string asset: ""
    property real size: 16
    property color color: "transparent"

    width: size
    height: size
    source: asset === "" ? "" : AppIcons.image(asset, color)
    // Rendered at twice the size so that it stays sharp on high-density screens.
    sourceSize.width: Math.ceil(root.width * 2)
    sourceSize.height: Math.ceil(root.height * 2)
    fillMode: Image.PreserveAspectFit
    smooth: true
    mirror: false
}

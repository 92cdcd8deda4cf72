import QtQuick

// Rounds the corners of a picture below it by painting the area outside a circle (or a
// rounded square) in the colour around the avatar. The paint is the inner edge of a wide,
// rounded border: the scene graph antialiases that edge on every backend (a path drawn
// with QtQuick.Shapes is jagged without multisampling, and shader effects draw nothing on
// the software renderer). The border's outer part is cut at the avatar's box.
Item {
    id: root

    property color color: "transparent"
    property bool circle: true
    property real radius: 0

    readonly property real r: circle ? Math.min(width, height) / 2 : Math.min(radius, Math.min(width, height) / 2)
    // Wide enough for the outer rounding to still cover the box's corners: r x (sqrt 2 - 1).
    readonly property real band: Math.ceil(r * 0.42) + 1

    clip: true

    Rectangle {
        anchors.fill: parent
        anchors.margins: -root.band
        radius: root.r + root.band
        color: "transparent"
        border.width: root.band
        border.color: root.color
        antialiasing: true
    }
}

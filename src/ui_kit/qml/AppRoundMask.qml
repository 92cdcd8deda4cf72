import QtQuick
import QtQuick.Shapes

// Rounds the corners of a picture below it by painting the area outside a circle (or a
// rounded square) in the colour around the avatar. Needs no shader effect, so pictures look
// the same on every scene-graph backend.
Shape {
    id: root

    property color color: "transparent"
    property bool circle: true
    property real radius: 0

    readonly property real r: circle ? Math.min(width, height) / 2 : Math.min(radius, Math.min(width, height) / 2)

    ShapePath {
        fillColor: root.color
        strokeColor: "transparent"
        fillRule: ShapePath.OddEvenFill
        startX: 0
        startY: 0
        PathLine { x: root.width; y: 0 }
        PathLine { x: root.width; y: root.height }
        PathLine { x: 0; y: root.height }
        PathLine { x: 0; y: 0 }
        PathMove { x: root.r; y: 0 }
        PathLine { x: root.width - root.r; y: 0 }
        PathArc { x: root.width; y: root.r; radiusX: root.r; radiusY: root.r }
        PathLine { x: root.width; y: root.height - root.r }
        PathArc { x: root.width - root.r; y: root.height; radiusX: root.r; radiusY: root.r }
        PathLine { x: root.r; y: root.height }
        PathArc { x: 0; y: root.height - root.r; radiusX: root.r; radiusY: root.r }
        PathLine { x: 0; y: root.r }
        PathArc { x: root.r; y: 0; radiusX: root.r; radiusY: root.r }
    }
}

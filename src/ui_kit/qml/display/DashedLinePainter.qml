import QtQuick
import QtQuick.Shapes

// A thin vertical dashed line centred in its box (the activity timeline draws it between
// entries): dashes 3 px long with gaps of 3, the first from 4 px down, the last cut at the
// bottom edge.
Shape {
    id: root

    property color color: "transparent"

    ShapePath {
        strokeColor: root.color
        strokeWidth: 1
        fillColor: "transparent"
        capStyle: ShapePath.FlatCap
        strokeStyle: ShapePath.DashLine
        // In units of the stroke's width.
        dashPattern: [3, 3]
        startX: root.width / 2
        startY: Math.min(4, root.height)
        PathLine {
            x: root.width / 2
            y: root.height
        }
    }
}

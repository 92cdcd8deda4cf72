import QtQuick

// A soft shadow under a rounded card, drawn as a few widening translucent outlines, so that
// it needs no shader effect and looks the same on every scene-graph backend. Fill the card's
// box with it and put it below the card.
Item {
    id: root

    property color color: "transparent"
    property real radius: 0
    property real blur: 8
    property real offsetX: 0
    property real offsetY: 0

    Rectangle {
        readonly property real spread: root.blur / 2 * 1 / 4
        x: root.offsetX - spread
        y: root.offsetY - spread
        width: root.width + 2 * spread
        height: root.height + 2 * spread
        radius: root.radius + spread
        color: Qt.rgba(root.color.r, root.color.g, root.color.b, root.color.a / 4 * 1.0)
    }
    Rectangle {
        readonly property real spread: root.blur / 2 * 2 / 4
        x: root.offsetX - spread
        y: root.offsetY - spread
        width: root.width + 2 * spread
        height: root.height + 2 * spread
        radius: root.radius + spread
        color: Qt.rgba(root.color.r, root.color.g, root.color.b, root.color.a / 4 * 0.75)
    }
    Rectangle {
        readonly property real spread: root.blur / 2 * 3 / 4
        x: root.offsetX - spread
        y: root.offsetY - spread
        width: root.width + 2 * spread
        height: root.height + 2 * spread
        radius: root.radius + spread
        color: Qt.rgba(root.color.r, root.color.g, root.color.b, root.color.a / 4 * 0.5)
    }
    Rectangle {
        readonly property real spread: root.blur / 2 * 4 / 4
        x: root.offsetX - spread
        y: root.offsetY - spread
        width: root.width + 2 * spread
        height: root.height + 2 * spread
        radius: root.radius + spread
        color: Qt.rgba(root.color.r, root.color.g, root.color.b, root.color.a / 4 * 0.25)
    }
}

import QtQuick

// A shadow under a rounded card. Plainly it is a few widening translucent outlines, which
// need no shader effect and look the same on every scene-graph backend. A `soft` shadow is a
// blurred one where the renderer runs shaders: one glow drawn by a single shader pass, with no
// texture to render first, so nothing is drawn again while the card rests; the software
// renderer keeps the outlines. Fill the card's box with it and put it below the card.
Item {
    id: root

    property color color: "transparent"
    property real radius: 0
    property real blur: 8
    property real offsetX: 0
    property real offsetY: 0
    property bool soft: false

    readonly property bool blurred: soft && GraphicsInfo.api !== GraphicsInfo.Software

    // The glow is made only for a soft shadow where it draws, from a file of its own: the
    // effects module it comes from loads the shader compiler (several megabytes of memory at
    // once), which a process drawing no soft shadow, such as one on the software renderer,
    // never needs.
    Loader {
        active: root.blurred
        Component.onCompleted: setSource("AppShadowGlow.qml", {
                "shadow": root
            })
    }

    Rectangle {
        visible: !root.blurred
        readonly property real spread: root.blur / 2 * 1 / 4
        x: root.offsetX - spread
        y: root.offsetY - spread
        width: root.width + 2 * spread
        height: root.height + 2 * spread
        radius: root.radius + spread
        color: Qt.rgba(root.color.r, root.color.g, root.color.b, root.color.a / 4 * 1.0)
    }
    Rectangle {
        visible: !root.blurred
        readonly property real spread: root.blur / 2 * 2 / 4
        x: root.offsetX - spread
        y: root.offsetY - spread
        width: root.width + 2 * spread
        height: root.height + 2 * spread
        radius: root.radius + spread
        color: Qt.rgba(root.color.r, root.color.g, root.color.b, root.color.a / 4 * 0.75)
    }
    Rectangle {
        visible: !root.blurred
        readonly property real spread: root.blur / 2 * 3 / 4
        x: root.offsetX - spread
        y: root.offsetY - spread
        width: root.width + 2 * spread
        height: root.height + 2 * spread
        radius: root.radius + spread
        color: Qt.rgba(root.color.r, root.color.g, root.color.b, root.color.a / 4 * 0.5)
    }
    Rectangle {
        visible: !root.blurred
        readonly property real spread: root.blur / 2 * 4 / 4
        x: root.offsetX - spread
        y: root.offsetY - spread
        width: root.width + 2 * spread
        height: root.height + 2 * spread
        radius: root.radius + spread
        color: Qt.rgba(root.color.r, root.color.g, root.color.b, root.color.a / 4 * 0.25)
    }
}

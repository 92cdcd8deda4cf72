import QtQuick
import Qt5Compat.GraphicalEffects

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

    // The glow is made only for a soft shadow where it draws. Not bound to this file: a shadow
    // made by another file's delegate would refuse it; it reaches the shadow by id.
    // qmllint disable unqualified
    Loader {
        active: root.blurred
        sourceComponent: RectangularGlow {
            objectName: "softShadow"
            x: root.offsetX
            y: root.offsetY
            width: root.width
            height: root.height
            // The blur's reach beyond the card: about half the blur radius each way, as a
            // Gaussian of sigma blur / 2 fades out.
            glowRadius: root.blur / 2
            spread: 0
            color: root.color
            cornerRadius: root.radius + glowRadius
            cached: true
        }
    }

    // qmllint enable unqualified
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

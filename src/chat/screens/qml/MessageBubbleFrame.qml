import QtQuick
import Vesk.Chat
import QtQuick.Shapes
import Vesk.UiKit

// The box around a regular bubble's content: its own corner radii, the background with an
// optional tint over it, a thin border, 8 px (or `padding`) around the content. When the list highlights its
// message after a jump it flashes twice in the highlight colour (the accent without one) and
// fades out over 1.5 s; a new jump while it is highlighted starts the flash again.
Item {
    id: root

    default property alias content: body.data
    property real topLeftRadius: 12
    property real topRightRadius: 12
    property real bottomLeftRadius: 12
    property real bottomRightRadius: 12
    property color backgroundColor: AppColors.card
    // A colour (with its own opacity) over the background, or undefined.
    property var tintColor: undefined
    property bool highlighted: false
    property int jumpGeneration: 0
    property var highlightColor: undefined
    property real padding: 8
    // The flash: 0 at rest.
    property real value: 0

    readonly property color flashColor: highlightColor !== undefined ? highlightColor : AppColors.accent
    readonly property color restingFill: tintColor !== undefined ? Qt.tint(backgroundColor, tintColor) : backgroundColor
    readonly property color fillColor: value > 0.001 ? Qt.tint(restingFill, Qt.rgba(flashColor.r, flashColor.g, flashColor.b, 0.22 * value)) : restingFill
    readonly property color borderColor: value > 0.001 ? Qt.tint(AppColors.border, Qt.rgba(flashColor.r, flashColor.g, flashColor.b, value)) : AppColors.border
    readonly property bool flashing: flash.running

    implicitHeight: body.childrenRect.height + 2 * padding

    function restart() {
        flash.stop();
        root.value = 0;
        if (root.highlighted)
            flash.start();
    }

    Component.onCompleted: {
        if (root.highlighted)
            flash.start();
    }
    onHighlightedChanged: restart()
    onJumpGenerationChanged: {
        if (root.highlighted)
            root.restart();
    }

    Shape {
        anchors.fill: parent
        // The outline is worked out off the UI thread: lists build many bubbles per frame.
        asynchronous: true

        ShapePath {
            strokeWidth: 0.8
            strokeColor: root.borderColor
            fillColor: root.fillColor
            startX: root.topLeftRadius
            startY: 0

            PathLine {
                x: root.width - root.topRightRadius
                y: 0
            }
            PathArc {
                x: root.width
                y: root.topRightRadius
                radiusX: root.topRightRadius
                radiusY: root.topRightRadius
            }
            PathLine {
                x: root.width
                y: root.height - root.bottomRightRadius
            }
            PathArc {
                x: root.width - root.bottomRightRadius
                y: root.height
                radiusX: root.bottomRightRadius
                radiusY: root.bottomRightRadius
            }
            PathLine {
                x: root.bottomLeftRadius
                y: root.height
            }
            PathArc {
                x: 0
                y: root.height - root.bottomLeftRadius
                radiusX: root.bottomLeftRadius
                radiusY: root.bottomLeftRadius
            }
            PathLine {
                x: 0
                y: root.topLeftRadius
            }
            PathArc {
                x: root.topLeftRadius
                y: 0
                radiusX: root.topLeftRadius
                radiusY: root.topLeftRadius
            }
        }
    }

    Item {
        id: body
        x: root.padding
        y: root.padding
        width: root.width - 2 * root.padding
        height: childrenRect.height
    }

    // Four stretches of the 1.5 s: 19, 21, 25 and 35 %.
    SequentialAnimation {
        id: flash
        NumberAnimation {
            target: root
            property: "value"
            from: 0
            to: 0.7
            duration: 285
            easing.type: Easing.BezierSpline
            easing.bezierCurve: AppMotion.easeInOutCubic
        }
        NumberAnimation {
            target: root
            property: "value"
            to: 0.18
            duration: 315
            easing.type: Easing.BezierSpline
            easing.bezierCurve: AppMotion.easeInOutCubic
        }
        NumberAnimation {
            target: root
            property: "value"
            to: 0.95
            duration: 375
            easing.type: Easing.BezierSpline
            easing.bezierCurve: AppMotion.easeInOutCubic
        }
        NumberAnimation {
            target: root
            property: "value"
            to: 0
            duration: 525
            easing.type: Easing.BezierSpline
            easing.bezierCurve: AppMotion.easeOutCubic
        }
        onFinished: root.value = 0
    }
}

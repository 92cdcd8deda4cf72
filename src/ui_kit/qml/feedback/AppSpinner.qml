import QtQuick
import QtQuick.Shapes
import Vesk.UiKit

// The kit's circular indeterminate spinner.
Item {
    id: root

    property real size: 14
    property real strokeWidth: 2
    property color color: AppColors.primary
    // The kit's motion switch (reduced motion, screenshots): off, the arc stands still.
    property bool motionEnabled: true

    // Turning only while it can be seen.
    readonly property bool shown: OnScreen.shown
    readonly property bool animating: spin.running

    implicitWidth: size
    implicitHeight: size

    Shape {
        id: arc
        anchors.fill: parent
        // Multisampled where the renderer runs shaders (the path is jagged there without it).
        // The software renderer antialiases the path itself; a layer there is only one more
        // software copy of a shape that comes and goes mid-frame, which the kit avoids.
        layer.enabled: GraphicsInfo.api !== GraphicsInfo.Software
        layer.samples: 4

        ShapePath {
            strokeColor: root.color
            strokeWidth: root.strokeWidth
            fillColor: "transparent"
            capStyle: ShapePath.RoundCap
            PathAngleArc {
                centerX: root.size / 2
                centerY: root.size / 2
                radiusX: (root.size - root.strokeWidth) / 2
                radiusY: (root.size - root.strokeWidth) / 2
                startAngle: 0
                sweepAngle: 270
            }
        }

        RotationAnimator on rotation  {
            id: spin
            from: 0
            to: 360
            duration: 900
            loops: Animation.Infinite
            running: root.shown && root.motionEnabled
        }
    }
}

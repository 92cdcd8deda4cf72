import QtQuick
import QtQuick.Shapes
import Vesk.UiKit

// A round progress ring: the track, and the arc of `progress` (0..1) from the top, clockwise;
// a negative progress turns a quarter arc round and round.
Item {
    id: root

    property real progress: -1
    property real strokeWidth: 2.5
    property color color: AppColors.text
    property color trackColor: AppColors.text8

    readonly property bool indeterminate: progress < 0

    implicitWidth: 30
    implicitHeight: 30

    Shape {
        anchors.fill: parent
        ShapePath {
            strokeColor: root.trackColor
            strokeWidth: root.strokeWidth
            fillColor: "transparent"
            PathAngleArc {
                centerX: root.width / 2
                centerY: root.height / 2
                radiusX: (root.width - root.strokeWidth) / 2
                radiusY: radiusX
                startAngle: 0
                sweepAngle: 360
            }
        }
    }

    Shape {
        id: arc
        anchors.fill: parent
        ShapePath {
            strokeColor: root.color
            strokeWidth: root.strokeWidth
            fillColor: "transparent"
            capStyle: ShapePath.RoundCap
            PathAngleArc {
                centerX: root.width / 2
                centerY: root.height / 2
                radiusX: (root.width - root.strokeWidth) / 2
                radiusY: radiusX
                startAngle: -90
                sweepAngle: root.indeterminate ? 90 : 360 * Math.max(0, Math.min(1, root.progress))
            }
        }
        RotationAnimation on rotation  {
            running: root.indeterminate && OnScreen.shown
            from: 0
            to: 360
            duration: 1000
            loops: Animation.Infinite
        }
    }
}

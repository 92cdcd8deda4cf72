import QtQuick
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

    ArcPainter {
        anchors.fill: parent
        color: root.trackColor
        strokeWidth: root.strokeWidth
    }

    ArcPainter {
        id: arc
        anchors.fill: parent
        color: root.color
        strokeWidth: root.strokeWidth
        roundCap: true
        startAngle: -90
        sweepAngle: root.indeterminate ? 90 : 360 * Math.max(0, Math.min(1, root.progress))

        RotationAnimation on rotation  {
            running: root.indeterminate && OnScreen.shown
            from: 0
            to: 360
            duration: 1000
            loops: Animation.Infinite
        }
    }
}

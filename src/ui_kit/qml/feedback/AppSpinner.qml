import QtQuick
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

    // Painted once; the animator turns the picture.
    ArcPainter {
        id: arc
        anchors.fill: parent
        color: root.color
        strokeWidth: root.strokeWidth
        roundCap: true
        startAngle: 0
        sweepAngle: 270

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

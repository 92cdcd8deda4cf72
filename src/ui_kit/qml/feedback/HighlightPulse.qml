import QtQuick
import Vesk.UiKit

// Draws attention to a message bubble it wraps: a 1.5 s pulse of the accent colour in the
// border and the background (up to 0.7, down to 0.18, up to 0.95, out to 0). It pulses when it
// becomes active and again when its key changes while active; inactive, it rests at 0. While
// nothing of it can be seen the pulse holds still.
Item {
    id: root

    default property alias content: body.data
    property bool active: false
    // Another message to highlight while still active: pulse again from the start.
    property var key
    // The bubble's own fill (the card colour when none is given).
    property color color: AppColors.card
    property real radius: 12
    property real value: 0

    readonly property bool shown: OnScreen.shown
    readonly property bool pulsing: pulse.running

    implicitWidth: body.childrenRect.width + 16
    implicitHeight: body.childrenRect.height + 16

    function restart() {
        pulse.stop();
        root.value = 0;
        if (root.active)
            pulse.start();
    }

    Component.onCompleted: {
        if (root.active)
            pulse.start();
    }
    onActiveChanged: restart()
    onKeyChanged: {
        if (root.active)
            root.restart();
    }

    Rectangle {
        anchors.fill: parent
        radius: root.radius
        color: root.value > 0.001 ? Qt.tint(root.color, Qt.rgba(AppColors.accent.r, AppColors.accent.g, AppColors.accent.b, root.value * 0.22)) : root.color
        border.width: 0.8
        border.color: root.value > 0.001 ? Qt.tint(AppColors.border, Qt.rgba(AppColors.accent.r, AppColors.accent.g, AppColors.accent.b, root.value)) : AppColors.border
    }

    Item {
        id: body
        anchors.fill: parent
        anchors.margins: 8
    }

    // The four steps share the 1.5 s in the proportions 19 : 21 : 25 : 35.
    SequentialAnimation {
        id: pulse
        paused: running && !root.shown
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

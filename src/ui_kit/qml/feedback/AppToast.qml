import QtQuick
import Vesk.Core
import Vesk.UiKit

// One toast on screen: placed at the top (48 down) or above the bottom edge (its own offset,
// else 72 in a narrow window), fading and sliding in, leaving by itself after its duration,
// on a tap, or through its close icon or action.
Item {
    id: root

    required property int toastId
    required property string message
    required property int variant
    required property int duration
    required property string actionLabel
    required property bool hasAction

    readonly property real bottomDistance: AppToasts.bottomDistance(parent ? parent.width : 0)
    readonly property bool fromBottom: bottomDistance >= 0
    property bool leaving: false
    readonly property alias card: card

    anchors.left: parent ? parent.left : undefined
    anchors.right: parent ? parent.right : undefined
    anchors.leftMargin: 12
    anchors.rightMargin: 12
    height: card.height
    y: fromBottom ? parent.height - bottomDistance - height : 48
    opacity: 0

    transform: Translate {
        id: slide
        y: (root.fromBottom ? 0.35 : -0.35) * root.height
    }

    function dismiss() {
        if (leaving)
            return;
        leaving = true;
        timer.stop();
        enter.stop();
        exit.start();
    }

    AppToastCard {
        id: card
        anchors.horizontalCenter: parent.horizontalCenter
        width: implicitWidth
        height: implicitHeight
        message: root.message
        variant: root.variant
        actionLabel: root.actionLabel
        hasAction: root.hasAction
        availableWidth: root.width
        rightToLeft: AppToasts.cardRightToLeft(I18n.rightToLeft)
        onCloseRequested: root.dismiss()
        onActionRequested: {
            root.dismiss();
            AppToasts.runAction(root.toastId);
        }

        // A tap anywhere on the card dismisses it; its own controls come first.
        TapHandler {
            onTapped: root.dismiss()
        }
    }

    Timer {
        id: timer
        interval: root.duration
        running: true
        onTriggered: root.dismiss()
    }

    // In quickly (200 ms), out a little slower (240 ms).
    ParallelAnimation {
        id: enter
        running: true
        NumberAnimation {
            target: root
            property: "opacity"
            to: 1
            duration: 200
            easing.type: Easing.BezierSpline
            easing.bezierCurve: AppMotion.easeOutCubic
        }
        NumberAnimation {
            target: slide
            property: "y"
            to: 0
            duration: 200
            easing.type: Easing.BezierSpline
            easing.bezierCurve: AppMotion.easeOutCubic
        }
    }

    ParallelAnimation {
        id: exit
        NumberAnimation {
            target: root
            property: "opacity"
            to: 0
            duration: 240
            easing.type: Easing.BezierSpline
            easing.bezierCurve: AppMotion.easeInCubic
        }
        NumberAnimation {
            target: slide
            property: "y"
            to: (root.fromBottom ? 0.35 : -0.35) * root.height
            duration: 240
            easing.type: Easing.BezierSpline
            easing.bezierCurve: AppMotion.easeInCubic
        }
        onFinished: AppToasts.dismiss(root.toastId)
    }
}

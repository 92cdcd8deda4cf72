import QtQuick
import Vesk.UiKit

// A menu entry that fades in and slides in from 4 % of its width after a delay.
Item {
    id: root

    property int delay: 0
    default property alias content: holder.data

    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height
    opacity: 0

    Item {
        id: holder
        width: parent.width
        height: parent.height
        transform: Translate {
            id: shift
        }
    }

    SequentialAnimation {
        running: true
        PauseAnimation {
            duration: root.delay
        }
        ParallelAnimation {
            NumberAnimation {
                target: root
                property: "opacity"
                to: 1
                duration: 120
            }
            NumberAnimation {
                target: shift
                property: "x"
                from: (root.LayoutMirroring.enabled ? -0.04 : 0.04) * root.width
                to: 0
                duration: 120
                easing.type: Easing.BezierSpline
                easing.bezierCurve: AppMotion.easeOutCubic
            }
        }
    }
}

import QtQuick
import Vesk.Core
import Vesk.UiKit

// The on/off switch. A tap asks `changedAction` for the negated value; the switch never
// changes its own value. Without an action it is inert but looks the same.
Item {
    id: root

    property bool value: false
    property var changedAction: null

    readonly property bool interactive: typeof changedAction === "function"
    readonly property bool hovered: hover.hovered
    readonly property switchLook look: AppControlLooks.switchLook(AppColors.colors, value, hovered, LayoutMirroring.enabled)

    implicitWidth: 32
    implicitHeight: 18

    Rectangle {
        id: track
        objectName: "track"
        anchors.fill: parent
        radius: height / 2
        color: root.look.track
        border.width: 1
        border.color: root.look.border
        Behavior on color  {
            ColorAnimation {
                duration: 200
                easing.type: Easing.BezierSpline
                easing.bezierCurve: AppMotion.easeOutCubic
            }
        }
        Behavior on border.color  {
            ColorAnimation {
                duration: 200
                easing.type: Easing.BezierSpline
                easing.bezierCurve: AppMotion.easeOutCubic
            }
        }

        Rectangle {
            id: thumb
            objectName: "thumb"
            // Placed by the look, which knows the direction.
            x: root.look.thumbX
            anchors.verticalCenter: parent.verticalCenter
            width: 14
            height: 14
            radius: 7
            color: root.look.thumb
            Behavior on x  {
                NumberAnimation {
                    duration: 200
                    easing.type: Easing.BezierSpline
                    easing.bezierCurve: AppMotion.easeOutCubic
                }
            }
            Behavior on color  {
                ColorAnimation {
                    duration: 200
                    easing.type: Easing.BezierSpline
                    easing.bezierCurve: AppMotion.easeOutCubic
                }
            }
        }
    }

    HoverHandler {
        id: hover
        cursorShape: root.interactive ? Qt.PointingHandCursor : Qt.ArrowCursor
    }

    TapHandler {
        enabled: root.interactive
        onTapped: {
            const action = root.changedAction;
            action(!root.value);
        }
    }
}

pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Shapes
import Vesk.UiKit

// The time picker's round dial: on the hour face 1 to 12 on the outer ring and 00 and 13 to 23
// on the inner one, on the minute face every fifth minute with dots between; a hand to the
// value. A tap, the start of a drag and each of its movements pick the value under the
// pointer (LayoutGeometry decides which); the arrow keys step it through `keyAction`.
Item {
    id: root

    // AppTimePickerState.Hour or AppTimePickerState.Minute.
    property int mode: AppTimePickerState.Hour
    property int hour: 0
    property int minute: 0
    property bool usePersianDigits: false
    // Called with the picked hour or minute.
    property var hourAction: null
    property var minuteAction: null
    // Called with a key; answers whether the key was used.
    property var keyAction: null

    readonly property bool minuteFace: mode === AppTimePickerState.Minute
    readonly property point handEnd: minuteFace ? LayoutGeometry.dialMinuteHandEnd(minute) : LayoutGeometry.dialHourHandEnd(hour)
    readonly property color handColor: AppColors.text
    // The inner ring's numbers are text, so they keep the secondary text colour's contrast.
    readonly property color innerLabelColor: AppColors.text80
    readonly property color tickColor: AppColors.border
    readonly property color selectedLabelColor: AppColors.background

    function pick(x, y) {
        const action = minuteFace ? minuteAction : hourAction;
        if (typeof action !== "function")
            return;
        const act = action;
        act(minuteFace ? LayoutGeometry.dialMinuteAt(x, y) : LayoutGeometry.dialHourAt(x, y));
    }

    width: 204
    height: 204
    activeFocusOnTab: true

    Keys.onPressed: event => {
        if (typeof root.keyAction !== "function")
            return;
        const act = root.keyAction;
        event.accepted = act(event.key);
    }

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: Qt.rgba(AppColors.card.r, AppColors.card.g, AppColors.card.b, 0.4)
        border.width: 1
        border.color: Qt.rgba(AppColors.border.r, AppColors.border.g, AppColors.border.b, AppColors.border.a * 0.6)
    }

    // The keyboard focus ring.
    Rectangle {
        visible: root.activeFocus
        anchors.fill: parent
        anchors.margins: -3
        radius: width / 2
        color: "transparent"
        border.width: 2
        border.color: AppColors.text40
    }

    Shape {
        anchors.fill: parent
        ShapePath {
            strokeColor: root.handColor
            strokeWidth: 2
            capStyle: ShapePath.RoundCap
            fillColor: "transparent"
            startX: 102
            startY: 102
            PathLine {
                x: root.handEnd.x
                y: root.handEnd.y
            }
        }
    }
    Rectangle {
        x: 102 - 3.5
        y: 102 - 3.5
        width: 7
        height: 7
        radius: 3.5
        color: root.handColor
    }
    Rectangle {
        objectName: "knob"
        x: root.handEnd.x - 13
        y: root.handEnd.y - 13
        width: 26
        height: 26
        radius: 13
        color: root.handColor
    }

    component DialLabel: AppText {
        property point at
        x: at.x - width / 2
        y: at.y - height / 2
        horizontalAlignment: Text.AlignHCenter
        language: root.usePersianDigits ? "fa" : "en"
    }

    // Hour face
    Repeater {
        model: root.minuteFace ? 0 : 12
        DialLabel {
            required property int index
            readonly property int value: index + 1
            objectName: "hour_" + value
            at: LayoutGeometry.dialPoint(value % 12, 12, 72)
            text: LayoutGeometry.dialHourLabel(value, root.usePersianDigits)
            fontSize: 12
            weight: root.hour === value ? 700 : 600
            color: root.hour === value ? root.selectedLabelColor : root.handColor
        }
    }
    Repeater {
        model: root.minuteFace ? 0 : 12
        DialLabel {
            required property int index
            readonly property int value: index === 0 ? 0 : index + 12
            objectName: "hour_" + value
            at: LayoutGeometry.dialPoint(index, 12, 45)
            text: LayoutGeometry.dialHourLabel(value, root.usePersianDigits)
            fontSize: 10
            weight: root.hour === value ? 700 : 500
            color: root.hour === value ? root.selectedLabelColor : root.innerLabelColor
        }
    }

    // Minute face
    Repeater {
        model: root.minuteFace ? 60 : 0
        Rectangle {
            required property int index
            readonly property point at: LayoutGeometry.dialPoint(index, 60, 72)
            visible: index % 5 !== 0
            x: at.x - 1
            y: at.y - 1
            width: 2
            height: 2
            radius: 1
            color: root.tickColor
        }
    }
    Repeater {
        model: root.minuteFace ? 12 : 0
        DialLabel {
            required property int index
            readonly property int value: index * 5
            objectName: "minute_" + value
            at: LayoutGeometry.dialPoint(value, 60, 72)
            text: LayoutGeometry.dialMinuteLabel(value, root.usePersianDigits)
            fontSize: 12
            weight: root.minute === value ? 700 : 600
            color: root.minute === value ? root.selectedLabelColor : root.handColor
        }
    }
    // A minute between the marks is written on the knob.
    DialLabel {
        objectName: "knobLabel"
        visible: root.minuteFace && root.minute % 5 !== 0
        at: root.handEnd
        text: LayoutGeometry.dialMinuteLabel(root.minute, root.usePersianDigits)
        fontSize: 12
        weight: 700
        color: root.selectedLabelColor
    }

    MouseArea {
        id: pointer

        // A press that moves is a drag: its start and every movement pick. A press that does
        // not move picks once, when it is released.
        property bool dragging: false
        property point pressedAt

        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        preventStealing: true
        onPressed: mouse => {
            root.forceActiveFocus();
            dragging = false;
            pressedAt = Qt.point(mouse.x, mouse.y);
        }
        onPositionChanged: mouse => {
            if (!dragging) {
                if (Math.abs(mouse.x - pressedAt.x) + Math.abs(mouse.y - pressedAt.y) < 3)
                    return;
                dragging = true;
                root.pick(pressedAt.x, pressedAt.y);
            }
            root.pick(mouse.x, mouse.y);
        }
        onReleased: mouse => {
            if (!dragging)
                root.pick(mouse.x, mouse.y);
            dragging = false;
        }
    }
}

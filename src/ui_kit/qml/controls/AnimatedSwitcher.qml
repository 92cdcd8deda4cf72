import QtQuick
import Vesk.UiKit

// Shows `delegate` for the current `content` and animates a change of its key: the picture
// that goes fades and shrinks away (its entrance run backwards, on the exit curve) while the
// new one fades and grows in, the two stacked and centred. Content with the same key updates
// the shown picture in place. `content` is an object with a "key" and a "shown" member, plus
// whatever the delegate reads from its own `content` property; a content not shown leaves
// only the picture that goes.
Item {
    id: root

    property var content: ({
            "key": "",
            "shown": false
        })
    property Component delegate: null
    // The scale a picture comes from and goes to.
    property real scaleFrom: 0.85
    property int duration: 200
    // Off: a change shows at once (a view appears with its content in place).
    property bool animated: true

    property bool firstIsCurrent: true
    readonly property Slot current: firstIsCurrent ? first : second
    readonly property Slot leaving: firstIsCurrent ? second : first
    readonly property bool present: first.present || second.present

    function sync() {
        const next = root.content;
        const shown = root.current;
        if (shown.content !== null && shown.content.key === next.key) {
            shown.content = next;
            return;
        }
        if (!root.animated) {
            root.leaving.clear();
            shown.show(next);
            return;
        }
        root.leaving.enter(next);
        shown.leave();
        root.firstIsCurrent = !root.firstIsCurrent;
    }

    implicitWidth: Math.max(first.present ? first.implicitWidth : 0, second.present ? second.implicitWidth : 0)
    implicitHeight: Math.max(first.present ? first.implicitHeight : 0, second.present ? second.implicitHeight : 0)
    visible: present

    onContentChanged: sync()
    Component.onCompleted: sync()

    component Slot: Loader {
        id: slot

        property var content: null
        property bool isCurrent: false
        property int duration: 200
        property real scaleFrom: 0.85
        readonly property bool present: active && (isCurrent || fadeOut.running)

        function show(value) {
            fadeIn.stop();
            fadeOut.stop();
            content = value;
            opacity = 1;
            scale = 1;
        }
        function enter(value) {
            fadeOut.stop();
            content = value;
            fadeIn.restart();
        }
        function leave() {
            fadeIn.stop();
            fadeOut.restart();
        }
        function clear() {
            fadeIn.stop();
            fadeOut.stop();
            content = null;
        }

        objectName: "switcherSlot"
        anchors.centerIn: parent
        active: content !== null && content.shown === true
        transformOrigin: Item.Center

        Binding {
            target: slot.item
            property: "content"
            value: slot.content
            when: slot.item !== null
        }

        ParallelAnimation {
            id: fadeIn
            NumberAnimation {
                target: slot
                property: "opacity"
                from: 0
                to: 1
                duration: slot.duration
                easing.type: Easing.BezierSpline
                easing.bezierCurve: AppMotion.easeOutCubic
            }
            NumberAnimation {
                target: slot
                property: "scale"
                from: slot.scaleFrom
                to: 1
                duration: slot.duration
                easing.type: Easing.BezierSpline
                easing.bezierCurve: AppMotion.easeOutCubic
            }
        }
        // The entrance backwards: the ease-in cubic run from its end to its start.
        ParallelAnimation {
            id: fadeOut
            NumberAnimation {
                target: slot
                property: "opacity"
                to: 0
                duration: slot.duration
                easing.type: Easing.BezierSpline
                easing.bezierCurve: AppMotion.easeInCubicReversed
            }
            NumberAnimation {
                target: slot
                property: "scale"
                to: slot.scaleFrom
                duration: slot.duration
                easing.type: Easing.BezierSpline
                easing.bezierCurve: AppMotion.easeInCubicReversed
            }
            onFinished: slot.content = null
        }
    }

    Slot {
        id: first
        isCurrent: root.firstIsCurrent
        sourceComponent: root.delegate
        duration: root.duration
        scaleFrom: root.scaleFrom
    }
    Slot {
        id: second
        isCurrent: !root.firstIsCurrent
        sourceComponent: root.delegate
        duration: root.duration
        scaleFrom: root.scaleFrom
    }
}

pragma ComponentBehavior: Bound
import QtQuick
import Vesk.Ai
import Vesk.UiKit

// Three dots that swell and brighten one after the other, once per 1.2 s, while an answer
// streams without text yet.
Item {
    id: root

    // 0..1, restarting at 0.
    property real phase
    // Moving only while they can be seen: hidden dots draw no frames.
    readonly property bool shown: OnScreen.shown

    implicitWidth: row.implicitWidth + 4
    implicitHeight: row.implicitHeight + 8
    // Its owner names it; the dots themselves are not announced.
    Accessible.role: Accessible.Animation

    NumberAnimation on phase  {
        running: root.shown
        from: 0
        to: 1
        duration: 1200
        loops: Animation.Infinite
    }

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 5
        Repeater {
            model: 3
            delegate: Rectangle {
                required property int index
                readonly property real swell: AiMessageLooks.typingDotSwell(root.phase, index)
                width: 7
                height: 7
                radius: 3.5
                color: AppColors.primary
                opacity: 0.35 + 0.65 * swell
                scale: 0.8 + 0.4 * swell
            }
        }
    }
}

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Vesk.UiKit

// Wraps a scrolling list and turns mouse-wheel steps into a glide: steps add up in a target
// and every frame moves the list part of the way there (WheelGlide decides), until it lands.
// It draws nothing; the list and its scroll bar stay the caller's. A drag of the list or of its
// scroll bar stops the glide where the list is.
//     AppScrollbar { flickable: list; ListView { id: list; anchors.fill: parent } }
Item {
    id: root

    default property alias content: holder.data
    // The list whose position moves.
    property Flickable flickable: null
    property real wheelFactor: 1.0
    property real smoothing: 16
    // Off: wheel events reach the list as they come.
    property bool smoothEnabled: true
    // Set while a scroll bar of the list that is not attached to it is held, so that it wins
    // over a glide; the list's own scroll bars (ScrollBar.vertical/horizontal) are watched here.
    property bool scrollBarPressed: false

    readonly property alias gliding: glide.gliding
    readonly property bool vertical: !flickable || flickable.flickableDirection !== Flickable.HorizontalFlick
    readonly property real offset: !flickable ? 0 : (vertical ? flickable.contentY : flickable.contentX)
    readonly property real minimumOffset: !flickable ? 0 : (vertical ? flickable.originY - flickable.topMargin : flickable.originX - flickable.leftMargin)
    readonly property real maximumOffset: !flickable ? 0 : (vertical ? flickable.originY + flickable.contentHeight + flickable.bottomMargin - flickable.height : flickable.originX + flickable.contentWidth + flickable.rightMargin - flickable.width)
    readonly property T.ScrollBar verticalBar: flickable ? flickable.ScrollBar.vertical : null
    readonly property T.ScrollBar horizontalBar: flickable ? flickable.ScrollBar.horizontal : null
    readonly property bool userDragging: (flickable !== null && flickable.dragging) || scrollBarPressed || (verticalBar !== null && verticalBar.pressed) || (horizontalBar !== null && horizontalBar.pressed)

    function moveTo(offset) {
        if (root.vertical)
            root.flickable.contentY = offset;
        else
            root.flickable.contentX = offset;
    }

    onUserDraggingChanged: {
        if (userDragging && glide.gliding)
            glide.stop(root.offset);
    }

    WheelGlide {
        id: glide
        smoothing: root.smoothing
    }

    Item {
        id: holder
        anchors.fill: parent
    }

    // Over the list, so that it sees the wheel first; presses and hovers pass through.
    MouseArea {
        anchors.fill: parent
        z: 1
        acceptedButtons: Qt.NoButton
        enabled: root.smoothEnabled && root.flickable !== null
        onWheel: wheel => {
            const step = glide.wheelStep(root.vertical ? wheel.angleDelta.y : wheel.angleDelta.x, root.vertical ? wheel.pixelDelta.y : wheel.pixelDelta.x, Qt.styleHints.wheelScrollLines, root.wheelFactor);
            // A list with nothing to scroll leaves the event to the one around it.
            wheel.accepted = glide.wheel(step, root.offset, root.minimumOffset, root.maximumOffset, glide.nowUs());
            // A fling still running would pull against the glide.
            if (wheel.accepted && root.flickable.flicking)
                root.flickable.cancelFlick();
        }
    }

    // The frame ticker: runs only while a glide is under way.
    FrameAnimation {
        running: glide.gliding
        onTriggered: {
            if (!root.flickable) {
                glide.stop(0);
                return;
            }
            root.moveTo(glide.tick(root.offset, root.minimumOffset, root.maximumOffset, glide.nowUs()));
        }
    }
}

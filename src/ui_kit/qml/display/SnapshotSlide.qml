import QtQuick
import Vesk.Core
import Vesk.UiKit

// Switches its content with a slide without keeping the old content alive: the outgoing
// content is photographed, the new content replaces it in its final place, and the picture
// slides out while the new content slides in. The picture is taken from the next frame, so
// the content binds to `shownKey`, which follows a change once the picture exists. A change
// during a slide photographs the content that was coming in and starts again from 0. Nothing
// slides (and nothing is photographed) while the view has no size or cannot be seen.
Item {
    id: root

    default property alias content: incoming.data
    // What the content shows; it follows change() once the picture of the old content exists.
    property var shownKey
    property int duration: 220
    property var curve: AppMotion.easeOutCubic
    // The picture fades out and the new content fades in as they slide.
    property bool fades: false
    // What a failed picture is logged as.
    property string failureLabel: "Snapshot capture failed: "
    property string outgoingName: "outgoing_snapshot"
    property string incomingName: "incoming_content"

    readonly property bool showing: slide.running
    readonly property bool capturing: pending
    readonly property bool shown: OnScreen.shown
    readonly property alias outgoing: outgoing
    readonly property alias incoming: incoming

    property real progress: 1
    property point outgoingTo: Qt.point(0, 0)
    property point incomingFrom: Qt.point(0, 0)
    property bool pending: false
    property var pendingKey
    property slideMotion pendingMotion

    // Shows `key`'s content, sliding as `motion` (a slideMotion) says.
    function change(key, motion) {
        if (root.width <= 0 || root.height <= 0 || !root.shown) {
            root.showAtOnce(key);
            return;
        }
        if (!motion.slide) {
            // A change that does not slide (within one module) takes the place of the content
            // coming in; a slide under way, or about to start, runs on with its picture.
            if (root.pending)
                root.pendingKey = key;
            else if (slide.running)
                root.shownKey = key;
            else
                root.showAtOnce(key);
            return;
        }
        root.pendingKey = key;
        root.pendingMotion = motion;
        root.pending = true;
        // A refused picture reports itself through `failed`.
        outgoing.capture(incoming);
    }

    function showAtOnce(key) {
        root.pending = false;
        slide.stop();
        outgoing.release();
        root.progress = 1;
        root.shownKey = key;
    }

    clip: true

    SnapshotLayer {
        id: outgoing
        objectName: root.outgoingName
        visible: slide.running && hasPicture
        width: root.width
        height: root.height
        x: root.progress * root.outgoingTo.x * root.width
        y: root.progress * root.outgoingTo.y * root.height
        opacity: root.fades ? 1 - root.progress : 1
        onCaptured: {
            if (!root.pending)
                return;
            root.pending = false;
            root.outgoingTo = root.pendingMotion.outgoingTo;
            root.incomingFrom = root.pendingMotion.incomingFrom;
            root.shownKey = root.pendingKey;
            slide.restart();
        }
        onFailed: error => {
            console.log(root.failureLabel + error);
            root.showAtOnce(root.pendingKey);
        }
    }

    Item {
        id: incoming
        objectName: root.incomingName
        width: root.width
        height: root.height
        x: (1 - root.progress) * root.incomingFrom.x * root.width
        y: (1 - root.progress) * root.incomingFrom.y * root.height
        opacity: root.fades ? root.progress : 1
    }

    NumberAnimation {
        id: slide
        objectName: "slideAnimation"
        target: root
        property: "progress"
        from: 0
        to: 1
        duration: root.duration
        easing.type: Easing.BezierSpline
        easing.bezierCurve: root.curve
        // The picture goes as soon as it is no longer seen, unless a change in the slide's last
        // frame is having a new one taken: releasing would drop that request too, and the
        // change would never land.
        onFinished: {
            if (!root.pending)
                outgoing.release();
        }
    }
}

import QtQuick
import Vesk.Core
import Vesk.UiKit

// Switches the shell's module pages with a full-width slide: the outgoing page is kept only
// as a picture of its last frame, which slides out while the new page slides in. Moving
// within one module shows the new page at once.
SnapshotSlide {
    id: root

    property string location: ""
    // The location whose page is shown: it follows `location` once the outgoing picture
    // exists, so pages bind to this rather than to `location`.
    readonly property string shownLocation: shownKey === undefined ? "" : shownKey
    property string previousLocation: ""

    duration: PageTransitions.moduleSlideDuration
    curve: PageTransitions.moduleSlideCurve
    failureLabel: "Snapshot capture failed: "
    outgoingName: "outgoing_snapshot_transition"
    incomingName: "incoming_page_transition"

    Component.onCompleted: {
        if (root.previousLocation === "") {
            root.previousLocation = root.location;
            root.showAtOnce(root.location);
        }
    }

    onLocationChanged: {
        const from = root.previousLocation;
        root.previousLocation = root.location;
        if (from === "")
            root.showAtOnce(root.location);
        else
            root.change(root.location, PageTransitions.moduleSlideBetween(from, root.location));
    }
}

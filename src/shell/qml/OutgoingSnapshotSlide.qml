import QtQuick
import Vesk.Core
import Vesk.UiKit

// Switches the shell's module pages with a full-width slide: the outgoing page is kept only
// as a picture of its last frame, which slides out while the new page slides in. Moving
// within one module shows the new page at once.
Item {
    id: root

    property string location: ""
    // The page; it binds to shownLocation.
    default property alias content: incoming.data

    // The location whose page is shown: it follows `location` once the outgoing picture
    // exists, so pages bind to this rather than to `location`.
    property string shownLocation: ""
    property bool showing: false
    property bool forward: true

    clip: true

    function startSlide(slide) {
        root.forward = slide.forward;
        outgoing.x = 0;
        incoming.x = (slide.forward ? -1 : 1) * root.width;
        outgoingAnimation.to = (slide.forward ? 1 : -1) * root.width;
        root.showing = true;
        root.shownLocation = root.location;
        slideAnimation.restart();
    }

    onLocationChanged: {
        const slide = PageTransitions.moduleSlideBetween(root.shownLocation, root.location);
        if (root.shownLocation === "" || !slide.slide || root.width <= 0 || root.height <= 0) {
            root.shownLocation = root.location;
            return;
        }
        // The picture arrives after the next frame; the page changes only then, so that the
        // picture shows the old page. A failed capture shows the new page at once.
        const started = incoming.grabToImage(function (result) {
                outgoing.source = result.url;
                root.startSlide(slide);
            });
        if (!started) {
            console.log("Snapshot capture failed: grab refused");
            root.shownLocation = root.location;
        }
    }

    Image {
        id: outgoing
        objectName: "outgoing_snapshot_transition"
        visible: root.showing
        width: root.width
        height: root.height
        fillMode: Image.Stretch
        cache: false
    }

    Item {
        id: incoming
        objectName: "incoming_page_transition"
        width: root.width
        height: root.height
    }

    ParallelAnimation {
        id: slideAnimation
        NumberAnimation {
            id: outgoingAnimation
            target: outgoing
            property: "x"
            duration: PageTransitions.moduleSlideDuration
            easing.type: Easing.BezierSpline
            easing.bezierCurve: PageTransitions.moduleSlideCurve
        }
        NumberAnimation {
            target: incoming
            property: "x"
            to: 0
            duration: PageTransitions.moduleSlideDuration
            easing.type: Easing.BezierSpline
            easing.bezierCurve: PageTransitions.moduleSlideCurve
        }
        onFinished: {
            root.showing = false;
            outgoing.source = "";
        }
    }
}

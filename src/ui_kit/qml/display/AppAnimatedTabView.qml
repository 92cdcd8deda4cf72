import QtQuick
import Vesk.Core
import Vesk.UiKit

// The tabs of dialogs: a change of `currentKey` slides the old tab out (as a picture) and the
// new one in by 0.3 of the width, cross-fading, in 220 ms on the ease-out cubic. A later tab
// (by its place in `keys`) pushes the old one towards the start side. The tab's content binds
// to `shownKey`, which follows `currentKey` once the old tab's picture is taken.
//     AppAnimatedTabView { id: tabs; currentKey: bar.current; keys: ["a", "b"]
//         Loader { anchors.fill: parent; sourceComponent: tabs.shownKey === "a" ? a : b } }
SnapshotSlide {
    id: root

    property var currentKey
    property var keys: []
    property var previousKey

    duration: PageTransitions.tabSlideDuration
    curve: PageTransitions.tabSlideCurve
    fades: true
    failureLabel: "Tab slide snapshot fallback: "
    outgoingName: "outgoing_snapshot_slide"
    incomingName: "incoming_content_slide"

    Component.onCompleted: {
        root.previousKey = root.currentKey;
        root.shownKey = root.currentKey;
    }

    onCurrentKeyChanged: {
        const motion = PageTransitions.tabSlide(root.previousKey, root.currentKey, root.keys, root.LayoutMirroring.enabled);
        root.previousKey = root.currentKey;
        root.change(root.currentKey, motion);
    }
}

import QtQuick
import Vesk.UiKit

// The one sweep every bone below it shares: a value running from 0 to 1 every 1.5 s, and the
// base and highlight colours of the theme. With motion switched off (motionEnabled, or the
// platform's reduced-motion setting), or while nothing of it can be seen, nothing animates.
Item {
    id: root

    // The kit's motion switch (reduced motion turns it off).
    property bool motionEnabled: true
    property real phase
    readonly property color baseColor: AppColors.skeletonBase
    readonly property color highlightColor: AppColors.skeletonHighlight
    readonly property bool rightToLeft: LayoutMirroring.enabled
    readonly property bool shown: OnScreen.shown
    readonly property bool animating: sweep.running

    NumberAnimation on phase  {
        id: sweep
        from: 0
        to: 1
        duration: 1500
        loops: Animation.Infinite
        running: root.motionEnabled && !MotionSettings.reducedMotion && root.shown
    }
}

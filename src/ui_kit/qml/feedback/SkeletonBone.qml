import QtQuick
import Vesk.UiKit

// One grey placeholder shape of a skeleton. The highlight band sweeps across it from the
// start side to the end side, driven by the shimmer it is given, or without one by a 1.5 s
// sweep of its own. Reduced motion (the platform's or motionEnabled) stops the sweep: the
// bone then shows the band still, in its middle.
Rectangle {
    id: root

    property SkeletonShimmer shimmer: null
    property bool circle: false
    property real borderRadius: 8
    // The kit's motion switch for a bone without a shimmer (a shimmer brings its own).
    property bool motionEnabled: true
    property real ownPhase

    readonly property color baseColor: shimmer ? shimmer.baseColor : AppColors.skeletonBase
    readonly property color highlightColor: shimmer ? shimmer.highlightColor : AppColors.skeletonHighlight
    readonly property bool animated: shimmer !== null ? shimmer.animating : ownSweep.running
    readonly property bool rightToLeft: shimmer !== null ? shimmer.rightToLeft : LayoutMirroring.enabled
    readonly property real phase: shimmer !== null ? shimmer.phase : ownPhase
    // The band's centre across the box in alignment units (-1 .. 1).
    readonly property real centre: !animated ? -10 : (rightToLeft ? 2 - 3 * phase : 3 * phase - 1)
    readonly property bool shown: OnScreen.shown

    radius: circle ? Math.min(width, height) / 2 : borderRadius
    color: baseColor
    Accessible.ignored: true

    // A horizontal gradient tilted slightly, sampled from the shared phase.
    gradient: Gradient {
        orientation: Gradient.Horizontal
        GradientStop {
            position: 0
            color: root.baseColor
        }
        GradientStop {
            position: Math.max(0.001, Math.min(0.998, (root.centre - 0.7 * 0.6 + 1) / 2))
            color: root.baseColor
        }
        GradientStop {
            position: Math.max(0.002, Math.min(0.999, (root.centre + 1) / 2))
            color: root.animated ? root.highlightColor : root.baseColor
        }
        GradientStop {
            position: Math.max(0.003, Math.min(0.9995, (root.centre + 0.7 * 0.6 + 1) / 2))
            color: root.baseColor
        }
        GradientStop {
            position: 1
            color: root.baseColor
        }
    }

    SkeletonGradient {
        objectName: "stillGradient"
        anchors.fill: parent
        visible: !root.animated
        still: true
        baseColor: root.baseColor
        highlightColor: root.highlightColor
        radius: root.radius
        rightToLeft: root.rightToLeft
    }

    // Only a bone on its own sweeps by itself; below a shimmer the shared sweep drives it.
    NumberAnimation on ownPhase  {
        id: ownSweep
        from: 0
        to: 1
        duration: 1500
        loops: Animation.Infinite
        running: root.shimmer === null && root.motionEnabled && !MotionSettings.reducedMotion && root.shown
    }
}

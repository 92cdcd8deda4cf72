import QtQuick
import Vesk.UiKit

// One grey placeholder shape of a skeleton. The highlight band sweeps across it from the
// start side to the end side, driven by the shimmer it is given.
Rectangle {
    id: root

    property SkeletonShimmer shimmer: null
    property bool circle: false
    property real borderRadius: 8

    readonly property color baseColor: shimmer ? shimmer.baseColor : AppColors.skeletonBase
    readonly property color highlightColor: shimmer ? shimmer.highlightColor : AppColors.skeletonHighlight
    readonly property bool animated: shimmer !== null && shimmer.motionEnabled
    // The band's centre across the box in alignment units (-1 .. 1).
    readonly property real centre: !animated ? -10 : (shimmer.rightToLeft ? 2 - 3 * shimmer.phase : 3 * shimmer.phase - 1)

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
}

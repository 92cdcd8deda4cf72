pragma Singleton
import QtQuick

// The kit's motion: durations and cubic curves (for Easing.BezierSpline, the end point 1,1
// included), so that every component moves with the same feel.
QtObject {
    readonly property int hover: 120
    readonly property var easeOutCubic: [0.215, 0.61, 0.355, 1.0, 1, 1]
    readonly property var easeOut: [0.0, 0.0, 0.58, 1.0, 1, 1]
    readonly property var easeInQuad: [0.55, 0.085, 0.68, 0.53, 1, 1]
    readonly property var easeInCubic: [0.55, 0.055, 0.675, 0.19, 1, 1]
    readonly property var easeInOutCubic: [0.645, 0.045, 0.355, 1.0, 1, 1]
    // easeOut, easeOutCubic and easeInCubic run backwards in time: an exit that plays its
    // entrance in reverse.
    readonly property var easeOutReversed: [0.42, 0.0, 1.0, 1.0, 1, 1]
    readonly property var easeOutCubicReversed: [0.645, 0.0, 0.785, 0.39, 1, 1]
    readonly property var easeInCubicReversed: [0.325, 0.81, 0.45, 0.945, 1, 1]
    readonly property var easeInQuadReversed: [0.32, 0.47, 0.45, 0.915, 1, 1]
}

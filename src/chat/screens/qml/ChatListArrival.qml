import QtQuick

// The sidebar's lists arriving: the list fades in from transparent while rising by 6 px
// (its Translate goes from 6 to 0). It runs only when restarted, so nothing animates at rest.
ParallelAnimation {
    id: arrival

    required property Item list
    required property Translate rise

    NumberAnimation {
        target: arrival.list
        property: "opacity"
        from: 0
        to: 1
        duration: 180
        easing.type: Easing.Bezier
        easing.bezierCurve: [0.215, 0.61, 0.355, 1.0, 1, 1]
    }
    NumberAnimation {
        target: arrival.rise
        property: "y"
        from: 6
        to: 0
        duration: 180
        easing.type: Easing.Bezier
        easing.bezierCurve: [0.215, 0.61, 0.355, 1.0, 1, 1]
    }
}

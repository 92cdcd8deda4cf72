import QtQuick
import QtQuick.Controls.Basic
import Vesk.UiKit

// The panel of a dropdown or popover, hung under the control that opens it (its parent): its
// top-left corner at the trigger's bottom-left, or top-right at bottom-right in right-to-left
// layouts, moved by `offset`. It fades and grows out of that corner and, when closed, hides
// only after its exit has run. A press outside it and its trigger closes it and still reaches
// what lies under it. Dropdowns stay out of the overlay registry: opening one closes nothing.
Popup {
    id: root

    // The direction of the trigger. The panel takes it too: a pop-up lives in the window's
    // overlay, outside the mirrored tree of the view that opened it.
    property bool rightToLeft: false
    property point offset: Qt.point(0, 6)
    property real startScale: 0.95
    property int duration: 140
    // The curves of the entrance, and of the exit (an exit curve runs forwards in time from
    // the open panel to the closed one).
    property var fadeCurve: AppMotion.easeOut
    property var scaleCurve: AppMotion.easeOutCubic
    property var exitFadeCurve: AppMotion.easeOutReversed
    property var exitScaleCurve: AppMotion.easeOutCubicReversed
    // Lines the panel's end edge up with the trigger's end edge instead of the start edges.
    property bool alignEnd: false
    // Stands above the trigger, its bottom corner `offset.y` over the trigger's top, and grows
    // out of that corner: for a trigger near the window's bottom.
    property bool opensUpward: false

    readonly property bool hangsFromRight: rightToLeft !== alignEnd

    x: (hangsFromRight && parent ? parent.width - width : 0) + offset.x
    y: opensUpward ? -height - offset.y : (parent ? parent.height : 0) + offset.y
    padding: 0
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutsideParent
    transformOrigin: opensUpward ? (hangsFromRight ? Popup.BottomRight : Popup.BottomLeft) : (hangsFromRight ? Popup.TopRight : Popup.TopLeft)
    background: null

    onContentItemChanged: mirrorContent()
    // The trigger has moved to the other side of the window (a language of the other
    // direction was chosen, perhaps in this panel): the panel hung from its old corner would
    // stand outside the window, so it closes.
    onRightToLeftChanged: {
        mirrorContent();
        if (root.visible)
            root.close();
    }
    Component.onCompleted: mirrorContent()

    function mirrorContent() {
        if (!contentItem)
            return;
        contentItem.LayoutMirroring.enabled = rightToLeft;
        contentItem.LayoutMirroring.childrenInherit = true;
    }

    enter: Transition {
        NumberAnimation {
            property: "opacity"
            from: 0
            to: 1
            duration: root.duration
            easing.type: Easing.BezierSpline
            easing.bezierCurve: root.fadeCurve
        }
        NumberAnimation {
            property: "scale"
            from: root.startScale
            to: 1
            duration: root.duration
            easing.type: Easing.BezierSpline
            easing.bezierCurve: root.scaleCurve
        }
    }
    // From wherever the entrance has got to: a close during it must not snap the panel open first.
    exit: Transition {
        NumberAnimation {
            property: "opacity"
            to: 0
            duration: root.duration
            easing.type: Easing.BezierSpline
            easing.bezierCurve: root.exitFadeCurve
        }
        NumberAnimation {
            property: "scale"
            to: root.startScale
            duration: root.duration
            easing.type: Easing.BezierSpline
            easing.bezierCurve: root.exitScaleCurve
        }
    }
}

import QtQuick
import Vesk.UiKit

// The keyboard and arrow step of dialogs, boards and lists: animateScrollBy(±60) glides the
// list by that much in 200 ms on the ease-out cubic, never past either end.
QtObject {
    id: root

    property Flickable flickable: null
    property bool vertical: true

    readonly property real minimumOffset: !flickable ? 0 : (vertical ? flickable.originY - flickable.topMargin : flickable.originX - flickable.leftMargin)
    readonly property real maximumOffset: !flickable ? 0 : (vertical ? flickable.originY + flickable.contentHeight + flickable.bottomMargin - flickable.height : flickable.originX + flickable.contentWidth + flickable.rightMargin - flickable.width)

    function animateScrollBy(delta) {
        if (!root.flickable)
            return;
        root.animateScrollToOffset((root.vertical ? root.flickable.contentY : root.flickable.contentX) + delta);
    }

    function animateScrollToOffset(offset) {
        if (!root.flickable)
            return;
        step.stop();
        step.target = root.flickable;
        step.property = root.vertical ? "contentY" : "contentX";
        step.to = ScrollEdges.stepTarget(offset, 0, root.minimumOffset, root.maximumOffset);
        step.start();
    }

    property NumberAnimation step: NumberAnimation {
        duration: ScrollEdges.stepDuration
        easing.type: Easing.BezierSpline
        easing.bezierCurve: AppMotion.easeOutCubic
    }
}

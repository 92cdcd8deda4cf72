pragma ComponentBehavior: Bound
import QtQuick
import Vesk.Core
import Vesk.UiKit

// The kit's row of mutually exclusive options (tabs, filters, the time picker's hour and
// minute) with a pill that slides under the selected one. A tap on another segment calls
// `changedAction` with its value; the control never selects by itself. When the row is wider
// than the box it scrolls, and a newly selected segment is brought to the middle (a new
// theme moves nothing, and the row opens at its start).
Item {
    id: root

    property var value
    property alias options: controlState.options
    property var changedAction: null
    property real segmentHeight: 28
    // Insets of the box, each side on its own (left and right as on screen).
    property real padding: 2
    property real topPadding: padding
    property real bottomPadding: padding
    property real leftPadding: padding
    property real rightPadding: padding
    property real segmentPadding: 10
    // Optional colours (undefined = none): the pill's fill and the selected content colour.
    property var indicatorColor: undefined
    property var selectedColor: undefined
    // Optional resolvedTextStyle of the labels, used whole.
    property var textStyle: undefined
    property var tooltipPreferBelow: undefined
    // Replaces the default box (a card-coloured pill with a border).
    property Component decoration: null

    readonly property alias selectedIndex: controlState.selectedIndex
    readonly property bool hasPill: controlState.hasPill
    // The row glides to a new selection.
    readonly property bool scrolling: scrollAnimation.running

    function measure() {
        // The row may not have placed a newly sized segment yet.
        row.forceLayout();
        const rects = [];
        for (let i = 0; i < segments.count; ++i) {
            const item = segments.itemAt(i);
            rects.push(item ? Qt.rect(row.x + item.x, row.y + item.y, item.width, item.height) : Qt.rect(0, 0, 0, 0));
        }
        controlState.measure(rects);
        const target = controlState.takeScrollTarget(scroller.width, scroller.contentWidth);
        if (target < 0 || Math.abs(target - scroller.contentX) < 0.5)
            return;
        scrollAnimation.to = target;
        scrollAnimation.restart();
    }

    // After the layout that the change causes, never while it is being made.
    function scheduleMeasure() {
        if (!measureTimer.running)
            measureTimer.start();
    }

    implicitWidth: row.implicitWidth + leftPadding + rightPadding
    implicitHeight: 32

    Timer {
        id: measureTimer
        interval: 0
        onTriggered: root.measure()
    }

    AppSegmentedControlState {
        id: controlState
        value: root.value
        indicatorColor: root.indicatorColor
        selectedColor: root.selectedColor
        palette: AppColors.colors
        onConfigurationChanged: root.scheduleMeasure()
    }

    Rectangle {
        anchors.fill: parent
        visible: root.decoration === null
        radius: height / 2
        color: AppColors.card
        border.width: 1
        border.color: AppColors.border
    }
    Loader {
        anchors.fill: parent
        active: root.decoration !== null
        sourceComponent: root.decoration
    }

    Flickable {
        id: scroller
        objectName: "scroller"

        x: root.leftPadding
        y: root.topPadding
        width: Math.max(0, root.width - root.leftPadding - root.rightPadding)
        height: Math.max(0, root.height - root.topPadding - root.bottomPadding)
        contentWidth: stack.width
        contentHeight: height
        flickableDirection: Flickable.HorizontalFlick
        boundsBehavior: Flickable.DragAndOvershootBounds
        interactive: contentWidth > width
        clip: true
        onWidthChanged: root.scheduleMeasure()

        NumberAnimation {
            id: scrollAnimation
            target: scroller
            property: "contentX"
            duration: 120
            easing.type: Easing.BezierSpline
            // The emphasised ease-in-out: two cubic pieces meeting at (0.166666, 0.4).
            easing.bezierCurve: [0.05, 0, 0.133333, 0.06, 0.166666, 0.4, 0.208333, 0.82, 0.25, 1, 1, 1]
        }

        Item {
            id: stack
            width: row.implicitWidth
            height: scroller.height

            Rectangle {
                id: pill
                objectName: "pill"

                // The first placement jumps; later ones slide.
                property bool placed: false

                visible: controlState.hasPill
                x: controlState.pillRect.x
                y: controlState.pillRect.y
                width: controlState.pillRect.width
                height: controlState.pillRect.height
                radius: height / 2
                color: controlState.pillColor
                onVisibleChanged: if (visible)
                    placeTimer.start()

                Timer {
                    id: placeTimer
                    interval: 0
                    onTriggered: pill.placed = true
                }

                Behavior on x  {
                    enabled: pill.placed
                    NumberAnimation {
                        duration: 200
                        easing.type: Easing.BezierSpline
                        easing.bezierCurve: AppMotion.easeOut
                    }
                }
                Behavior on y  {
                    enabled: pill.placed
                    NumberAnimation {
                        duration: 200
                        easing.type: Easing.BezierSpline
                        easing.bezierCurve: AppMotion.easeOut
                    }
                }
                Behavior on width  {
                    enabled: pill.placed
                    NumberAnimation {
                        duration: 200
                        easing.type: Easing.BezierSpline
                        easing.bezierCurve: AppMotion.easeOut
                    }
                }
                Behavior on height  {
                    enabled: pill.placed
                    NumberAnimation {
                        duration: 200
                        easing.type: Easing.BezierSpline
                        easing.bezierCurve: AppMotion.easeOut
                    }
                }
                Behavior on color  {
                    enabled: pill.placed
                    ColorAnimation {
                        duration: 200
                        easing.type: Easing.BezierSpline
                        easing.bezierCurve: AppMotion.easeOut
                    }
                }
            }

            Row {
                id: row
                anchors.verticalCenter: parent.verticalCenter
                spacing: 2
                onWidthChanged: root.scheduleMeasure()

                Repeater {
                    id: segments
                    model: root.options
                    AppSegmentItem {
                        required property int index
                        required property AppSegmentOption modelData
                        option: modelData
                        selected: index === controlState.selectedIndex
                        controlSelectedColor: root.selectedColor
                        segmentPadding: root.segmentPadding
                        segmentHeight: root.segmentHeight
                        textStyle: root.textStyle
                        tooltipPreferBelow: root.tooltipPreferBelow
                        tapAction: function (value) {
                            if (typeof root.changedAction === "function") {
                                const action = root.changedAction;
                                action(value);
                            }
                        }
                        onXChanged: root.scheduleMeasure()
                        onWidthChanged: root.scheduleMeasure()
                    }
                }
            }
        }
    }
}

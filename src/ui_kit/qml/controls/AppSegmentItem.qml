import QtQuick
import Vesk.Core
import Vesk.UiKit

// One segment of AppSegmentedControl: an optional icon, label and badge in the segment's
// content colour. A tap on a segment that is not selected calls `tapAction` with its value.
Item {
    id: root

    property AppSegmentOption option: null
    property bool selected: false
    property var controlSelectedColor: undefined
    property real segmentPadding: 10
    property real segmentHeight: 28
    property var textStyle: undefined
    property var tooltipPreferBelow: undefined
    property var tapAction: null
    // The switchers animate changes only: a segment appears with its icon and badge in place.
    property bool started: false

    readonly property segmentLook look: AppSegmentLook.look(AppColors.colors, option, selected, controlSelectedColor, segmentPadding)
    readonly property bool hovered: hover.hovered

    implicitWidth: look.startPadding + content.implicitWidth + look.endPadding
    implicitHeight: segmentHeight

    Row {
        id: content
        anchors.left: parent.left
        anchors.leftMargin: root.look.startPadding
        anchors.verticalCenter: parent.verticalCenter
        spacing: root.look.spacing

        Loader {
            id: icon
            objectName: "segmentIcon"
            anchors.verticalCenter: parent.verticalCenter
            active: root.look.hasIcon
            visible: active
            sourceComponent: root.option ? root.option.icon : null
            transformOrigin: Item.Center
            Binding {
                target: icon.item
                property: "contentColor"
                value: root.look.contentColor
                when: icon.item !== null
            }
            Binding {
                target: icon.item
                property: "selected"
                value: root.selected
                when: icon.item !== null
            }
            ParallelAnimation {
                id: iconSwitch
                NumberAnimation {
                    target: icon
                    property: "opacity"
                    from: 0
                    to: 1
                    duration: 200
                    easing.type: Easing.BezierSpline
                    easing.bezierCurve: AppMotion.easeOutCubic
                }
                NumberAnimation {
                    target: icon
                    property: "scale"
                    from: 0.85
                    to: 1
                    duration: 200
                    easing.type: Easing.BezierSpline
                    easing.bezierCurve: AppMotion.easeOutCubic
                }
            }
        }

        AppText {
            objectName: "segmentLabel"
            anchors.verticalCenter: parent.verticalCenter
            visible: root.look.hasLabel
            text: root.option ? root.option.label : ""
            fontSize: root.textStyle !== undefined ? root.textStyle.pixelSize : 12
            weight: root.textStyle !== undefined ? root.textStyle.weight : 600
            color: root.look.contentColor
            Behavior on color  {
                ColorAnimation {
                    duration: 200
                    easing.type: Easing.BezierSpline
                    easing.bezierCurve: AppMotion.easeOutCubic
                }
            }
        }

        AppBadge {
            id: badge
            objectName: "segmentBadge"

            readonly property string key: root.look.badgeKey

            anchors.verticalCenter: parent.verticalCenter
            visible: root.look.hasBadge
            label: root.look.badgeLabel !== "" ? root.look.badgeLabel : undefined
            count: root.look.badgeLabel === "" ? root.look.badgeCount : undefined
            badgeStyle: root.look.badgeStyle
            variant: root.look.badgeVariant
            size: AppBadgeLook.Xs
            transformOrigin: Item.Center
            onKeyChanged: if (root.started)
                badgeSwitch.restart()
            ParallelAnimation {
                id: badgeSwitch
                NumberAnimation {
                    target: badge
                    property: "opacity"
                    from: 0
                    to: 1
                    duration: 200
                    easing.type: Easing.BezierSpline
                    easing.bezierCurve: AppMotion.easeOutCubic
                }
                NumberAnimation {
                    target: badge
                    property: "scale"
                    from: 0.88
                    to: 1
                    duration: 200
                    easing.type: Easing.BezierSpline
                    easing.bezierCurve: AppMotion.easeOutCubic
                }
            }
        }
    }

    Component.onCompleted: started = true
    onSelectedChanged: if (started && look.hasIcon)
        iconSwitch.restart()

    HoverHandler {
        id: hover
        cursorShape: root.selected ? Qt.ArrowCursor : Qt.PointingHandCursor
    }

    TapHandler {
        enabled: !root.selected
        onTapped: {
            if (typeof root.tapAction === "function" && root.option) {
                const action = root.tapAction;
                action(root.option.value);
            }
        }
    }

    AppShortcutTooltip {
        message: root.option ? root.option.tooltip : ""
        preferBelow: root.tooltipPreferBelow === true
        shown: hover.hovered
    }
}

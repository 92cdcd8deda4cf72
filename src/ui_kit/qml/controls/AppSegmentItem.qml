import QtQuick
import Vesk.Core
import Vesk.UiKit

// One segment of AppSegmentedControl: an optional icon, label and badge in the segment's
// content colour. A tap on a segment that is not selected calls `tapAction` with its value.
// The icon switches with the selection and the badge with its text; the old one fades out
// while the new one comes in.
Item {
    id: root

    property AppSegmentOption option: null
    property bool selected: false
    property var controlSelectedColor: undefined
    property real segmentPadding: 10
    property real segmentHeight: 28
    // A resolvedTextStyle for the label, used whole (face, size, line height, weight);
    // undefined: semi-bold 12 of the language's face.
    property var textStyle: undefined
    property var tooltipPreferBelow: undefined
    property var tapAction: null
    // The switchers animate changes only: a segment appears with its icon and badge in place.
    property bool started: false
    // Raised by every change of the option, whose fields the look reads.
    property int optionRevision: 0

    // Read through optionRevision, so that a change inside the option renews the look.
    readonly property segmentLook look: AppSegmentLook.look(AppColors.colors, optionRevision >= 0 ? option : null, selected, controlSelectedColor, segmentPadding)
    readonly property bool hovered: hover.hovered

    implicitWidth: look.startPadding + contentRow.implicitWidth + look.endPadding
    implicitHeight: segmentHeight

    Connections {
        target: root.option
        function onOptionChanged() {
            ++root.optionRevision;
        }
        function onColoursChanged() {
            ++root.optionRevision;
        }
    }

    Row {
        id: contentRow
        anchors.left: parent.left
        anchors.leftMargin: root.look.startPadding
        anchors.verticalCenter: parent.verticalCenter
        spacing: root.look.spacing

        AnimatedSwitcher {
            objectName: "segmentIcon"
            anchors.verticalCenter: parent.verticalCenter
            animated: root.started
            scaleFrom: 0.85
            content: ({
                    "key": root.selected ? "selected" : "unselected",
                    "shown": root.look.hasIcon,
                    "icon": root.option ? root.option.icon : null,
                    "contentColor": root.look.contentColor,
                    "selected": root.selected
                })
            delegate: Loader {
                id: icon
                property var content
                sourceComponent: icon.content ? icon.content.icon : null
                Binding {
                    target: icon.item
                    property: "contentColor"
                    value: icon.content ? icon.content.contentColor : "transparent"
                    when: icon.item !== null
                }
                Binding {
                    target: icon.item
                    property: "selected"
                    value: icon.content ? icon.content.selected : false
                    when: icon.item !== null
                }
            }
        }

        Text {
            objectName: "segmentLabel"

            readonly property resolvedTextStyle ownStyle: TextStyles.textStyle(12, 600, I18n.language !== "" ? I18n.language : "fa")
            readonly property resolvedTextStyle style: root.textStyle !== undefined ? root.textStyle : ownStyle

            anchors.verticalCenter: parent.verticalCenter
            visible: root.look.hasLabel
            text: root.option ? root.option.label : ""
            font.family: style.family
            font.pixelSize: style.pixelSize
            font.weight: style.weight
            lineHeightMode: Text.FixedHeight
            lineHeight: style.lineHeight
            verticalAlignment: Text.AlignVCenter
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            color: root.look.contentColor
            Behavior on color  {
                ColorAnimation {
                    duration: 200
                    easing.type: Easing.BezierSpline
                    easing.bezierCurve: AppMotion.easeOutCubic
                }
            }
        }

        AnimatedSwitcher {
            objectName: "segmentBadge"
            anchors.verticalCenter: parent.verticalCenter
            animated: root.started
            scaleFrom: 0.88
            content: ({
                    "key": root.look.badgeKey,
                    "shown": root.look.hasBadge,
                    "label": root.look.badgeLabel,
                    "count": root.look.badgeCount,
                    "style": root.look.badgeStyle,
                    "variant": root.look.badgeVariant
                })
            delegate: AppBadge {
                id: badge
                property var content
                label: badge.content && badge.content.label !== "" ? badge.content.label : undefined
                count: badge.content && badge.content.label === "" ? badge.content.count : undefined
                badgeStyle: badge.content ? badge.content.style : AppBadgeLook.Filled
                variant: badge.content ? badge.content.variant : ColorRole.Secondary
                size: AppBadgeLook.Xs
            }
        }
    }

    Component.onCompleted: started = true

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

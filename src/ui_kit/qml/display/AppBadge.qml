import QtQuick
import Vesk.Core
import Vesk.UiKit

// The kit's small pill: a counter (capped at "999+"), a role or plan label, a status. It
// takes no space when there is nothing to show: a count of zero or less, or an empty text
// without a leading mark.
Rectangle {
    id: root

    // Optional: leave undefined when not given.
    property var label: undefined
    property var count: undefined
    property int variant: ColorRole.Neutral
    property int badgeStyle: AppBadgeLook.Soft
    property int size: AppBadgeLook.Xs
    property var backgroundColor: undefined
    property var foregroundColor: undefined
    property var borderColor: undefined
    // A mark shown before the label (an AppLetterAvatar or an icon).
    property Component leading: null

    // Counts are written in the language's digits, like every number on the screen.
    readonly property string shownText: LocaleDigits.localDigits(AppBadgeLook.badgeText(label, count), I18n.language)
    readonly property bool shown: AppBadgeLook.isVisible(label, count, leading !== null)
    readonly property var metrics: AppBadgeLook.sizeMetrics(size)
    readonly property var look: AppBadgeLook.look(AppColors.colors, AppColors.dark, variant, badgeStyle, backgroundColor, foregroundColor, borderColor)

    visible: shown
    implicitHeight: shown ? metrics.height : 0
    // A content that fits inside the height (one digit) makes a circle rather than a pill.
    implicitWidth: !shown ? 0 : content.implicitWidth <= metrics.height - 4 ? metrics.height : Math.max(metrics.height, content.implicitWidth + 2 * metrics.padding)
    radius: height / 2
    color: badgeStyle !== AppBadgeLook.Soft && backgroundColor !== undefined ? backgroundColor : look.background
    border.width: look.hasBorder ? 1 : 0
    border.color: look.border

    Row {
        id: content
        anchors.centerIn: parent
        spacing: root.metrics.gap

        Loader {
            anchors.verticalCenter: parent.verticalCenter
            sourceComponent: root.leading
            active: root.leading !== null
            visible: active
        }

        AppText {
            anchors.verticalCenter: parent.verticalCenter
            visible: root.shownText !== ""
            leftPadding: 2
            rightPadding: 2
            text: root.shownText
            fontSize: 10
            weight: 600
            color: root.look.foreground
            horizontalAlignment: Text.AlignHCenter
        }
    }
}

pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Vesk.Core
import Vesk.UiKit

// The card of an AppShortcutTooltip, hung from the control the hint belongs to (its parent).
T.ToolTip {
    id: root

    required property AppShortcutTooltip hint

    readonly property color textColor: hint.isError && !AppColors.dark ? AppColors.card : AppColors.text

    // Above the control when it fits, else below.
    readonly property bool openBelow: {
        if (hint.preferBelow || !parent)
            return true;
        const top = parent.mapToItem(null, 0, 0).y;
        return top - implicitHeight - hint.verticalOffset < 0;
    }

    delay: AppTheme.tooltip.waitDuration
    leftPadding: 8
    rightPadding: 8
    topPadding: 4
    bottomPadding: 4
    margins: 4
    closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutsideParent | T.Popup.CloseOnReleaseOutsideParent
    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset, implicitContentHeight + topPadding + bottomPadding)
    x: parent ? (parent.width - width) / 2 : 0
    y: openBelow ? (parent ? parent.height : 0) + hint.verticalOffset : -implicitHeight - hint.verticalOffset

    background: Item {
        AppShadow {
            anchors.fill: parent
            radius: 6
            blur: 8
            offsetY: 2
            color: AppColors.tooltipShadow
        }
        Rectangle {
            anchors.fill: parent
            radius: 6
            color: root.hint.isError ? AppColors.error : AppColors.card
            border.width: root.hint.isError ? 0 : 1
            border.color: AppColors.border
        }
    }

    contentItem: Row {
        LayoutMirroring.enabled: root.hint.textDirection === Qt.RightToLeft || (root.hint.textDirection === -1 && I18n.rightToLeft)
        LayoutMirroring.childrenInherit: true

        AppText {
            anchors.verticalCenter: parent.verticalCenter
            visible: root.hint.hasMessage
            text: root.hint.message
            fontSize: 12
            color: root.textColor
        }
        Item {
            width: 6
            height: 1
            visible: root.hint.hasMessage && root.hint.hasBadge
        }
        AppBadge {
            anchors.verticalCenter: parent.verticalCenter
            visible: root.hint.hasBadge
            label: root.hint.badgeLabel
            variant: root.hint.badgeVariant
            badgeStyle: root.hint.badgeStyle
            size: AppBadgeLook.Xs
        }
        Item {
            width: 8
            height: 1
            visible: root.hint.hasShortcut && (root.hint.hasMessage || root.hint.hasBadge)
        }
        AppKbd {
            anchors.verticalCenter: parent.verticalCenter
            caption: root.hint.shortcut
            variant: AppKbd.Standard
        }
    }
}

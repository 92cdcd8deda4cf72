pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Vesk.Core
import Vesk.UiKit

// The kit's hover hint: a small card with a message, optionally a badge and the control's
// shortcut as a key cap. Put it inside the control and bind `shown` to its hover; with
// nothing to show it never opens.
ToolTip {
    id: root

    property string message: ""
    property string shortcut: ""
    property string badgeLabel: ""
    property int badgeVariant: ColorRole.Warning
    property int badgeStyle: AppBadgeLook.Soft
    property bool preferBelow: false
    property real verticalOffset: 14
    property bool isError: false
    property bool shown: false
    // -1: the surrounding direction; else Qt.LeftToRight or Qt.RightToLeft for the card.
    property int textDirection: -1

    readonly property bool hasMessage: message.trim() !== ""
    readonly property bool hasShortcut: shortcut !== ""
    readonly property bool hasBadge: badgeLabel.trim() !== ""
    readonly property bool hasContent: hasMessage || hasShortcut || hasBadge
    property bool cardMade: false
    readonly property color textColor: isError && !AppColors.dark ? AppColors.card : AppColors.text

    // Above the control when it fits, else below.
    readonly property bool openBelow: {
        if (preferBelow || !parent)
            return true;
        const top = parent.mapToItem(null, 0, 0).y;
        return top - implicitHeight - verticalOffset < 0;
    }

    visible: shown && hasContent
    // The card is made when the hint first opens: a window holds dozens of hints, most of them
    // never shown.
    background: null
    contentItem: null
    onAboutToShow: {
        if (cardMade)
            return;
        cardMade = true;
        background = cardBackground.createObject(root);
        contentItem = cardContent.createObject(root);
    }
    delay: AppTheme.tooltip.waitDuration
    leftPadding: 8
    rightPadding: 8
    topPadding: 4
    bottomPadding: 4
    margins: 4
    x: parent ? (parent.width - width) / 2 : 0
    y: openBelow ? (parent ? parent.height : 0) + verticalOffset : -implicitHeight - verticalOffset

    Component {
        id: cardBackground
        Item {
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
                color: root.isError ? AppColors.error : AppColors.card
                border.width: root.isError ? 0 : 1
                border.color: AppColors.border
            }
        }
    }

    Component {
        id: cardContent
        Row {
            LayoutMirroring.enabled: root.textDirection === Qt.RightToLeft || (root.textDirection === -1 && I18n.rightToLeft)
            LayoutMirroring.childrenInherit: true

            AppText {
                anchors.verticalCenter: parent.verticalCenter
                visible: root.hasMessage
                text: root.message
                fontSize: 12
                color: root.textColor
            }
            Item {
                width: 6
                height: 1
                visible: root.hasMessage && root.hasBadge
            }
            AppBadge {
                anchors.verticalCenter: parent.verticalCenter
                visible: root.hasBadge
                label: root.badgeLabel
                variant: root.badgeVariant
                badgeStyle: root.badgeStyle
                size: AppBadgeLook.Xs
            }
            Item {
                width: 8
                height: 1
                visible: root.hasShortcut && (root.hasMessage || root.hasBadge)
            }
            AppKbd {
                anchors.verticalCenter: parent.verticalCenter
                caption: root.shortcut
                variant: AppKbd.Standard
            }
        }
    }
}

import QtQuick
import Vesk.Core
import Vesk.UiKit

// The kit's hover hint: a small card with a message, optionally a badge and the control's
// shortcut as a key cap. Put it inside the control and bind `shown` to its hover; with
// nothing to show it never opens.
Item {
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
    readonly property bool wanted: shown && hasContent
    // The card, made the first time the hint is wanted: a window holds dozens of hints, most
    // of them never shown, and one that shows none need not load the pop-up types at all.
    property var card: null
    readonly property bool opened: card !== null && card.opened

    // It draws nothing itself; it is visible while its card is.
    visible: card !== null && card.visible
    width: 0
    height: 0

    function makeCard() {
        if (!wanted || card !== null || !parent)
            return;
        const made = Qt.createComponent("AppShortcutTooltipPopup.qml").createObject(parent, {
                "hint": root
            });
        if (!made) {
            console.warn("The hint's card could not be made");
            return;
        }
        // Bound once made, so that it opens after its delay like a hint that was there before.
        made.visible = Qt.binding(() => root.wanted);
        card = made;
    }

    onWantedChanged: makeCard()
    Component.onCompleted: makeCard()
    Component.onDestruction: {
        if (card !== null)
            card.destroy();
    }
}

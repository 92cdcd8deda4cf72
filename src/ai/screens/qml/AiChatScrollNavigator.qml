pragma ComponentBehavior: Bound
import QtQuick
import Vesk.Core
import Vesk.UiKit
import Vesk.Ai

// The narrow minimap over the edge of the conversation's message list: a mark per recent
// message (prompts and answers in their colours), a mark for the older messages past ten, one
// for the end, and a thumb at the reading line (82 px below the list's top) computed from where
// the messages lie. Hovering previews the message under the pointer; a click scrolls that
// message to the reading line and highlights it; a drag scrubs through the messages.
Item {
    id: root

    property var page: null
    // The reading line below the list's top.
    readonly property real anchorOffset: 82
    // The conversation's messages as the page shows them.
    readonly property AiMessageListModel messages: page ? page.messageModel : null
    readonly property int count: page ? page.messageCount : 0
    readonly property int outlineRevision: messages ? messages.outlineRevision : 0
    readonly property var rows: AiPageRules.navigatorRows(count)
    readonly property real barHeight: Math.min(height, 240)
    readonly property Flickable flick: page ? page.list : null
    readonly property real maxExtent: flick ? Math.max(0, flick.contentHeight - flick.height) : 0
    readonly property bool shows: count > 1 && barHeight > 40 && (!flick || maxExtent > 1)

    property bool hovered: false
    property bool dragging: false
    property var pointerY: null
    property var selectedRow: null
    property bool programmaticScroll: false

    // {active, thumbY, firstShownOffset} at the current scroll position.
    property var reading: ({
            "active": 0,
            "thumbY": 0,
            "firstShownOffset": 0
        })
    // Measured after the change that asked for it, once per turn of the event loop.
    function refresh() {
        const offset = root.flick ? root.flick.contentY : 0;
        const tops = [];
        const heights = [];
        for (let i = root.rows.firstShown; i < root.count; ++i) {
            const row = root.page ? root.page.rowAt(i) : null;
            tops.push(row && root.flick ? row.mapToItem(root.flick, 0, 0).y : NaN);
            heights.push(row ? row.height : NaN);
        }
        root.reading = AiPageRules.navigatorReading(root.count, root.flick !== null, offset, root.maxExtent, tops, heights, root.barHeight);
    }
    Timer {
        id: refreshTimer
        interval: 0
        onTriggered: root.refresh()
    }
    onCountChanged: refreshTimer.restart()
    // The previewed message's first words follow its streaming text while the preview shows.
    property int textRevision: 0
    Connections {
        target: root.messages
        enabled: root.previewShown
        function onDataChanged() {
            root.textRevision += 1;
        }
    }
    onBarHeightChanged: refreshTimer.restart()
    Connections {
        target: root.page
        function onLayoutTickChanged() {
            refreshTimer.restart();
        }
    }
    readonly property int activeRow: selectedRow !== null ? selectedRow : reading.active
    readonly property real thumbY: {
        if (root.dragging && root.pointerY !== null)
            return Math.max(6, Math.min(root.barHeight - 6, root.pointerY));
        if (root.selectedRow !== null)
            return root.rowY(Math.max(0, Math.min(root.selectedRow, root.rows.endRow)));
        return root.reading.thumbY;
    }
    readonly property int hoverRow: pointerY === null ? -1 : AiPageRules.navigatorNearestRow(count, pointerY, barHeight)
    readonly property bool previewShown: hovered || dragging

    function rowY(row) {
        return AiPageRules.navigatorRowY(root.count, row, root.barHeight);
    }
    function isMessageRow(row) {
        return row >= (root.rows.more ? 1 : 0) && row < root.rows.endRow;
    }
    function fullIndex(row) {
        return row - (root.rows.more ? 1 : 0) + root.rows.firstShown;
    }

    function scrollToMessage(index, animate) {
        if (root.count === 0 || !root.flick)
            return;
        let target = 0;
        if (index > 0) {
            const row = root.page.rowAt(index);
            if (row)
                target = Math.max(0, Math.min(root.maxExtent, root.flick.contentY + row.mapToItem(root.flick, 0, 0).y - root.anchorOffset));
            else
                target = index / (root.count - 1) * root.maxExtent;
        }
        if (animate) {
            root.programmaticScroll = true;
            scroll.to = target;
            scroll.restart();
        } else {
            scroll.stop();
            root.flick.contentY = target;
        }
    }

    function highlightRow(row) {
        if (!root.page || root.count === 0)
            return;
        if (root.rows.more && row === 0)
            root.page.highlightMessage(root.messages.idAt(0));
        else if (root.isMessageRow(row))
            root.page.highlightMessage(root.messages.idAt(root.fullIndex(row)));
        else if (row >= root.rows.endRow)
            root.page.highlightMessage(root.messages.idAt(root.count - 1));
    }

    function tap(y) {
        const r = AiPageRules.navigatorNearestRow(root.count, y, root.barHeight);
        root.selectedRow = r;
        if (root.rows.more && r === 0)
            root.scrollToMessage(0, true);
        else if (root.isMessageRow(r))
            root.scrollToMessage(root.fullIndex(r), true);
        else
            root.page.scrollToEnd(true);
        root.highlightRow(r);
    }

    function scrub(y) {
        const r = AiPageRules.navigatorNearestRow(root.count, y, root.barHeight);
        if (root.rows.more && r === 0)
            root.scrollToMessage(0, false);
        else if (root.isMessageRow(r))
            root.scrollToMessage(root.fullIndex(r), false);
        else
            root.page.scrollToEnd(false);
    }

    Connections {
        target: root.flick
        function onContentYChanged() {
            if (!root.dragging && !root.programmaticScroll)
                root.selectedRow = null;
            refreshTimer.restart();
        }
        function onContentHeightChanged() {
            refreshTimer.restart();
        }
    }

    NumberAnimation {
        id: scroll
        target: root.flick
        property: "contentY"
        duration: 250
        easing.type: Easing.OutCubic
        onFinished: release.restart()
    }
    Timer {
        id: release
        interval: 60
        onTriggered: root.programmaticScroll = false
    }

    Item {
        id: bar
        objectName: "navigatorBar"
        visible: root.shows
        width: 16
        height: root.barHeight
        anchors.centerIn: parent

        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 2.5
            height: parent.height
            radius: 999
            color: AppColors.withTone(AppColors.text, root.previewShown ? 22 : 15)
            Behavior on color  {
                ColorAnimation {
                    duration: 140
                }
            }
        }

        Repeater {
            model: root.rows.count
            delegate: Rectangle {
                id: mark
                required property int index
                readonly property bool older: root.rows.more && index === 0
                readonly property bool end: index === root.rows.endRow
                readonly property bool active: index === root.activeRow
                // Read again after each change of the messages (the revision takes part: the
                // QML compiler drops a read whose value goes unused).
                readonly property bool user: !older && !end && root.messages !== null && root.outlineRevision >= 0 && root.messages.isUserAt(root.fullIndex(index))
                readonly property real centre: root.rowY(index)
                objectName: "navigatorMark"
                width: active ? 9.5 : 8
                height: width
                radius: width / 2
                x: (bar.width - width) / 2
                y: centre - height / 2
                border.width: 1.5
                border.color: active ? (older ? AppColors.accent : AppColors.card) : older ? (root.previewShown ? AppColors.text80 : AppColors.text60) : AppColors.card
                color: active ? AppColors.accent : older ? (root.previewShown ? AppColors.text8 : AppColors.card) : end || user ? (root.previewShown ? AppColors.text80 : AppColors.text60) : AppColors.primary80
                opacity: Math.abs(centre - root.thumbY) > 11 ? 1 : 0
                Behavior on width  {
                    NumberAnimation {
                        duration: 140
                    }
                }
                Behavior on opacity  {
                    NumberAnimation {
                        duration: 100
                    }
                }
                AppIcon {
                    anchors.centerIn: parent
                    visible: mark.older || mark.end
                    asset: mark.older ? "assets/icons/common/arrow_up_2_outline.svg" : "assets/icons/common/arrow_down_2_outline.svg"
                    size: 7
                    color: mark.active || mark.end ? AppColors.card : AppColors.text80
                }
            }
        }

        Rectangle {
            objectName: "navigatorThumb"
            anchors.horizontalCenter: parent.horizontalCenter
            width: 4.5
            height: 24
            radius: 999
            color: AppColors.accent
            y: root.thumbY - 12
            Behavior on y  {
                enabled: !root.dragging
                NumberAnimation {
                    duration: 100
                    easing.type: Easing.OutCubic
                }
            }
        }

        MouseArea {
            id: pointer
            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            preventStealing: true
            property real pressY: 0
            onEntered: {
                root.hovered = true;
                root.pointerY = mouseY;
            }
            onExited: {
                root.hovered = false;
                if (!root.dragging)
                    root.pointerY = null;
            }
            onPressed: mouse => pressY = mouse.y
            onPositionChanged: mouse => {
                root.pointerY = mouse.y;
                if (pressed && !root.dragging && Math.abs(mouse.y - pressY) > 4)
                    root.dragging = true;
                if (root.dragging)
                    root.scrub(mouse.y);
            }
            onReleased: mouse => {
                if (root.dragging) {
                    root.dragging = false;
                    const r = AiPageRules.navigatorNearestRow(root.count, mouse.y, root.barHeight);
                    root.selectedRow = r;
                    root.highlightRow(r);
                    if (!root.hovered)
                        root.pointerY = null;
                } else {
                    root.tap(mouse.y);
                }
            }
            onCanceled: {
                root.dragging = false;
                root.pointerY = null;
            }
        }

        // The preview beside the bar, on the content side.
        Rectangle {
            id: preview
            objectName: "navigatorPreview"
            readonly property int row: root.hoverRow >= 0 ? root.hoverRow : root.activeRow
            readonly property bool olderCard: root.rows.more && row === 0
            readonly property bool endCard: row >= root.rows.endRow
            readonly property int index: olderCard || endCard ? -1 : Math.max(0, Math.min(root.fullIndex(row), root.count - 1))
            // The previewed message without its texts; an empty map for a card.
            readonly property var outline: index >= 0 && root.messages && root.outlineRevision >= 0 ? root.messages.outlineAt(index) : ({})
            readonly property real anchorY: !root.dragging && root.hoverRow >= 0 ? root.rowY(root.hoverRow) : root.thumbY
            readonly property string text: olderCard ? qsTrId("ai.older_messages") : endCard ? qsTrId("ai.scroll_to_bottom") : root.messages && root.textRevision >= 0 ? root.messages.snippetAt(index) : AiPageRules.snippet("")
            visible: opacity > 0
            opacity: root.previewShown ? 1 : 0
            width: Math.min(180, previewRow.implicitWidth + 16)
            height: previewRow.implicitHeight + 8
            // Just outside the bar's box on the content side: 18 past its far edge.
            x: root.LayoutMirroring.enabled ? 18 : bar.width - 18 - width
            y: Math.max(0, Math.min(anchorY - 14, Math.max(root.barHeight - 28, 0)))
            radius: 8
            color: AppColors.card
            border.width: 1
            border.color: AppColors.border
            Behavior on opacity  {
                NumberAnimation {
                    duration: 120
                }
            }
            AppShadow {
                readonly property var shadow: AppColors.cardShadow()
                z: -1
                anchors.fill: parent
                radius: 8
                blur: shadow.blurRadius
                offsetX: shadow.offsetX
                offsetY: shadow.offsetY
                color: shadow.color
            }
            Row {
                id: previewRow
                x: 8
                y: 4
                spacing: 6
                UserAvatarView {
                    objectName: "previewSender"
                    readonly property var sender: preview.outline.isUser === true && root.page ? root.page.resolveMessageSender(preview.outline.senderId, preview.outline.senderName, preview.outline.senderAvatar) : null
                    visible: sender !== null
                    size: 16
                    imageUrl: sender ? sender.avatar : ""
                    name: sender ? sender.name : ""
                }
                AiModelAvatar {
                    visible: preview.outline.isUser === false
                    width: 16
                    height: 16
                    modelId: preview.outline.modelId ? preview.outline.modelId : (root.page ? root.page.currentModelId : "")
                }
                AppText {
                    objectName: "previewText"
                    width: Math.min(implicitWidth, 180 - 16 - 22)
                    text: preview.text
                    fontSize: 12
                    weight: 600
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
            }
        }
    }
}

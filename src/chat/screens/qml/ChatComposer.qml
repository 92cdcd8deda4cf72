pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Dialogs
import Vesk.Chat
import Vesk.Core
import Vesk.UiKit

// The message input: an add-attachment button, the staged attachments as chips, the text
// field, a voice button and the round send button, in one line (a pill) or, once the text
// breaks a line, outgrows the line or files are staged, in several (a card with the buttons
// underneath). The owner keeps the text and the attachments: it passes them in, hears of
// every change (`edited`, `attachmentAdded`, `attachmentRemoved`) and sends on
// `sendRequested`. The rules live in ChatComposerState; this view hands it every key press
// before the field's own handling and every way of pasting, and copies back what it changes.
Item {
    id: root

    property string text: ""
    property var attachments: []
    property bool isSending: false
    property bool clearAfterSend: true
    property bool offline: false
    property bool hasVoiceRecord: false
    property color accentColor: AppColors.info
    readonly property alias composerState: composerState
    readonly property alias field: input
    readonly property bool multiline: composerState.isMultiline

    signal edited(string text)
    signal sendRequested
    signal voiceRecordRequested
    signal attachmentAdded(var attachment)
    signal attachmentRemoved(var attachment)
    signal heightReported(real height)

    function focusField() {
        input.forceActiveFocus();
    }

    implicitWidth: 480
    implicitHeight: box.height

    ChatComposerState {
        id: composerState
        ownerText: root.text
        attachments: root.attachments
        isSending: root.isSending
        clearAfterSend: root.clearAfterSend
        offline: root.offline
        layoutRightToLeft: I18n.rightToLeft
        shown: root.visible
        fieldFocused: input.activeFocus
        onChanged: text => root.edited(text)
        onSendRequested: root.sendRequested()
        onVoiceRecordRequested: root.voiceRecordRequested()
        onAttachmentAdded: attachment => root.attachmentAdded(attachment)
        onAttachmentRemoved: attachment => root.attachmentRemoved(attachment)
        onHeightReported: height => root.heightReported(height)
        onFieldReplaced: input.copyFromState()
        onFocusRequested: input.forceActiveFocus()
        onScrollToEndRequested: scrollToEnd.restart()
        onInfoNoticeRequested: key => AppToasts.showTranslated(key, ColorRole.Info)
        onErrorNoticeRequested: key => AppToasts.showTranslated(key, ColorRole.Error)
        onFileDialogRequested: extensions => {
            fileDialog.extensions = extensions;
            fileDialog.pick();
        }
        onLayoutChanged: measureLater.restart()
    }
    Component.onDestruction: composerState.shown = false

    // The width test of the one-line layout: the text laid out on one line.
    TextMetrics {
        id: oneLine
        font: input.font
        text: composerState.isMultiline ? "" : composerState.text
    }
    function measure() {
        if (!composerState.isMultiline && composerState.text.length > 0)
            composerState.checkWidth(root.width, oneLine.advanceWidth);
    }
    onWidthChanged: measure()
    // After the layout switched and the field took its new width.
    Timer {
        id: measureLater
        interval: 0
        onTriggered: root.measure()
    }

    AppFileDialog {
        id: fileDialog
        objectName: "attachmentFileDialog"
        fileMode: FileDialog.OpenFiles
        filterKey: "file_dialog.filter_images"
        onAccepted: composerState.answerFileDialog(selectedFiles)
        onRejected: composerState.answerFileDialog([])
    }

    // Files dropped on the composer are staged like picked ones.
    DropArea {
        objectName: "composerDropArea"
        anchors.fill: box
        keys: ["text/uri-list"]
        onDropped: drop => {
            if (!drop.hasUrls)
                return;
            composerState.drop(drop.urls);
            drop.acceptProposedAction();
        }
    }

    AppShadow {
        readonly property var shadow: AppColors.cardShadow()
        anchors.fill: box
        radius: box.radius
        blur: shadow.blurRadius
        offsetX: shadow.offsetX
        offsetY: shadow.offsetY
        color: shadow.color
    }

    Rectangle {
        id: box
        objectName: "composerBox"
        readonly property real chipsHeight: chips.visible ? chips.height + 8 : 0
        readonly property real multilineMinimum: composerState.attachments.length > 0 ? 136 : 104
        readonly property real multilineContent: 12 + chipsHeight + inputArea.height + 6 + 32 + 10

        width: root.width
        height: composerState.isMultiline ? Math.min(360, Math.max(multilineMinimum, multilineContent)) : 52
        radius: composerState.isMultiline ? 24 : height / 2
        color: AppColors.card
        border.width: 1
        border.color: AppColors.border
        Behavior on height  {
            NumberAnimation {
                duration: 200
                easing.type: Easing.BezierSpline
                easing.bezierCurve: AppMotion.easeOutCubic
            }
        }

        // A tap on the box outside its controls puts the caret in the field.
        MouseArea {
            anchors.fill: parent
            onClicked: {
                if (!input.activeFocus)
                    input.forceActiveFocus();
            }
        }

        AppHoverIconButton {
            id: addButton
            objectName: "composerAddButton"
            width: 32
            height: 32
            anchors.left: parent.left
            anchors.leftMargin: 10
            anchors.bottom: parent.bottom
            anchors.bottomMargin: composerState.isMultiline ? 10 : (box.height - height) / 2
            icon: "assets/icons/common/plus_4_outline.svg"
            iconSize: 20
            iconColor: AppColors.text60
            tooltip: qsTrId("chat.add_attachment_tooltip")
            active: composerState.menuShown
            tapAction: () => composerState.toggleMenu()
        }

        Flickable {
            id: chips
            objectName: "composerChips"
            visible: composerState.attachments.length > 0
            clip: true
            height: 28
            contentWidth: chipRow.implicitWidth
            contentHeight: height
            interactive: contentWidth > width
            flickableDirection: Flickable.HorizontalFlick
            boundsBehavior: Flickable.StopAtBounds
            width: composerState.isMultiline ? box.width - 32 : Math.min(340, chipRow.implicitWidth)
            anchors.left: composerState.isMultiline ? parent.left : addButton.right
            anchors.leftMargin: composerState.isMultiline ? 16 : 4
            // Placed by y, not by anchors: a top and a centre anchor set together for a moment
            // while the layout switches would fix the height.
            y: composerState.isMultiline ? 12 : (box.height - height) / 2

            Row {
                id: chipRow
                spacing: 6
                Repeater {
                    model: composerState.chips
                    delegate: ChatComposerChip {
                        accentColor: root.accentColor
                        onRemove: id => composerState.removeChip(id)
                    }
                }
            }
        }

        Item {
            id: inputArea
            objectName: "composerInputArea"
            readonly property real fieldHeight: input.contentHeight + input.topPadding + input.bottomPadding
            anchors.left: composerState.isMultiline ? parent.left : (chips.visible ? chips.right : addButton.right)
            anchors.leftMargin: composerState.isMultiline ? 16 : 6
            anchors.right: composerState.isMultiline ? parent.right : voiceButton.left
            anchors.rightMargin: composerState.isMultiline ? 16 : 6
            y: composerState.isMultiline ? (chips.visible ? chips.y + chips.height + 8 : 12) : (box.height - height) / 2
            height: composerState.isMultiline ? Math.min(150, Math.max(40, fieldHeight)) : Math.min(44, Math.max(32, fieldHeight))

            Flickable {
                id: flick
                anchors.fill: parent
                clip: true
                contentWidth: width
                contentHeight: input.height
                boundsBehavior: Flickable.StopAtBounds
                interactive: contentHeight > height

                TextArea.flickable: TextArea {
                    id: input
                    objectName: "composerField"
                    property bool copying: false

                    function selectionBase() {
                        return cursorPosition === selectionStart ? selectionEnd : selectionStart;
                    }
                    function copyFromState() {
                        copying = true;
                        if (text !== composerState.text)
                            text = composerState.text;
                        select(composerState.selectionBase, composerState.selectionExtent);
                        copying = false;
                        root.measure();
                    }

                    padding: 0
                    topPadding: 6
                    bottomPadding: 6
                    wrapMode: TextEdit.Wrap
                    readonly property resolvedTextStyle textStyle: TextStyles.textStyle(14, 500, I18n.language !== "" ? I18n.language : "fa")
                    font.family: textStyle.family
                    font.pixelSize: textStyle.pixelSize
                    font.weight: textStyle.weight
                    color: AppColors.text
                    selectByMouse: true
                    persistentSelection: true
                    horizontalAlignment: Text.AlignLeft
                    background: null
                    Component.onCompleted: {
                        copying = true;
                        text = composerState.text;
                        cursorPosition = text.length;
                        copying = false;
                    }
                    onTextChanged: {
                        if (copying)
                            return;
                        composerState.fieldEdited(text, selectionBase(), cursorPosition);
                        root.measure();
                    }
                    onCursorPositionChanged: {
                        if (!copying)
                            composerState.selectionMoved(selectionBase(), cursorPosition);
                    }
                    onSelectionStartChanged: {
                        if (!copying)
                            composerState.selectionMoved(selectionBase(), cursorPosition);
                    }
                    // Before the field's own handling: Enter sends, Shift+Enter breaks the
                    // line, the paste keys paste attachments too, arrows move visually in
                    // right-to-left text, Escape closes the menu.
                    Keys.onPressed: event => {
                        composerState.selectionMoved(selectionBase(), cursorPosition);
                        event.accepted = composerState.handleKey(event.key, event.modifiers, event.isAutoRepeat);
                    }

                    TapHandler {
                        acceptedButtons: Qt.RightButton
                        onTapped: eventPoint => {
                            contextMenu.x = eventPoint.position.x;
                            contextMenu.y = eventPoint.position.y;
                            contextMenu.open();
                        }
                    }
                }
            }

            NumberAnimation {
                id: scrollToEnd
                target: flick
                property: "contentY"
                to: Math.max(0, flick.contentHeight - flick.height)
                duration: 100
                easing.type: Easing.BezierSpline
                easing.bezierCurve: AppMotion.easeOut
            }

            AppText {
                objectName: "chat_prompt_placeholder"
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.top: parent.top
                anchors.topMargin: input.topPadding
                visible: composerState.placeholderVisible
                text: qsTrId("chat.input_placeholder")
                fontSize: 14
                weight: 500
                color: AppColors.text40
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }

        AppHoverIconButton {
            id: voiceButton
            objectName: "composerVoiceButton"
            width: 32
            height: 32
            anchors.right: sendButton.left
            anchors.rightMargin: 4
            anchors.bottom: sendButton.bottom
            icon: "assets/icons/common/microphone_outline.svg"
            iconSize: 18
            iconColor: AppColors.text60
            tooltip: qsTrId("chat.record_voice_tooltip")
            tapAction: () => composerState.pressVoice()
        }

        ComposerSendButton {
            id: sendButton
            objectName: "composerSendButton"
            anchors.right: parent.right
            anchors.rightMargin: 10
            anchors.bottom: parent.bottom
            anchors.bottomMargin: composerState.isMultiline ? 10 : (box.height - height) / 2
            canSend: composerState.canSend
            offline: root.offline
            accentColor: root.accentColor
            pressAction: () => composerState.send()
        }
    }

    // The attachment menu opens upward, its bottom-start corner 8 past the box's top-start one.
    // While it shows, a clear layer over the window takes any tap and closes it, so that the
    // tap on the add button that closes it does not open it again.
    Popup {
        id: menu
        objectName: "composerAttachmentMenu"
        visible: composerState.menuShown
        modal: true
        dim: false
        padding: 0
        background: null
        closePolicy: Popup.CloseOnPressOutside | Popup.CloseOnEscape
        x: I18n.rightToLeft ? box.width - 8 - width : 8
        y: -height - 8
        onClosed: composerState.closeMenu()
        contentItem: ComposerAttachmentMenu {
            showProjectItem: false
            opensUpward: true
            onCloseRequested: composerState.closeMenu()
            onImageChosen: composerState.chooseImages()
            onFileChosen: composerState.chooseFiles()
        }
    }

    // The field's right-click menu: its standard entries, with the composer's paste.
    Popup {
        id: contextMenu
        parent: input
        padding: 0
        background: null
        closePolicy: Popup.CloseOnPressOutside | Popup.CloseOnEscape
        contentItem: AppMenuPanel {
            AppDropdownItem {
                label: qsTrId("chat.composer.cut")
                width: 140
                tapAction: () => {
                    contextMenu.close();
                    input.cut();
                }
            }
            AppDropdownItem {
                label: qsTrId("chat.composer.copy")
                width: 140
                tapAction: () => {
                    contextMenu.close();
                    input.copy();
                }
            }
            AppDropdownItem {
                objectName: "composerPasteEntry"
                label: qsTrId("chat.composer.paste")
                width: 140
                tapAction: () => {
                    contextMenu.close();
                    composerState.paste();
                }
            }
            AppDropdownItem {
                label: qsTrId("chat.composer.select_all")
                width: 140
                tapAction: () => {
                    contextMenu.close();
                    input.selectAll();
                }
            }
        }
    }
}

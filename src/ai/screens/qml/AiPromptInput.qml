import QtQuick
import QtQuick.Controls.Basic
import Vesk.Ai
import Vesk.Core
import Vesk.UiKit

// The box in which the user writes a prompt for the AI: the text field, which grows from a
// single rounded line into a multi-line box, chips for the tagged project and the staged
// attachments, the add button with the attachments menu, the model switcher, a voice button
// that is not available yet and the send/stop button. "@" and "#" open the project mention
// menu where the page allows mentions. The page keeps the prompt's data: it passes in the
// text, attachments, tagged project, models and generating flag and hears of every change
// through the signals. The rules live in AiPromptInputState; this view hands it every key
// press before the field's own handling and every way of pasting, and copies back what it
// changes.
Item {
    id: root

    property string projectName: ""
    property var selectedModel: ({})
    property var models: []
    property string text: ""
    property bool noticesAboveInput: false
    property var attachments: []
    // Maps with "id", "title", "icon" and "color".
    property var projects: []
    // A map with "id", "title" or "name", "icon" and "color"; empty for none.
    property var taggedProject: ({})
    property bool isGenerating: false
    property string hintText: ""
    property bool menusOpenUpward: false
    property bool allowProjectMentions: false
    property bool autofocus: false
    property bool offline: false
    // Optional: stops the generation; Escape the input does not use itself.
    property var stopAction: null
    property var escapeAction: null
    readonly property alias inputState: inputState
    readonly property alias field: input
    readonly property alias box: box
    readonly property alias modelSwitcher: modelSwitcher
    readonly property alias sendButton: sendButton
    readonly property alias mentionMenu: mentionMenu
    readonly property alias attachmentsMenu: attachmentsMenu

    signal edited(string text)
    signal submitted
    signal modelSelected(var model)
    signal modelPinToggled(var model)
    signal projectTagged(var project)
    signal projectTagCleared
    signal pickImages
    signal pickFiles
    signal attachmentAdded(var attachment)
    signal attachmentRemoved(var attachment)
    signal heightReported(real height)

    function focusField() {
        input.forceActiveFocus();
    }

    implicitWidth: 640
    implicitHeight: box.height

    AiPromptInputState {
        id: inputState
        ownerText: root.text
        attachments: root.attachments
        taggedProject: root.taggedProject
        projects: root.projects
        projectName: root.projectName
        allowProjectMentions: root.allowProjectMentions
        mentionTag: qsTrId("ai.project_mention_tag")
        hintText: root.hintText
        isGenerating: root.isGenerating
        offline: root.offline
        escapeHandled: typeof root.escapeAction === "function"
        layoutRightToLeft: I18n.rightToLeft
        shown: root.visible
        fieldFocused: input.activeFocus
        onChanged: text => root.edited(text)
        onSubmitRequested: root.submitted()
        onHeightReported: height => root.heightReported(height)
        onProjectTagged: project => root.projectTagged(project)
        onProjectTagCleared: root.projectTagCleared()
        onAttachmentAdded: attachment => root.attachmentAdded(attachment)
        onAttachmentRemoved: attachment => root.attachmentRemoved(attachment)
        onEscapeRequested: {
            const action = root.escapeAction;
            action();
        }
        onFieldReplaced: input.copyFromState()
        onFocusRequested: input.forceActiveFocus()
        onScrollToEndRequested: duration => {
            scrollToEnd.duration = duration;
            scrollToEnd.restart();
        }
        onWarningNoticeRequested: key => AppToasts.showTranslated(key, ColorRole.Warning)
        onErrorNoticeRequested: key => AppToasts.showTranslated(key, ColorRole.Error)
        onLayoutChanged: measureLater.restart()
        onMenusChanged: {
            if (inputState.attachmentsMenuShown && !attachmentsMenu.opened) {
                // Opening it closes every other registered pop-up first.
                AppOverlayRegistry.dismissOtherOverlays(attachmentsMenu);
                AppOverlayRegistry.registerOverlay(attachmentsMenu);
                attachmentsMenu.open();
            } else if (!inputState.attachmentsMenuShown && attachmentsMenu.opened) {
                attachmentsMenu.close();
            }
            if (inputState.mentionMenuShown)
                mentionMenu.open();
            else
                mentionMenu.close();
        }
    }
    Component.onCompleted: {
        if (root.autofocus)
            autofocusLater.restart();
    }
    Component.onDestruction: {
        inputState.shown = false;
        AppOverlayRegistry.unregisterOverlay(attachmentsMenu);
    }
    Timer {
        id: autofocusLater
        interval: 0
        onTriggered: {
            if (!input.activeFocus)
                input.forceActiveFocus();
        }
    }

    // The width test of the single line: the text laid out on one line.
    TextMetrics {
        id: oneLine
        font: input.font
        text: inputState.isMultiline ? "" : inputState.text
    }
    function measure() {
        if (!inputState.isMultiline && inputState.text.length > 0)
            inputState.checkWidth(root.width, oneLine.advanceWidth);
    }
    onWidthChanged: measure()
    Timer {
        id: measureLater
        interval: 0
        onTriggered: root.measure()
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
        objectName: "promptBox"
        readonly property bool multiline: inputState.isMultiline
        readonly property real chipsHeight: chips.visible ? chips.height + 8 : 0
        readonly property real multilineMinimum: inputState.hasChips ? 136 : 104
        readonly property real multilineContent: 12 + chipsHeight + textArea.height + 6 + 32 + 10

        width: root.width
        height: multiline ? Math.min(360, Math.max(multilineMinimum, multilineContent)) : 52
        radius: multiline ? 24 : height / 2
        clip: true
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

        // A tap on the box outside its controls gives the field the focus.
        MouseArea {
            anchors.fill: parent
            onClicked: {
                if (!input.activeFocus)
                    input.forceActiveFocus();
            }
        }

        PromptIconButton {
            id: addButton
            objectName: "promptAddButton"
            anchors.left: parent.left
            anchors.leftMargin: 12
            anchors.bottom: parent.bottom
            anchors.bottomMargin: box.multiline ? 12 : (box.height - height) / 2
            icon: "assets/icons/common/plus_4_outline.svg"
            iconSize: 20
            tooltip: qsTrId("ai.add_attachment")
            tapAction: () => inputState.toggleAttachmentsMenu()
        }

        Flickable {
            id: chips
            objectName: "promptChips"
            visible: inputState.hasChips
            clip: true
            height: 28
            contentWidth: chipRow.implicitWidth
            contentHeight: height
            interactive: contentWidth > width
            flickableDirection: Flickable.HorizontalFlick
            boundsBehavior: Flickable.StopAtBounds
            width: box.multiline ? box.width - 32 : Math.min(340, chipRow.implicitWidth)
            anchors.left: box.multiline ? parent.left : addButton.right
            anchors.leftMargin: box.multiline ? 16 : 6
            y: box.multiline ? 12 : (box.height - height) / 2

            // The chips' leading pictures reach their chip by id: Qt 6.4's Loader refuses
            // components bound to their file, the form that would let qmllint see them.
            // qmllint disable unqualified
            Row {
                id: chipRow
                spacing: 6
                AppChip {
                    id: projectChip
                    objectName: "tagged_project_chip_" + (root.taggedProject.id ?? "")
                    readonly property tagColorSet colorSet: ColorSets.tagColors(root.taggedProject.color)
                    readonly property color tone: root.taggedProject.color ? colorSet.foreground : AppColors.text
                    visible: inputState.hasChips && root.taggedProject.id !== undefined
                    fixedHeight: 28
                    label: root.taggedProject.title ?? root.taggedProject.name ?? ""
                    isSelected: inputState.projectChipArmed
                    variant: ColorRole.Primary
                    foregroundColor: tone
                    backgroundColor: inputState.projectChipArmed ? Qt.rgba(tone.r, tone.g, tone.b, 0.22) : Qt.rgba(tone.r, tone.g, tone.b, 0.12)
                    borderColor: inputState.projectChipArmed ? tone : Qt.rgba(tone.r, tone.g, tone.b, 0.24)
                    leading: Component {
                        AppIcon {
                            asset: AppIcons.projectIconAsset(root.taggedProject.icon ?? "", ColorSets.isDefaultColor(root.taggedProject.color))
                            size: 12
                            color: projectChip.tone
                        }
                    }
                    tapAction: () => inputState.tapProjectChip()
                    removeAction: () => inputState.removeProjectChip()
                }
                Repeater {
                    model: inputState.chips
                    delegate: AppChip {
                        id: chip
                        required property var modelData
                        objectName: modelData.key
                        fixedHeight: 28
                        label: modelData.label
                        variant: modelData.type === "image" ? ColorRole.Primary : modelData.type === "audio" ? ColorRole.Accent : ColorRole.Info
                        leading: Component {
                            Item {
                                width: chip.modelData.thumbnail !== "" ? 16 : 12
                                height: width
                                AppIcon {
                                    anchors.centerIn: parent
                                    visible: chip.modelData.thumbnail === "" || thumb.status === Image.Error
                                    asset: chip.modelData.icon
                                    size: 12
                                    color: chip.look.foreground
                                }
                                Image {
                                    id: thumb
                                    anchors.fill: parent
                                    visible: chip.modelData.thumbnail !== "" && status !== Image.Error
                                    source: chip.modelData.thumbnail
                                    fillMode: Image.PreserveAspectCrop
                                    asynchronous: true
                                }
                            }
                        }
                        removeAction: () => inputState.removeChip(chip.modelData.attachmentId)
                    }
                }
            }
        }

        // qmllint enable unqualified
        Item {
            id: textArea
            objectName: "promptTextArea"
            readonly property real fieldHeight: input.contentHeight + input.topPadding + input.bottomPadding
            anchors.left: box.multiline ? parent.left : (chips.visible ? chips.right : addButton.right)
            anchors.leftMargin: box.multiline ? 16 : 6
            anchors.right: box.multiline ? parent.right : trailing.left
            anchors.rightMargin: box.multiline ? 16 : 6
            y: box.multiline ? (chips.visible ? chips.y + chips.height + 8 : 12) : (box.height - height) / 2
            height: box.multiline ? Math.min(150, Math.max(40, fieldHeight)) : Math.min(44, Math.max(28, fieldHeight))

            Flickable {
                id: flick
                anchors.fill: parent
                clip: true
                contentWidth: width
                contentHeight: input.height
                boundsBehavior: Flickable.StopAtBounds
                interactive: box.multiline && contentHeight > height

                TextArea.flickable: TextArea {
                    id: input
                    objectName: "promptField"
                    property bool copying: false

                    function selectionBase() {
                        return cursorPosition === selectionStart ? selectionEnd : selectionStart;
                    }
                    function copyFromState() {
                        copying = true;
                        if (text !== inputState.text)
                            text = inputState.text;
                        select(inputState.selectionBase, inputState.selectionExtent);
                        copying = false;
                        root.measure();
                    }

                    padding: 0
                    topPadding: 5
                    bottomPadding: 5
                    wrapMode: TextEdit.Wrap
                    readonly property resolvedTextStyle textStyle: TextStyles.textStyle(14, 500, I18n.language !== "" ? I18n.language : "fa")
                    font.family: textStyle.family
                    font.pixelSize: textStyle.pixelSize
                    font.weight: textStyle.weight
                    color: AppColors.text
                    selectByMouse: true
                    persistentSelection: true
                    // The caret of the empty field stands at the start of the layout.
                    horizontalAlignment: Text.AlignLeft
                    background: null
                    Component.onCompleted: {
                        copying = true;
                        text = inputState.text;
                        cursorPosition = text.length;
                        copying = false;
                    }
                    onTextChanged: {
                        if (copying)
                            return;
                        inputState.fieldEdited(text, selectionBase(), cursorPosition);
                        root.measure();
                    }
                    onCursorPositionChanged: {
                        if (!copying)
                            inputState.selectionMoved(selectionBase(), cursorPosition);
                    }
                    onSelectionStartChanged: {
                        if (!copying)
                            inputState.selectionMoved(selectionBase(), cursorPosition);
                    }
                    // Before the field's own handling: the prompt's key map.
                    Keys.onPressed: event => {
                        inputState.selectionMoved(selectionBase(), cursorPosition);
                        event.accepted = inputState.handleKey(event.key, event.modifiers, event.isAutoRepeat);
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
                easing.type: Easing.BezierSpline
                easing.bezierCurve: AppMotion.easeOut
            }

            Row {
                objectName: "promptHint"
                anchors.left: parent.left
                anchors.right: parent.right
                y: box.multiline ? input.topPadding : (parent.height - height) / 2
                visible: inputState.hintVisible
                spacing: 0
                AppText {
                    id: hintLead
                    text: inputState.hintKey !== "" ? qsTrId(inputState.hintKey) : root.hintText
                    fontSize: 14
                    weight: 500
                    color: AppColors.text40
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    width: Math.min(implicitWidth, parent.width)
                }
                AppText {
                    visible: inputState.hintKey === "ai.new_chat_prefix"
                    text: root.projectName
                    fontSize: 14
                    weight: 700
                    color: AppColors.text40
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    width: Math.max(0, Math.min(implicitWidth, parent.width - hintLead.width))
                }
            }
        }

        Row {
            id: trailing
            anchors.right: parent.right
            anchors.rightMargin: 10
            anchors.bottom: parent.bottom
            anchors.bottomMargin: box.multiline ? 10 : (box.height - height) / 2
            spacing: 4

            AiModelSwitcher {
                id: modelSwitcher
                anchors.verticalCenter: parent.verticalCenter
                selectedModel: root.selectedModel
                models: root.models
                opensUpward: root.menusOpenUpward
                anchorItem: box
                onModelSelected: model => root.modelSelected(model)
                onPinToggled: model => root.modelPinToggled(model)
            }
            PromptIconButton {
                id: voiceButton
                objectName: "promptVoiceButton"
                anchors.verticalCenter: parent.verticalCenter
                icon: "assets/icons/common/microphone_outline.svg"
                iconSize: 18
                tooltip: qsTrId("ai.voice_input")
                tooltipBadge: qsTrId("sidebar.coming_soon")
                // Voice input does not exist yet: a notice says so, standing above an input
                // at the bottom of its window when asked.
                tapAction: () => AppToasts.showInfo(qsTrId("sidebar.coming_soon"), 0, "", false, root.noticesAboveInput ? (box.height > 0 ? box.height : inputState.nominalHeight) + 12 : -1)
            }
            AiSendStopButton {
                id: sendButton
                objectName: "promptSendButton"
                anchors.verticalCenter: parent.verticalCenter
                canSend: inputState.canSend
                isGenerating: root.isGenerating
                offline: root.offline
                pressAction: () => {
                    if (root.isGenerating && typeof root.stopAction === "function") {
                        const stop = root.stopAction;
                        stop();
                    } else {
                        inputState.send();
                    }
                }
            }
        }
    }

    // The attachments menu, placed by the box: its start corner 8 past the box's start corner,
    // 8 beyond its edge, above the box when menus open upward.
    Popup {
        id: attachmentsMenu
        objectName: "promptAttachmentsMenu"
        modal: true
        dim: false
        padding: 0
        background: null
        closePolicy: Popup.CloseOnPressOutside | Popup.CloseOnEscape
        x: I18n.rightToLeft ? box.width - 8 - width : 8
        y: root.menusOpenUpward ? -height - 8 : box.height + 8
        onClosed: {
            AppOverlayRegistry.unregisterOverlay(attachmentsMenu);
            inputState.closeAttachmentsMenu();
        }
        contentItem: ComposerAttachmentMenu {
            showProjectItem: inputState.showProjectItem
            opensUpward: root.menusOpenUpward
            onCloseRequested: inputState.closeAttachmentsMenu()
            onImageChosen: root.pickImages()
            onFileChosen: root.pickFiles()
            onProjectChosen: inputState.openProjectPicker()
        }
    }

    // The mention menu, placed by the field: its start corner at the field's start corner,
    // 12 below it, or 22 above it when menus open upward. Shown and hidden by the input.
    Popup {
        id: mentionMenu
        objectName: "promptMentionMenu"
        // Not modal: the field keeps the keys while the menu offers its action.
        modal: false
        dim: false
        padding: 0
        background: null
        closePolicy: Popup.CloseOnPressOutside
        parent: textArea
        x: I18n.rightToLeft ? textArea.width - width : 0
        y: root.menusOpenUpward ? -height - 22 : textArea.height + 12
        onClosed: inputState.hideMentionMenu()
        contentItem: AiMentionMenu {
            LayoutMirroring.enabled: I18n.rightToLeft
            LayoutMirroring.childrenInherit: true
            mode: inputState.mentionMode
            query: inputState.mentionQuery
            projects: root.projects
            opensUpward: root.menusOpenUpward
            onProjectAction: inputState.openProjectPicker()
            onProjectSelected: project => inputState.selectMentionedProject(project)
            onCloseRequested: inputState.hideMentionMenu()
        }
    }

    // The field's right-click menu: its standard entries, with the input's paste.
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
                objectName: "promptPasteEntry"
                label: qsTrId("chat.composer.paste")
                width: 140
                tapAction: () => {
                    contextMenu.close();
                    inputState.paste();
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

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Dialogs
import QtQuick.Templates as T
import Vesk.Core
import Vesk.UiKit
import Vesk.Mail

// Qt 6.4 refuses bound components that the kit's loaders, menus and dialogs make outside this
// file, so its components are unbound and reach the file's ids unqualified.
// qmllint disable unqualified

// The letter composer: a new letter (mode "create") or the forward of a letter (mode
// "forward"). The draft lives in the workspace's composer notifier, so closing with the
// dialog's own buttons keeps it and the next composer of the same letter shows it again.
// Escape and a tap outside close only an empty composer that is not sending. A sent letter
// closes the dialog with its id.
AppDialog {
    id: root

    property MailScreens screens: null
    property string workspaceId: ""
    property string mode: "create"
    property string letterId: ""
    property string letterSubject: ""
    property string letterSender: ""
    property LetterComposerModel composer: null
    // The label picker last opened.
    property var labelMenu: null

    readonly property bool sending: composer !== null && composer.isSending
    readonly property bool forwarding: mode === "forward"
    readonly property bool replying: mode === "reply"
    readonly property real spaceHeight: (T.Overlay.overlay ? T.Overlay.overlay.height : 768) - 48
    readonly property var formats: [{
            "name": "bold",
            "glyph": "B",
            "tip": "mail.bold"
        }, {
            "name": "italic",
            "glyph": "I",
            "tip": "mail.italic"
        }, {
            "name": "underline",
            "glyph": "U",
            "tip": "mail.underline"
        }, {
            "name": "strike",
            "glyph": "S",
            "tip": "mail.strike"
        }, {
            "name": "bullets",
            "icon": "assets/icons/common/bulleted_list_outline.svg",
            "tip": "mail.bullets"
        }, {
            "name": "numbered",
            "glyph": "1.",
            "tip": "mail.numbered"
        }, {
            "name": "quote",
            "glyph": "❝",
            "tip": "mail.quote"
        }]

    function closeComposer() {
        if (root.composer)
            root.composer.close();
    }
    function confirmDiscard() {
        AppDialogs.showUniqueDialog(overlays.discard, root.contentItem, "letter_composer_discard", true, {
                "title": qsTrId("mail.discard_confirm"),
                "confirmLabel": qsTrId("mail.discard")
            }, function (confirmed) {
                if (confirmed === true && root.composer)
                    root.composer.discard();
            });
    }
    function insertLink() {
        if (root.sending)
            return;
        AppDialogs.showUniqueDialog(overlays.linkPrompt, root.contentItem, "letter_composer_link", true, {
                "title": qsTrId("mail.link")
            }, function (address) {
                if (typeof address === "string" && root.composer)
                    root.composer.insertLink(address);
            });
    }
    function openLabelPicker(anchor) {
        if (root.sending || !root.composer)
            return;
        overlays.selectedLabelKeys = root.composer.label === "" ? [] : [root.composer.labelKey];
        const corner = anchor.mapToGlobal(anchor.width, anchor.height + 6);
        const topLeft = anchor.mapToItem(null, 0, 0);
        root.labelMenu = AppContextMenus.showAppContextMenu(anchor, overlays.labelMenu, corner, function (key) {
                if (typeof key === "string" && root.composer)
                    root.composer.pickLabel(key);
            }, Qt.rect(topLeft.x, topLeft.y, anchor.width, anchor.height), true, 180, 260);
    }

    objectName: "letterComposer"
    width: 580
    height: Math.min(0.9 * root.spaceHeight, frame.implicitHeight)
    padding: 0
    closePolicy: root.composer !== null && (root.composer.hasContent || root.composer.isSending) ? Popup.NoAutoClose : Popup.CloseOnEscape | Popup.CloseOnPressOutside

    Component.onCompleted: {
        if (root.screens)
            root.composer = root.screens.newComposer(root.workspaceId, root.mode, root.letterId, root.letterSubject, root.letterSender, root);
    }

    Connections {
        target: root.composer
        function onCloseRequested(letterId) {
            root.finish(letterId === "" ? null : letterId);
        }
    }

    Item {
        id: frame
        objectName: "composerFrame"
        implicitHeight: header.height + bodyColumn.implicitHeight + 32 + progress.height + footer.height + 28
        anchors.fill: parent
        LayoutMirroring.enabled: I18n.rightToLeft
        LayoutMirroring.childrenInherit: true

        // Header: the module icon, the title and subtitle of the mode, the draft mark and close.
        Item {
            id: header
            width: parent.width
            height: 64
            Row {
                x: 20
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 40
                spacing: 10
                Rectangle {
                    width: 36
                    height: 36
                    radius: 10
                    color: AppColors.withTone(AppColors.primary, 12)
                    AppIcon {
                        anchors.centerIn: parent
                        asset: "assets/icons/modules/message_outline.svg"
                        size: 18
                        color: AppColors.primary
                    }
                }
                Column {
                    width: parent.width - 36 - 10 - draftMark.width - closeButton.width - 20
                    anchors.verticalCenter: parent.verticalCenter
                    AppText {
                        objectName: "composerTitle"
                        width: parent.width
                        text: qsTrId("mail." + root.mode + "_title")
                        fontSize: 15
                        weight: 700
                    }
                    AppText {
                        width: parent.width
                        text: qsTrId("mail." + root.mode + "_subtitle")
                        fontSize: 11
                        color: AppColors.text60
                    }
                }
                Rectangle {
                    id: draftMark
                    objectName: "draftSaved"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: root.composer !== null && root.composer.hasContent
                    width: visible ? draftRow.implicitWidth + 16 : 0
                    height: 22
                    radius: 11
                    color: AppColors.text8
                    Row {
                        id: draftRow
                        anchors.centerIn: parent
                        spacing: 5
                        Rectangle {
                            anchors.verticalCenter: parent.verticalCenter
                            width: 6
                            height: 6
                            radius: 3
                            color: AppColors.text60
                        }
                        AppText {
                            text: qsTrId("mail.draft_saved")
                            fontSize: 11
                            color: AppColors.text60
                        }
                    }
                }
                AppIconButton {
                    id: closeButton
                    objectName: "composerClose"
                    anchors.verticalCenter: parent.verticalCenter
                    size: 30
                    pressAction: root.sending ? null : root.closeComposer
                }
            }
            AppDivider {
                anchors.bottom: parent.bottom
                width: parent.width
            }
        }

        Flickable {
            id: scroller
            objectName: "composerScroll"
            y: header.height
            width: parent.width
            height: parent.height - header.height - progress.height - footer.height - 28
            contentHeight: bodyColumn.implicitHeight + 32
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {
            }

            Column {
                id: bodyColumn
                x: 20
                y: 16
                width: scroller.width - 40
                spacing: 14

                // The forwarded or answered letter.
                Rectangle {
                    objectName: "referenceBox"
                    visible: root.forwarding || root.replying
                    width: parent.width
                    height: visible ? referenceColumn.implicitHeight + 20 : 0
                    radius: 10
                    color: AppColors.text8
                    Column {
                        id: referenceColumn
                        x: 12
                        y: 10
                        width: parent.width - 24
                        spacing: 4
                        Row {
                            width: parent.width
                            spacing: 8
                            AppIcon {
                                asset: "assets/icons/common/reply_share_left_outline.svg"
                                size: 16
                                color: AppColors.text60
                            }
                            AppText {
                                width: parent.width - 24
                                text: root.composer ? root.composer.letterSubject : ""
                                fontSize: 13
                                weight: 600
                                wrapMode: Text.Wrap
                                maximumLineCount: 2
                            }
                        }
                        Item {
                            width: parent.width
                            height: senderText.implicitHeight
                            AppText {
                                id: senderText
                                width: parent.width - audienceText.implicitWidth - 8
                                text: root.composer ? root.composer.letterSender : ""
                                fontSize: 11
                                color: AppColors.text60
                            }
                            AppText {
                                id: audienceText
                                anchors.right: parent.right
                                visible: root.replying
                                text: qsTrId("mail.reply_audience")
                                fontSize: 11
                                color: AppColors.text60
                            }
                        }
                    }
                }

                AppTextField {
                    id: subjectField
                    objectName: "subjectField"
                    visible: root.mode === "create"
                    width: parent.width
                    size: AppTextField.Sm
                    pill: true
                    label: qsTrId("mail.subject")
                    hint: qsTrId("mail.subject")
                    maxLength: 1000
                    enabled: root.composer !== null && !root.composer.isSending && !root.composer.isAiGenerating
                    initialValue: root.composer ? root.composer.subject : ""
                    onEdited: value => {
                        if (root.composer)
                            root.composer.setSubject(value);
                    }
                    prefix: Component {
                        AppIcon {
                            asset: "assets/icons/common/edit_square_outline.svg"
                            size: 16
                            color: AppColors.text60
                        }
                    }
                    suffix: Component {
                        AppButton {
                            objectName: "aiGenerateButton"
                            label: qsTrId("mail.ai_generate")
                            size: AppButtonLook.Xs
                            variant: AppButtonLook.Primary
                            borderRadius: 999
                            isLoading: root.composer !== null && root.composer.isAiGenerating
                            pressAction: root.composer !== null && root.composer.canGenerate ? function () {
                                root.composer.generateWithAi();
                            } : null
                        }
                    }
                }

                // Recipients.
                AppIconLabelRow {
                    visible: !root.replying
                    width: parent.width
                    label: qsTrId("mail.recipients")
                    icon: Component {
                        AppIcon {
                            asset: "assets/icons/common/user_circle_outline.svg"
                            size: 16
                            color: AppColors.text60
                        }
                    }
                    value: Component {
                        Flow {
                            objectName: "recipientChips"
                            // Chips wrap within the row's value side; the add control follows
                            // the last one.
                            width: 320
                            spacing: 6
                            Repeater {
                                model: root.composer ? root.composer.recipients : []
                                delegate: Rectangle {
                                    id: chip
                                    required property var modelData
                                    objectName: "recipientChip_" + modelData.id
                                    width: chipRow.implicitWidth + 12
                                    height: 26
                                    radius: 13
                                    color: AppColors.text8
                                    Row {
                                        id: chipRow
                                        x: 4
                                        anchors.verticalCenter: parent.verticalCenter
                                        spacing: 6
                                        UserAvatarView {
                                            anchors.verticalCenter: parent.verticalCenter
                                            size: 18
                                            imageUrl: chip.modelData.avatar
                                            name: chip.modelData.displayName
                                        }
                                        AppText {
                                            anchors.verticalCenter: parent.verticalCenter
                                            text: chip.modelData.displayName
                                            fontSize: 12
                                        }
                                        AppIconButton {
                                            anchors.verticalCenter: parent.verticalCenter
                                            visible: !root.sending
                                            size: 16
                                            iconSize: 10
                                            pressAction: function () {
                                                root.composer.removeRecipient(chip.modelData.id);
                                            }
                                        }
                                    }
                                }
                            }
                            AppPopover {
                                objectName: "recipientPicker"
                                enabled: !root.sending
                                panel: Component {
                                    LetterMemberPicker {
                                        width: 240
                                        members: root.composer ? root.composer.members : []
                                        selected: root.composer ? root.composer.recipients : []
                                        loading: root.composer === null || root.composer.membersLoading
                                        selectAction: function (person) {
                                            root.composer.toggleRecipient(person);
                                        }
                                    }
                                }
                                Rectangle {
                                    id: addRecipient
                                    readonly property bool empty: root.composer === null || root.composer.recipients.length === 0
                                    objectName: "addRecipient"
                                    width: empty ? addRow.implicitWidth + 20 : 24
                                    height: 24
                                    radius: 12
                                    color: AppColors.text8
                                    Row {
                                        id: addRow
                                        anchors.centerIn: parent
                                        spacing: 4
                                        AppIcon {
                                            anchors.verticalCenter: parent.verticalCenter
                                            asset: "assets/icons/common/plus_outline.svg"
                                            size: 12
                                            color: AppColors.text
                                        }
                                        AppText {
                                            anchors.verticalCenter: parent.verticalCenter
                                            visible: addRecipient.empty
                                            text: qsTrId("mail.add_recipient")
                                            fontSize: 12
                                            weight: 600
                                        }
                                    }
                                }
                            }
                        }
                    }
                }

                // Label.
                AppIconLabelRow {
                    visible: !root.replying
                    width: parent.width
                    label: qsTrId("tasks.tags")
                    icon: Component {
                        AppIcon {
                            asset: "assets/icons/common/hashtag_outline.svg"
                            size: 16
                            color: AppColors.text60
                        }
                    }
                    value: Component {
                        Item {
                            implicitWidth: labelChip.visible ? labelChip.width : addLabel.implicitWidth
                            implicitHeight: 24
                            AppAddPillButton {
                                id: addLabel
                                objectName: "addLabel"
                                visible: root.composer !== null && root.composer.label === ""
                                label: qsTrId("mail.add_label")
                                tapAction: function () {
                                    root.openLabelPicker(addLabel);
                                }
                            }
                            Rectangle {
                                id: labelChip
                                readonly property var colors: ColorSets.tagColors(root.composer ? root.composer.labelColor : "")
                                objectName: "labelChip"
                                visible: root.composer !== null && root.composer.label !== ""
                                width: labelRow.implicitWidth + 16
                                height: 24
                                radius: 12
                                color: AppColors.withTone(colors.foreground, 20)
                                Row {
                                    id: labelRow
                                    anchors.centerIn: parent
                                    spacing: 4
                                    AppText {
                                        anchors.verticalCenter: parent.verticalCenter
                                        text: "# " + (root.composer ? root.composer.label : "")
                                        fontSize: 12
                                        weight: 600
                                        color: labelChip.colors.foreground
                                    }
                                    AppIconButton {
                                        anchors.verticalCenter: parent.verticalCenter
                                        visible: !root.sending
                                        size: 16
                                        iconSize: 10
                                        pressAction: function () {
                                            root.composer.clearLabel();
                                        }
                                    }
                                }
                                TapHandler {
                                    onTapped: root.openLabelPicker(labelChip)
                                }
                            }
                        }
                    }
                }

                // The paraf request.
                AppIconLabelRow {
                    visible: !root.replying
                    width: parent.width
                    label: qsTrId("mail.request_paraf")
                    icon: Component {
                        AppIcon {
                            asset: "assets/icons/common/checkmark_outline.svg"
                            size: 16
                            color: AppColors.text60
                        }
                    }
                    value: Component {
                        AppSwitch {
                            objectName: "parafSwitch"
                            value: root.composer !== null && root.composer.needsParaf
                            changedAction: root.sending ? null : function (on) {
                                root.composer.setNeedsParaf(on);
                            }
                        }
                    }
                }

                // The body: a note when forwarding, else the rich editor with its toolbar.
                Column {
                    visible: root.forwarding
                    width: parent.width
                    spacing: 6
                    Row {
                        spacing: 6
                        AppIcon {
                            asset: "assets/icons/common/edit_square_outline.svg"
                            size: 16
                            color: AppColors.text60
                        }
                        AppText {
                            text: qsTrId("mail.body")
                            fontSize: 12
                            weight: 600
                        }
                    }
                    AppTextField {
                        objectName: "forwardNoteField"
                        width: parent.width
                        size: AppTextField.Sm
                        minLines: 4
                        maxLines: 5
                        hint: qsTrId("mail.forward_note")
                        enabled: !root.sending
                        initialValue: root.composer ? root.composer.forwardNote : ""
                        onEdited: value => {
                            if (root.composer)
                                root.composer.setForwardNote(value);
                        }
                    }
                }

                Column {
                    visible: !root.forwarding
                    width: parent.width
                    spacing: 6
                    AppText {
                        text: qsTrId("mail.body_hint")
                        fontSize: 12
                        weight: 600
                    }
                    Rectangle {
                        width: parent.width
                        height: toolbar.height + 240
                        radius: 12
                        color: AppColors.card
                        border.width: 1
                        border.color: AppColors.border
                        clip: true

                        Rectangle {
                            id: toolbar
                            width: parent.width
                            height: toolbarFlow.implicitHeight + 12
                            color: "transparent"
                            Flow {
                                id: toolbarFlow
                                x: 6
                                y: 6
                                width: parent.width - 12
                                spacing: 4
                                Repeater {
                                    model: root.formats
                                    delegate: Rectangle {
                                        id: formatButton
                                        required property var modelData
                                        readonly property bool active: root.composer !== null && root.composer.editor.formatRevision >= 0 && root.composer.editor.isFormatActive(modelData.name)
                                        objectName: "format_" + modelData.name
                                        width: 28
                                        height: 28
                                        radius: 7
                                        color: active ? AppColors.withTone(AppColors.primary, 12) : formatHover.hovered ? AppColors.text8 : "transparent"
                                        border.width: active ? 1 : 0
                                        border.color: AppColors.primary
                                        Behavior on color  {
                                            ColorAnimation {
                                                duration: 120
                                            }
                                        }
                                        AppText {
                                            anchors.centerIn: parent
                                            visible: formatButton.modelData.glyph !== undefined
                                            text: formatButton.modelData.glyph || ""
                                            fontSize: 13
                                            weight: formatButton.modelData.name === "bold" ? 800 : 500
                                            font.italic: formatButton.modelData.name === "italic"
                                            font.underline: formatButton.modelData.name === "underline"
                                            font.strikeout: formatButton.modelData.name === "strike"
                                            color: formatButton.active ? AppColors.primary : AppColors.text
                                        }
                                        AppIcon {
                                            anchors.centerIn: parent
                                            visible: formatButton.modelData.icon !== undefined
                                            asset: formatButton.modelData.icon || ""
                                            size: 16
                                            color: formatButton.active ? AppColors.primary : AppColors.text
                                        }
                                        HoverHandler {
                                            id: formatHover
                                        }
                                        ToolTip.visible: formatHover.hovered
                                        ToolTip.text: qsTrId(formatButton.modelData.tip)
                                        TapHandler {
                                            onTapped: {
                                                if (root.sending || !root.composer)
                                                    return;
                                                root.composer.editor.toggleFormat(formatButton.modelData.name);
                                                editor.forceActiveFocus();
                                            }
                                        }
                                    }
                                }
                                Rectangle {
                                    objectName: "format_link"
                                    width: 28
                                    height: 28
                                    radius: 7
                                    color: linkHover.hovered ? AppColors.text8 : "transparent"
                                    AppIcon {
                                        anchors.centerIn: parent
                                        asset: "assets/icons/common/link_outline.svg"
                                        size: 16
                                        color: AppColors.text
                                    }
                                    HoverHandler {
                                        id: linkHover
                                    }
                                    ToolTip.visible: linkHover.hovered
                                    ToolTip.text: qsTrId("mail.link")
                                    TapHandler {
                                        onTapped: root.insertLink()
                                    }
                                }
                                AppPopover {
                                    objectName: "mentionPicker"
                                    enabled: !root.sending
                                    panel: Component {
                                        LetterMemberPicker {
                                            width: 240
                                            members: root.composer ? root.composer.members : []
                                            selected: root.composer ? root.composer.mentionedUsers : []
                                            loading: root.composer === null || root.composer.membersLoading
                                            selectAction: function (person) {
                                                root.composer.toggleMention(person);
                                            }
                                        }
                                    }
                                    Rectangle {
                                        width: 28
                                        height: 28
                                        radius: 7
                                        color: mentionHover.hovered ? AppColors.text8 : "transparent"
                                        AppIcon {
                                            anchors.centerIn: parent
                                            asset: "assets/icons/common/mention_outline.svg"
                                            size: 16
                                            color: AppColors.text
                                        }
                                        HoverHandler {
                                            id: mentionHover
                                        }
                                        ToolTip.visible: mentionHover.hovered
                                        ToolTip.text: qsTrId("mail.mention")
                                    }
                                }
                            }
                            AppDivider {
                                anchors.bottom: parent.bottom
                                width: parent.width
                            }
                        }

                        Flickable {
                            id: editorScroll
                            y: toolbar.height
                            width: parent.width
                            height: 240
                            contentHeight: editor.height
                            clip: true
                            boundsBehavior: Flickable.StopAtBounds
                            TextEdit {
                                id: editor
                                objectName: "bodyEditor"
                                readonly property var style: TextStyles.textStyle(14, 400, I18n.language !== "" ? I18n.language : "fa")
                                width: editorScroll.width
                                // A click anywhere in the box reaches the text.
                                height: Math.max(implicitHeight, editorScroll.height)
                                padding: 12
                                textFormat: TextEdit.RichText
                                wrapMode: TextEdit.Wrap
                                readOnly: root.sending
                                font.family: style.family
                                font.pixelSize: 14
                                color: AppColors.text
                                selectionColor: AppTheme.textSelection.selectionColor
                                selectedTextColor: AppTheme.textSelection.selectedTextColor
                                onSelectionStartChanged: if (root.composer)
                                    root.composer.editor.select(selectionStart, selectionEnd)
                                onSelectionEndChanged: if (root.composer)
                                    root.composer.editor.select(selectionStart, selectionEnd)
                                onCursorPositionChanged: if (root.composer)
                                    root.composer.editor.select(selectionStart, selectionEnd)
                                // The box scrolls to keep the caret in sight while typing or moving.
                                onCursorRectangleChanged: {
                                    const top = cursorRectangle.y - topPadding;
                                    const bottom = cursorRectangle.y + cursorRectangle.height + bottomPadding;
                                    if (top < editorScroll.contentY)
                                        editorScroll.contentY = Math.max(0, top);
                                    else if (bottom > editorScroll.contentY + editorScroll.height)
                                        editorScroll.contentY = bottom - editorScroll.height;
                                }
                                Component.onCompleted: {
                                    if (root.composer) {
                                        root.composer.editor.embedHint = qsTrId("mail.inline_attachment_hint");
                                        root.composer.editor.textDocument = editor.textDocument;
                                    }
                                }
                                AppText {
                                    objectName: "bodyPlaceholder"
                                    anchors.left: parent.left
                                    anchors.leftMargin: 12
                                    y: 12
                                    visible: editor.length === 0
                                    text: qsTrId("mail.body_hint")
                                    fontSize: 14
                                    color: AppColors.text40
                                }
                            }
                        }
                    }
                }

                // Attachments: the zone (tap or drop), then one chip per file.
                Rectangle {
                    id: zone
                    objectName: "attachmentZone"
                    property bool dragging: false
                    width: parent.width
                    height: 64
                    radius: 12
                    color: dragging ? AppColors.withTone(AppColors.primary, 12) : AppColors.text8
                    border.width: 1
                    border.color: dragging ? AppColors.primary : AppColors.border
                    Behavior on color  {
                        ColorAnimation {
                            duration: 180
                        }
                    }
                    Row {
                        anchors.centerIn: parent
                        spacing: 10
                        AppIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            asset: "assets/icons/common/attach_outline.svg"
                            size: 20
                            color: zone.dragging ? AppColors.primary : AppColors.text60
                        }
                        Column {
                            anchors.verticalCenter: parent.verticalCenter
                            AppText {
                                text: qsTrId("mail.add_attachment")
                                fontSize: 13
                                weight: 600
                            }
                            AppText {
                                text: qsTrId("tasks.attachment_browse_subhint")
                                fontSize: 11
                                color: AppColors.text60
                            }
                        }
                    }
                    DropArea {
                        anchors.fill: parent
                        onEntered: zone.dragging = true
                        onExited: zone.dragging = false
                        onDropped: event => {
                            zone.dragging = false;
                            if (root.composer && event.hasUrls)
                                root.composer.addFiles(event.urls);
                        }
                    }
                    HoverHandler {
                        cursorShape: root.sending ? Qt.ArrowCursor : Qt.PointingHandCursor
                    }
                    TapHandler {
                        onTapped: if (!root.sending)
                            filePicker.pick()
                    }
                }

                Flow {
                    objectName: "attachmentChips"
                    visible: root.composer !== null && root.composer.attachments.length > 0
                    width: parent.width
                    spacing: 6
                    Repeater {
                        model: root.composer ? root.composer.attachments : []
                        delegate: Rectangle {
                            id: fileChip
                            required property var modelData
                            required property int index
                            objectName: "attachmentChip_" + index
                            width: fileRow.implicitWidth + 14
                            height: 26
                            radius: 13
                            color: "transparent"
                            border.width: 1
                            border.color: AppColors.border
                            Row {
                                id: fileRow
                                x: 7
                                anchors.verticalCenter: parent.verticalCenter
                                spacing: 4
                                AppIcon {
                                    anchors.verticalCenter: parent.verticalCenter
                                    asset: "assets/icons/common/attach_outline.svg"
                                    size: 14
                                    color: AppColors.text60
                                }
                                AppText {
                                    anchors.verticalCenter: parent.verticalCenter
                                    width: Math.min(160, implicitWidth)
                                    text: fileChip.modelData.name + " (" + LocaleDigits.localDigits(fileChip.modelData.sizeText, I18n.language) + " MB)"
                                    fontSize: 12
                                }
                                AppIconButton {
                                    anchors.verticalCenter: parent.verticalCenter
                                    visible: !root.sending
                                    size: 16
                                    iconSize: 10
                                    pressAction: function () {
                                        root.composer.removeAttachment(fileChip.index);
                                    }
                                }
                            }
                        }
                    }
                }

                MailErrorView {
                    objectName: "composerError"
                    visible: root.composer !== null && root.composer.errorKey !== ""
                    width: parent.width
                    message: root.composer === null ? "" : root.composer.errorKey.startsWith("mail.") ? qsTrId(root.composer.errorKey) : root.composer.errorKey
                }
            }
        }

        AppLoadingProgress {
            id: progress
            objectName: "sendProgress"
            x: 20
            y: scroller.y + scroller.height
            width: parent.width - 40
            height: visible ? implicitHeight + 8 : 0
            visible: root.sending
            label: root.composer ? qsTrId(root.composer.progressCaption) : ""
            progress: root.composer && root.composer.progressValue >= 0 ? root.composer.progressValue : undefined
            showBar: true
            receivedBytes: root.composer ? root.composer.sentBytes : 0
            totalBytes: root.composer ? root.composer.totalBytes : 0
        }

        Row {
            id: footer
            x: 20
            y: parent.height - height - 16
            width: parent.width - 40
            height: 36
            spacing: 8
            readonly property real halfWidth: (width - (discardButton.visible ? discardButton.width + spacing : 0) - spacing) / 2
            AppButton {
                id: discardButton
                objectName: "discardButton"
                visible: root.composer !== null && root.composer.hasContent
                label: qsTrId("mail.discard")
                variant: AppButtonLook.Ghost
                size: AppButtonLook.Md
                borderRadius: 999
                pressAction: root.sending ? null : root.confirmDiscard
            }
            AppButton {
                objectName: "keepDraftButton"
                width: footer.halfWidth
                label: qsTrId("mail.close_keep_draft")
                variant: AppButtonLook.Outline
                size: AppButtonLook.Sm
                borderRadius: 999
                pressAction: root.sending ? null : root.closeComposer
            }
            AppButton {
                objectName: "sendButton"
                width: footer.halfWidth
                label: qsTrId("mail.send")
                variant: AppButtonLook.Success
                size: AppButtonLook.Sm
                borderRadius: 999
                isLoading: root.sending
                pressAction: root.composer !== null && !root.composer.isAiGenerating ? function () {
                    root.composer.send();
                } : null
            }
        }
    }

    Connections {
        target: root.composer ? root.composer.editor : null
        function onCursorRequested(position) {
            editor.cursorPosition = Math.min(position, editor.length);
        }
    }

    AppFileDialog {
        id: filePicker
        objectName: "letterFileDialog"
        fileMode: FileDialog.OpenFiles
        onAccepted: {
            if (root.composer)
                root.composer.addFiles(selectedFiles);
        }
    }

    MailOverlays {
        id: overlays
        labelPresets: root.screens ? root.screens.labelPresets() : []
    }
}

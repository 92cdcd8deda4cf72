import QtQuick
import Vesk.Core
import Vesk.UiKit

// The kit's labelled text input: its own bordered box around a borderless editor, with an
// optional prefix and suffix, a caption above and an error line below. The phone mode turns
// it into an Iranian mobile-number entry ("+98" prefix, digits only, no leading zero).
// The text lives in a controller: the caller's when given, else the field's own, which starts
// from `initialValue` and takes each later value the caller binds there. The field writes its
// edits only into that controller, never into a property of its own, so a caller's binding
// keeps working after the user typed (a cancelled edit shows the caller's text again).
Item {
    id: root

    enum Size {
        Sm,
        Md
    }

    property string label: ""
    property Component labelTrailing: null
    // A text, or undefined for none; ignored when a controller is given.
    property var initialValue: undefined
    property AppTextController controller: null
    property AppFocusNode focusNode: null
    property string hint: ""
    property var tapAction: null
    property bool readOnly: false
    property bool pill: false
    property var borderRadius: undefined
    property int size: AppTextField.Sm
    property int maxLines: 1
    property int minLines: 1
    // 0: no limit. No counter is ever shown.
    property int maxLength: 0
    property Component prefix: null
    property Component suffix: null
    property bool autofocus: false
    property string tooltip: ""
    property var borderColor: undefined
    // -1: the surrounding direction; else Qt.LeftToRight or Qt.RightToLeft.
    property int textDirection: -1
    // The phone mode keeps `text` in Latin digits and shows it in the language's digits.
    property bool isPhone: false
    // A TextEditing.Formatter that every typed edit of a one-line field goes through, in place
    // of the phone mode's own chain; -1: none.
    property int inputFormatter: -1
    property string errorText: ""
    // The multi-line box was enlarged by the user.
    property bool expanded: false

    // The phone mode's text is in Latin digits.
    readonly property string text: fieldState.effectiveController ? fieldState.effectiveController.text : ""
    readonly property bool multiLine: maxLines > 1
    readonly property bool hasError: errorText !== ""
    readonly property bool clickMode: enabled && readOnly && typeof tapAction === "function"
    readonly property bool focused: fieldState.focused
    readonly property bool editorFocused: multiLine ? edit.activeFocus : singleLineEditor.activeFocus
    readonly property bool hovered: hover.hovered
    readonly property var metrics: size === AppTextField.Md ? {
        "height": 40,
        "padding": 12,
        "radius": 10
    } : {
        "height": 32,
        "padding": 10,
        "radius": 8
    }
    readonly property real textSize: size <= AppTextField.Md ? 12 : 14
    readonly property resolvedTextStyle textStyle: TextStyles.textStyle(textSize, 500, I18n.language !== "" ? I18n.language : "fa")
    readonly property int visibleLines: expanded ? Math.max(maxLines, 10) : maxLines
    readonly property int leastLines: expanded ? Math.max(maxLines, 10) : minLines

    signal edited(string text)
    signal submitted(string text)
    signal tapped

    // Every edit of the user goes into the controller in use.
    function store(value) {
        if (fieldState.effectiveController)
            fieldState.effectiveController.text = value;
    }

    // A tap on the editor of an editable field, or anywhere on the box in click mode.
    function runTapAction() {
        if (typeof root.tapAction === "function") {
            const action = root.tapAction;
            action();
        }
        root.tapped();
    }

    function forceEditorFocus() {
        if (multiLine)
            edit.forceActiveFocus();
        else
            singleLineEditor.forceActiveFocus();
    }

    implicitWidth: 240
    implicitHeight: column.implicitHeight
    LayoutMirroring.enabled: isPhone ? false : textDirection === Qt.RightToLeft ? true : textDirection === Qt.LeftToRight ? false : I18n.rightToLeft
    LayoutMirroring.childrenInherit: true

    AppTextFieldState {
        id: fieldState
        initialValue: root.initialValue
        controller: root.controller
        focusNode: root.focusNode
    }
    Binding {
        target: fieldState.effectiveFocusNode
        property: "hasFocus"
        value: root.editorFocused
        when: fieldState.effectiveFocusNode !== null
    }
    Connections {
        target: fieldState.effectiveFocusNode
        function onFocusRequested() {
            root.forceEditorFocus();
        }
    }

    Column {
        id: column
        width: parent.width
        spacing: root.label !== "" ? 6 : 4

        // The label reads in the interface's direction, also over a field whose text is
        // written the other way (a user name, a phone number).
        Item {
            width: parent.width
            height: caption.height
            visible: root.label !== ""
            LayoutMirroring.enabled: I18n.rightToLeft
            LayoutMirroring.childrenInherit: true
            AppText {
                id: caption
                objectName: "caption"
                anchors.left: parent.left
                anchors.right: trailingLoader.left
                text: root.label
                fontSize: 12
                weight: 600
            }
            Loader {
                id: trailingLoader
                anchors.right: parent.right
                anchors.verticalCenter: caption.verticalCenter
                sourceComponent: root.labelTrailing
            }
        }

        Rectangle {
            id: box
            objectName: "box"
            width: parent.width
            height: root.multiLine ? editorArea.height + 16 : root.metrics.height
            radius: root.pill ? height / 2 : root.borderRadius !== undefined ? root.borderRadius : root.metrics.radius
            color: root.enabled ? AppColors.card : AppColors.withTone(AppColors.card, 40)
            border.width: 1
            border.color: AppTextFieldRules.borderColor(AppColors.colors, root.borderColor, root.hasError, root.enabled, root.focused, root.hovered)
            Behavior on color  {
                ColorAnimation {
                    duration: 150
                }
            }
            Behavior on border.color  {
                ColorAnimation {
                    duration: 150
                }
            }

            HoverHandler {
                id: hover
                enabled: root.enabled
                cursorShape: root.clickMode ? Qt.PointingHandCursor : Qt.IBeamCursor
            }

            TapHandler {
                enabled: root.enabled
                onTapped: {
                    if (root.clickMode)
                        root.runTapAction();
                    else if (!root.readOnly && !root.focused) {
                        root.forceEditorFocus();
                    }
                }
            }

            Loader {
                id: prefixLoader
                anchors.left: parent.left
                anchors.leftMargin: 8
                anchors.verticalCenter: root.multiLine ? undefined : parent.verticalCenter
                anchors.top: root.multiLine ? parent.top : undefined
                anchors.topMargin: 8
                active: root.prefix !== null
                sourceComponent: root.prefix
            }

            Row {
                id: phonePrefix
                visible: root.isPhone && root.prefix === null
                anchors.left: parent.left
                anchors.leftMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                Image {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 20
                    height: 20
                    source: AppIcons.image("assets/icons/flags/ir_flag.png", "transparent", false, 3, 20, true)
                    sourceSize.width: 60
                    sourceSize.height: 60
                }
                Item {
                    width: 6
                    height: 1
                }
                AppText {
                    objectName: "phonePrefix"
                    anchors.verticalCenter: parent.verticalCenter
                    text: LocaleDigits.localDigits("+98", I18n.language)
                    fontSize: 12
                    weight: 600
                    color: AppColors.text80
                }
                Item {
                    width: 12
                    height: 1
                }
                Rectangle {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 1
                    height: 16
                    color: AppColors.border
                }
            }

            Loader {
                id: suffixLoader
                anchors.right: parent.right
                anchors.rightMargin: 4
                anchors.verticalCenter: root.multiLine ? undefined : parent.verticalCenter
                anchors.top: root.multiLine ? parent.top : undefined
                anchors.topMargin: 8
                sourceComponent: root.suffix
            }

            Item {
                id: editorArea
                readonly property Item startItem: prefixLoader.active ? prefixLoader : phonePrefix.visible ? phonePrefix : null
                anchors.left: startItem ? startItem.right : parent.left
                anchors.leftMargin: startItem ? 6 : root.metrics.padding
                anchors.right: suffixLoader.item ? suffixLoader.left : parent.right
                anchors.rightMargin: suffixLoader.item ? 6 : root.metrics.padding
                anchors.verticalCenter: root.multiLine ? undefined : parent.verticalCenter
                anchors.top: root.multiLine ? parent.top : undefined
                anchors.topMargin: 8
                height: root.multiLine ? multiLineEditor.height : singleLineEditor.height
                Behavior on anchors.leftMargin  {
                    NumberAnimation {
                        duration: 150
                    }
                }
                Behavior on anchors.rightMargin  {
                    NumberAnimation {
                        duration: 150
                    }
                }

                TextInput {
                    id: singleLineEditor
                    objectName: root.multiLine ? "" : "editor"
                    visible: !root.multiLine
                    width: parent.width
                    height: root.metrics.height - 12
                    readOnly: root.readOnly
                    enabled: root.enabled && !root.clickMode && !root.multiLine
                    maximumLength: root.maxLength > 0 && !root.isPhone ? root.maxLength : 32767
                    inputMethodHints: root.isPhone ? Qt.ImhDialableCharactersOnly : Qt.ImhNone
                    font.family: root.textStyle.family
                    font.pixelSize: root.textStyle.pixelSize
                    font.weight: 500
                    color: root.enabled ? AppColors.text : AppColors.text60
                    selectionColor: AppTheme.textSelection.selectionColor
                    selectedTextColor: AppTheme.textSelection.selectedTextColor
                    verticalAlignment: TextInput.AlignVCenter
                    // An empty field would otherwise put its cursor on the keyboard's side, away
                    // from the hint; typed text then aligns by its own direction.
                    horizontalAlignment: root.text === "" ? TextInput.AlignLeft : undefined
                    clip: true
                    // Tab walks the window's fields in the order they are laid out (a disabled
                    // field is passed over by the focus chain itself: taking the flag away while
                    // the field holds the focus is refused with a warning). A field made read-only
                    // while it is being typed into (its form went busy) keeps the flag until the
                    // focus leaves it, for the same reason.
                    activeFocusOnTab: !root.readOnly || activeFocus
                    // A delegate is drawn whether or not its field has focus: only the field
                    // being typed into (its parent) shows its cursor.
                    cursorDelegate: Rectangle {
                        objectName: "editorCursor"
                        visible: parent ? parent.activeFocus : false
                        width: 2
                        height: 14
                        color: AppTheme.textSelection.cursorColor
                    }
                    // The caret before the edit being typed, for the input formatter.
                    property int caretBefore: 0
                    onCursorPositionChanged: {
                        if (singleLineEditor.text === root.text)
                            caretBefore = cursorPosition;
                    }
                    onTextEdited: {
                        // First match wins: the caller's formatter, else the phone chain. The
                        // length limit holds whichever ran, since a formatter may lengthen
                        // what the editor's own limit let through.
                        let value = singleLineEditor.text;
                        let caret = singleLineEditor.cursorPosition;
                        if (root.inputFormatter >= 0) {
                            const edited = TextEditing.formatInput(root.inputFormatter, root.text, singleLineEditor.caretBefore, singleLineEditor.text, singleLineEditor.cursorPosition);
                            value = edited.text;
                            caret = edited.cursorPosition;
                        } else if (root.isPhone) {
                            value = AppTextFieldRules.formatPhone(root.text, singleLineEditor.text, root.maxLength);
                            caret = value.length;
                        }
                        if (root.maxLength > 0 && value.length > root.maxLength) {
                            value = value.slice(0, root.maxLength);
                            caret = Math.min(caret, value.length);
                        }
                        const shown = root.isPhone ? LocaleDigits.localDigits(value, I18n.language) : value;
                        if (shown !== singleLineEditor.text)
                            singleLineEditor.text = shown;
                        if (caret !== singleLineEditor.cursorPosition)
                            singleLineEditor.cursorPosition = caret;
                        singleLineEditor.caretBefore = caret;
                        root.store(value);
                        root.edited(value);
                    }
                    TapHandler {
                        enabled: typeof root.tapAction === "function"
                        onTapped: root.runTapAction()
                    }
                    onAccepted: root.submitted(root.text)
                }
                // A Binding rather than a plain binding: the phone mode's own writes above must
                // not cut the field off from later changes of its text.
                Binding {
                    target: singleLineEditor
                    property: "text"
                    value: root.isPhone ? LocaleDigits.localDigits(root.text, I18n.language) : root.text
                }

                Flickable {
                    id: multiLineEditor
                    readonly property real lineHeight: edit.font.pixelSize * 1.2857
                    visible: root.multiLine
                    width: parent.width
                    height: Math.max(root.leastLines * lineHeight, Math.min(root.visibleLines * lineHeight, edit.contentHeight)) + 6 + 24
                    contentHeight: edit.contentHeight
                    clip: true
                    boundsBehavior: Flickable.StopAtBounds
                    TextEdit {
                        id: edit
                        objectName: root.multiLine ? "editor" : ""
                        width: multiLineEditor.width
                        // At least the whole visible box: the empty lines under the text are
                        // the editor's too, so a click there puts the caret in this field.
                        height: Math.max(implicitHeight, multiLineEditor.height)
                        topPadding: 6
                        readOnly: root.readOnly
                        enabled: root.enabled && !root.clickMode && root.multiLine
                        wrapMode: TextEdit.Wrap
                        horizontalAlignment: root.text === "" ? TextEdit.AlignLeft : undefined
                        font.family: root.textStyle.family
                        font.pixelSize: root.textStyle.pixelSize
                        font.weight: 500
                        color: root.enabled ? AppColors.text : AppColors.text60
                        selectionColor: AppTheme.textSelection.selectionColor
                        selectedTextColor: AppTheme.textSelection.selectedTextColor
                        TapHandler {
                            enabled: typeof root.tapAction === "function"
                            onTapped: root.runTapAction()
                        }
                        onTextChanged: {
                            if (root.maxLength > 0 && edit.text.length > root.maxLength)
                                edit.remove(root.maxLength, edit.text.length);
                            if (root.text !== edit.text) {
                                root.store(edit.text);
                                root.edited(edit.text);
                            }
                        }
                    }
                    // A Binding, not a plain binding: the editor's own edits must not cut it
                    // off from later changes of the controller's text.
                    Binding {
                        target: edit
                        property: "text"
                        value: root.text
                    }
                }

                Text {
                    anchors.fill: parent
                    anchors.topMargin: root.multiLine ? 6 : 0
                    visible: root.text === "" && root.hint !== ""
                    text: root.hint
                    font.family: root.textStyle.family
                    font.pixelSize: root.textStyle.pixelSize
                    font.weight: Font.Normal
                    color: AppColors.text80
                    verticalAlignment: root.multiLine ? Text.AlignTop : Text.AlignVCenter
                    elide: Text.ElideRight
                }
            }

            AppIcon {
                objectName: "resizeControl"
                visible: root.multiLine && root.enabled && !root.readOnly
                anchors.right: parent.right
                anchors.rightMargin: 6
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 4
                asset: root.expanded ? "assets/icons/common/shrink_outline.svg" : "assets/icons/common/enlarge_outline.svg"
                size: 14
                color: AppColors.text60
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: root.expanded = !root.expanded
                }
            }

            AppShortcutTooltip {
                message: root.tooltip
                shown: hover.hovered
            }
        }

        AppText {
            objectName: "errorLine"
            visible: root.hasError
            x: root.pill ? 10 : 4
            width: parent.width - 2 * x
            text: root.errorText
            fontSize: 10
            color: AppColors.errorSoftContent
        }
    }

    Component.onCompleted: {
        if (root.autofocus)
            root.forceEditorFocus();
    }
}

import QtQuick
import Vesk.Core
import Vesk.UiKit

// The rounded search box of toolbars and panels: a search icon and a one-line editor in a
// pill whose border shows focus and hover. It keeps its own text and focus unless the caller
// passes a controller or a focus node; it never takes focus by itself.
Item {
    id: root

    // The first text of the field's own controller; a later change replaces that text.
    property var initialValue: undefined
    property AppTextController controller: null
    property AppFocusNode focusNode: null
    property string placeholder: ""
    // Called with the text on every edit and on the submit key.
    property var changeAction: null
    property var submitAction: null

    readonly property string text: fieldState.effectiveController ? fieldState.effectiveController.text : ""
    readonly property bool focused: fieldState.focused
    readonly property bool hovered: hover.hovered
    readonly property searchFieldLook look: AppControlLooks.searchField(AppColors.colors, focused, hovered)
    readonly property resolvedTextStyle textStyle: TextStyles.textStyle(12, 500, I18n.language !== "" ? I18n.language : "fa")

    signal edited(string text)
    signal submitted(string text)

    implicitWidth: 220
    implicitHeight: 32

    AppSearchFieldState {
        id: fieldState
        initialValue: root.initialValue
        controller: root.controller
        focusNode: root.focusNode
    }

    Rectangle {
        id: box
        objectName: "box"
        anchors.fill: parent
        radius: height / 2
        color: AppColors.card
        border.width: 1
        border.color: root.look.border
        Behavior on border.color  {
            ColorAnimation {
                duration: AppMotion.hover
            }
        }

        // Tracks the pointer over the whole box and leaves the cursor to the editor.
        HoverHandler {
            id: hover
        }

        Row {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.leftMargin: 10
            anchors.rightMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            spacing: 6

            AppIcon {
                objectName: "searchIcon"
                anchors.verticalCenter: parent.verticalCenter
                asset: "assets/icons/common/search_outline.svg"
                size: 14
                color: root.look.icon
            }

            Item {
                width: parent.width - 14 - parent.spacing
                height: editor.height
                anchors.verticalCenter: parent.verticalCenter

                TextInput {
                    id: editor
                    objectName: "editor"
                    width: parent.width
                    font.family: root.textStyle.family
                    font.pixelSize: root.textStyle.pixelSize
                    font.weight: root.textStyle.weight
                    color: AppColors.text
                    selectionColor: AppColors.text8
                    selectedTextColor: AppColors.text
                    verticalAlignment: TextInput.AlignVCenter
                    horizontalAlignment: text === "" ? (root.LayoutMirroring.enabled ? TextInput.AlignRight : TextInput.AlignLeft) : undefined
                    clip: true
                    activeFocusOnTab: true
                    cursorDelegate: Rectangle {
                        visible: parent ? parent.activeFocus : false
                        width: 2
                        height: 14
                        color: AppColors.text
                    }
                    onTextEdited: {
                        if (fieldState.effectiveController)
                            fieldState.effectiveController.text = editor.text;
                        if (typeof root.changeAction === "function") {
                            const action = root.changeAction;
                            action(editor.text);
                        }
                        root.edited(editor.text);
                    }
                    onAccepted: {
                        if (typeof root.submitAction === "function") {
                            const action = root.submitAction;
                            action(editor.text);
                        }
                        root.submitted(editor.text);
                    }
                }
                // A Binding, not a plain binding: the editor's own edits must not cut it off
                // from later changes of the controller's text.
                Binding {
                    target: editor
                    property: "text"
                    value: root.text
                }
                Binding {
                    target: fieldState.effectiveFocusNode
                    property: "hasFocus"
                    value: editor.activeFocus
                    when: fieldState.effectiveFocusNode !== null
                }
                Connections {
                    target: fieldState.effectiveFocusNode
                    function onFocusRequested() {
                        editor.forceActiveFocus();
                    }
                }

                Text {
                    anchors.fill: parent
                    visible: editor.text === "" && root.placeholder !== ""
                    text: root.placeholder
                    font.family: root.textStyle.family
                    font.pixelSize: root.textStyle.pixelSize
                    font.weight: root.textStyle.weight
                    // The design's 40 % grey is never text in this kit.
                    color: AppColors.text80
                    verticalAlignment: Text.AlignVCenter
                    elide: Text.ElideRight
                }
            }
        }
    }
}

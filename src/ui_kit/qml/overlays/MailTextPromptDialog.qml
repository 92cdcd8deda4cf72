import QtQuick
import Vesk.Core
import Vesk.UiKit

// The mail module's one-field prompt (the composer asks it for a link address): it always
// opens empty and closes with the trimmed text on save or Enter, or with null on cancel.
// What it owns goes with it when it closes.
AppDialog {
    id: root

    property string title: ""
    readonly property MailTextPromptState prompt: promptState

    width: 420

    MailTextPromptState {
        id: promptState
    }

    onClosed: promptState.release()

    // A child rather than contentItem, which is deferred and would refuse the ids inside.
    Column {
        width: parent.width
        // A pop-up lives in the window's overlay, outside its opener's mirroring.
        LayoutMirroring.enabled: I18n.rightToLeft
        LayoutMirroring.childrenInherit: true
        spacing: 16

        Row {
            width: parent.width
            spacing: 12
            AppIcon {
                objectName: "promptIcon"
                anchors.verticalCenter: parent.verticalCenter
                asset: "assets/icons/common/path_outline.svg"
                size: 18
                color: AppColors.primary
            }
            AppText {
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 30
                text: root.title
                fontSize: 14
                weight: 700
                elide: Text.ElideRight
            }
        }

        AppTextField {
            objectName: "promptField"
            width: parent.width
            size: AppTextField.Sm
            pill: true
            label: root.title
            hint: root.title
            autofocus: true
            controller: promptState.controller
            focusNode: promptState.focusNode
            onSubmitted: root.finish(promptState.trimmedText)
        }

        Row {
            width: parent.width
            spacing: 8
            AppButton {
                objectName: "cancelButton"
                width: (parent.width - 8) / 2
                label: qsTrId("mail.cancel")
                variant: AppButtonLook.Outline
                size: AppButtonLook.Sm
                pressAction: function () {
                    root.finish(null);
                }
            }
            AppButton {
                objectName: "saveButton"
                width: (parent.width - 8) / 2
                label: qsTrId("mail.save")
                variant: AppButtonLook.Success
                size: AppButtonLook.Sm
                pressAction: function () {
                    root.finish(promptState.trimmedText);
                }
            }
        }
    }
}

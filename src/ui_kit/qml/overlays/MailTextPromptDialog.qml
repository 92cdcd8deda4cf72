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
            Rectangle {
                width: 40
                height: 40
                radius: 10
                color: AppColors.card
                border.width: 1
                border.color: AppColors.border
                AppIcon {
                    anchors.centerIn: parent
                    asset: "assets/icons/common/link_outline.svg"
                    size: 18
                    color: AppColors.text
                }
            }
            AppText {
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 52
                text: root.title
                fontSize: 16
                weight: 700
            }
        }

        AppTextField {
            objectName: "promptField"
            width: parent.width
            size: AppTextField.Md
            hint: root.title
            autofocus: true
            controller: promptState.controller
            focusNode: promptState.focusNode
            onSubmitted: root.finish(promptState.trimmedText)
        }

        Row {
            anchors.right: parent.right
            spacing: 8
            AppButton {
                objectName: "cancelButton"
                label: qsTrId("mail.cancel")
                variant: AppButtonLook.Outline
                pressAction: function () {
                    root.finish(null);
                }
            }
            AppButton {
                objectName: "saveButton"
                label: qsTrId("mail.save")
                pressAction: function () {
                    root.finish(promptState.trimmedText);
                }
            }
        }
    }
}

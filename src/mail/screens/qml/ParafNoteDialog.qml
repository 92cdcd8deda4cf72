import QtQuick
import Vesk.Core
import Vesk.UiKit

// Asks for the note of a paraf. Confirming (the button, or Ctrl+Enter / Meta+Enter while the
// focus is inside) closes with the note trimmed, possibly empty; anything else gives null.
AppDialog {
    id: root

    property string note: ""

    function confirm() {
        root.finish(root.note.trim());
    }

    objectName: "parafNoteDialog"
    width: 420

    Column {
        width: parent.width
        LayoutMirroring.enabled: I18n.rightToLeft
        LayoutMirroring.childrenInherit: true
        spacing: 16

        Shortcut {
            sequences: ["Ctrl+Return", "Ctrl+Enter", "Meta+Return", "Meta+Enter"]
            context: Qt.WindowShortcut
            enabled: root.opened
            onActivated: root.confirm()
        }

        Row {
            width: parent.width
            spacing: 12
            AppIcon {
                anchors.verticalCenter: parent.verticalCenter
                asset: "assets/icons/common/checkmark_outline.svg"
                size: 18
                color: AppColors.text
            }
            Column {
                width: parent.width - 30
                spacing: 2
                AppText {
                    width: parent.width
                    text: qsTrId("mail.record_paraf")
                    fontSize: 14
                    weight: 700
                }
                AppText {
                    width: parent.width
                    text: qsTrId("mail.record_paraf_subtitle")
                    fontSize: 11
                    color: AppColors.text60
                    wrapMode: Text.Wrap
                }
            }
        }

        AppTextField {
            objectName: "parafNoteField"
            width: parent.width
            label: qsTrId("mail.paraf_note")
            size: AppTextField.Sm
            minLines: 3
            maxLines: 5
            autofocus: true
            initialValue: root.note
            onEdited: value => root.note = value
        }

        Row {
            width: parent.width
            spacing: 8
            AppButton {
                objectName: "parafCancelButton"
                width: (parent.width - 8) / 2
                label: qsTrId("mail.cancel")
                variant: AppButtonLook.Outline
                size: AppButtonLook.Sm
                pressAction: function () {
                    root.finish(null);
                }
            }
            AppButton {
                objectName: "parafConfirmButton"
                width: (parent.width - 8) / 2
                label: qsTrId("mail.record_paraf")
                variant: AppButtonLook.Success
                size: AppButtonLook.Sm
                pressAction: function () {
                    root.confirm();
                }
            }
        }
    }
}

import QtQuick
import Vesk.Core
import Vesk.UiKit

// A plain confirmation inside the management dialog: a bold title, one line of message, Cancel
// and the step's own button. Closes with true only when confirmed.
AppDialog {
    id: root

    property string title: ""
    property string message: ""
    property string confirmLabel: ""

    objectName: "workspaceConfirmDialog"
    width: 440
    padding: 20
    background: Rectangle {
        radius: 20
        color: AppColors.card
        border.width: 1
        border.color: AppColors.border
    }

    // A child rather than contentItem, which is deferred and would refuse the ids inside.
    Column {
        width: parent.width
        LayoutMirroring.enabled: I18n.rightToLeft
        LayoutMirroring.childrenInherit: true
        spacing: 14

        AppText {
            objectName: "confirmTitle"
            width: parent.width
            text: root.title
            fontSize: 15
            weight: 700
            maximumLineCount: 1
            elide: Text.ElideRight
        }
        AppText {
            objectName: "confirmMessage"
            width: parent.width
            text: root.message
            fontSize: 13
            color: AppColors.text80
            maximumLineCount: 1
            elide: Text.ElideRight
        }
        Row {
            anchors.right: parent.right
            spacing: 8
            AppButton {
                objectName: "cancelButton"
                label: qsTrId("workspace.create_dialog.cancel_button")
                variant: AppButtonLook.Outline
                size: AppButtonLook.Sm
                borderRadius: 999
                pressAction: () => root.finish(false)
            }
            AppButton {
                objectName: "confirmButton"
                label: root.confirmLabel
                variant: AppButtonLook.Primary
                size: AppButtonLook.Sm
                borderRadius: 999
                pressAction: () => root.finish(true)
            }
        }
    }
}

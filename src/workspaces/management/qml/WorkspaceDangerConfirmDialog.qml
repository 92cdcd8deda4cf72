import QtQuick
import Vesk.Core
import Vesk.UiKit

// The confirmation before leaving or deleting a workspace: a header in error colours, what the
// step means for the named workspace, and Cancel beside the step's own button. Closes with
// true when confirmed.
AppDialog {
    id: root

    property bool deleting: false
    property string workspaceName: ""

    objectName: "dangerConfirmDialog"
    width: 420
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
        spacing: 16

        Row {
            width: parent.width
            spacing: 12
            Rectangle {
                width: 40
                height: 40
                radius: 12
                color: AppColors.error12
                AppIcon {
                    anchors.centerIn: parent
                    asset: "assets/icons/common/info_square_outline.svg"
                    size: 18
                    color: AppColors.error
                }
            }
            Column {
                width: parent.width - 52
                spacing: 2
                AppText {
                    width: parent.width
                    text: root.deleting ? qsTrId("workspace.settings_tab.delete_confirm_title") : qsTrId("workspace.settings_tab.leave_confirm_title")
                    fontSize: 15
                    weight: 700
                }
                AppText {
                    width: parent.width
                    text: root.deleting ? qsTrId("workspace.settings_tab.delete_confirm_subtitle") : qsTrId("workspace.settings_tab.leave_confirm_subtitle")
                    fontSize: 12
                    color: AppColors.text60
                }
            }
        }
        AppDivider {
            width: parent.width
        }
        AppText {
            width: parent.width
            text: I18n.fill(root.deleting ? qsTrId("workspace.settings_tab.delete_confirm_desc") : qsTrId("workspace.settings_tab.leave_confirm_desc"), [root.workspaceName])
            fontSize: 13
            color: AppColors.text80
            wrapMode: Text.Wrap
            maximumLineCount: 3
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
                label: root.deleting ? qsTrId("workspace.settings_tab.delete_button") : qsTrId("workspace.settings_tab.leave_button")
                variant: AppButtonLook.Error
                size: AppButtonLook.Sm
                borderRadius: 999
                pressAction: () => root.finish(true)
            }
        }
    }
}

import QtQuick
import Vesk.Core
import Vesk.UiKit
import Vesk.Projects

// Asks before a project is deleted. Closes with true after the deletion; the cancel button is
// off and the delete button busy while it runs, and a failure keeps the dialog open.
AppDialog {
    id: root

    required property ProjectScreens screens
    required property string projectId

    readonly property ProjectDeleteDialogController form: screens.newDeleteDialog(projectId, root)

    objectName: "projectDeleteDialog"
    width: 420
    background: Rectangle {
        radius: 16
        color: AppColors.card
        border.width: 1
        border.color: AppColors.errorSoft
    }

    onAboutToHide: if (root.form)
        root.form.dismiss()

    Connections {
        target: root.form
        function onCloseRequested(deleted) {
            root.finish(deleted);
        }
    }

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
                color: AppColors.withTone(AppColors.error, 12)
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
                    text: qsTrId("projects.delete_dialog.title")
                    fontSize: 16
                    weight: 700
                    color: AppColors.error
                }
                AppText {
                    width: parent.width
                    text: qsTrId("projects.delete_dialog.subtitle")
                    fontSize: 12
                    color: AppColors.error80
                }
            }
        }
        AppDivider {
            width: parent.width
        }
        AppText {
            width: parent.width
            text: I18n.fill(qsTrId("projects.delete_dialog.message"), [root.form ? root.form.projectName : ""])
            fontSize: 13
            wrapMode: Text.Wrap
            maximumLineCount: 4
        }
        Row {
            anchors.right: parent.right
            spacing: 8
            AppButton {
                objectName: "cancelButton"
                label: qsTrId("projects.delete_dialog.cancel_button")
                variant: AppButtonLook.Outline
                size: AppButtonLook.Sm
                pressAction: root.form && !root.form.busy ? () => root.finish(false) : null
            }
            AppButton {
                objectName: "confirmButton"
                label: qsTrId("projects.delete_dialog.confirm_button")
                variant: AppButtonLook.Error
                size: AppButtonLook.Sm
                isLoading: root.form !== null && root.form.busy
                pressAction: () => root.form.confirmDelete()
            }
        }
    }
}

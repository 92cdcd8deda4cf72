import QtQuick
import QtQuick.Controls.Basic
import Vesk.Core
import Vesk.UiKit
import Vesk.Workspaces

// The dialog that creates a workspace. It closes by a click outside, Escape or back only
// while the form is untouched and nothing is being sent; a creation closes it with the new
// workspace's id as its result.
AppDialog {
    id: root

    required property WorkspaceScreens screens

    readonly property CreateWorkspaceForm form: screens.newCreateForm(root)

    objectName: "createWorkspaceDialog"
    width: 420
    // The opener's choice gives way to the form's: a touched form closes only by its buttons.
    closePolicy: form.mayDismiss ? Popup.CloseOnEscape | Popup.CloseOnPressOutside : Popup.NoAutoClose

    onAboutToHide: root.form.close()

    Connections {
        target: root.form
        function onCreated(workspaceId, name) {
            root.finish(workspaceId);
        }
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
                color: AppColors.primary12
                AppIcon {
                    anchors.centerIn: parent
                    asset: "assets/icons/common/widget_4_bold.svg"
                    size: 18
                    color: AppColors.primary
                }
            }
            Column {
                width: parent.width - 52
                spacing: 2
                AppText {
                    width: parent.width
                    text: qsTrId("workspace.create_dialog.title")
                    fontSize: 16
                    weight: 700
                }
                AppText {
                    width: parent.width
                    text: qsTrId("workspace.create_dialog.subtitle")
                    fontSize: 12
                    color: AppColors.text60
                }
            }
        }

        CreateWorkspaceFields {
            width: parent.width
            form: root.form
            directory: root.screens.directory
            webHost: root.screens.webHost
        }

        Row {
            width: parent.width
            spacing: 8
            AppButton {
                objectName: "cancelButton"
                width: (parent.width - 8) / 2
                label: qsTrId("workspace.create_dialog.cancel_button")
                variant: AppButtonLook.Outline
                size: AppButtonLook.Sm
                pressAction: () => root.finish(null)
            }
            AppButton {
                objectName: "createButton"
                width: (parent.width - 8) / 2
                label: qsTrId("workspace.create_dialog.create_button")
                variant: AppButtonLook.Success
                size: AppButtonLook.Sm
                isLoading: root.form.isSubmitting
                pressAction: root.form.canSubmit ? () => root.form.submit() : null
            }
        }
    }
}

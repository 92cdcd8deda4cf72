import QtQuick
import Vesk.Core
import QtQuick.Controls.Basic
import Vesk.UiKit
import Vesk.Projects

// The dialog that creates a project from a name, an optional description, a colour and an
// icon. It closes by a click outside or Escape only while nothing would be lost; a creation
// closes it with the new project's id.
AppDialog {
    id: root

    required property ProjectScreens screens

    readonly property ProjectCreateDialogController form: screens.newCreateDialog(root)

    objectName: "projectCreateDialog"
    width: 420
    closePolicy: form.canDismiss ? Popup.CloseOnEscape | Popup.CloseOnPressOutside : Popup.NoAutoClose

    onAboutToHide: root.form.dismiss()

    Connections {
        target: root.form
        function onCloseRequested(project) {
            root.finish(project.id);
        }
        function onFocusNameRequested() {
            nameField.forceEditorFocus();
        }
    }

    Flickable {
        width: parent.width
        height: Math.min(column.implicitHeight, (root.parent ? root.parent.height * 0.9 : 700) - 48)
        implicitHeight: height
        contentHeight: column.implicitHeight
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: column
            width: parent.width
            LayoutMirroring.enabled: I18n.rightToLeft
            LayoutMirroring.childrenInherit: true
            spacing: 12

            Row {
                width: parent.width
                spacing: 12
                Rectangle {
                    width: 40
                    height: 40
                    radius: 12
                    color: AppColors.withTone(preview.color, 12)
                    AppIcon {
                        id: preview
                        objectName: "previewIcon"
                        anchors.centerIn: parent
                        asset: AppIcons.projectIconAsset(root.form.iconName, ProjectAppearance.swatchIndex(root.form.color, AppColors.text) === 0)
                        size: 18
                        color: ProjectAppearance.tileColor(root.form.color, AppColors.text)
                    }
                }
                Column {
                    width: parent.width - 52
                    spacing: 2
                    AppText {
                        width: parent.width
                        text: qsTrId("projects.create_dialog.title")
                        fontSize: 16
                        weight: 700
                    }
                    AppText {
                        width: parent.width
                        text: qsTrId("projects.create_dialog.subtitle")
                        fontSize: 12
                        color: AppColors.text60
                    }
                }
            }

            AppTextField {
                id: nameField
                objectName: "nameField"
                width: parent.width
                label: qsTrId("project_settings.name_label")
                hint: qsTrId("projects.create_dialog.name_hint")
                initialValue: root.form.name
                errorText: root.form.errorText
                autofocus: true
                onEdited: text => root.form.name = text
                onSubmitted: {
                    if (root.form.canSubmit)
                        root.form.submitForm();
                }
            }
            AppTextField {
                objectName: "descriptionField"
                width: parent.width
                label: qsTrId("project_settings.description_label")
                hint: qsTrId("projects.create_dialog.desc_hint")
                initialValue: root.form.description
                minLines: 2
                maxLines: 4
                onEdited: text => root.form.description = text
            }
            ProjectColorPicker {
                width: parent.width
                chosenColor: root.form.color
                chooseAction: color => root.form.color = color
            }
            ProjectIconPicker {
                width: parent.width
                chosenIcon: root.form.iconName
                chosenColor: root.form.color
                chooseAction: key => root.form.iconName = key
            }
            ProjectAdvancedFeaturesRow {
                width: parent.width
                tapAction: () => AppToasts.showInfo(qsTrId("project_settings.coming_soon"))
            }
            Row {
                width: parent.width
                spacing: 8
                AppButton {
                    objectName: "cancelButton"
                    width: (parent.width - 8) / 2
                    label: qsTrId("projects.create_dialog.cancel")
                    variant: AppButtonLook.Outline
                    size: AppButtonLook.Sm
                    pressAction: () => root.finish(null)
                }
                AppButton {
                    objectName: "createButton"
                    width: (parent.width - 8) / 2
                    label: qsTrId("projects.create_dialog.submit")
                    variant: AppButtonLook.Success
                    size: AppButtonLook.Sm
                    isLoading: root.form.submitting
                    pressAction: root.form.canSubmit ? () => root.form.submitForm() : null
                }
            }
        }
    }
}

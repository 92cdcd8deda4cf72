import QtQuick
import QtQuick.Controls.Basic
import Vesk.Core
import Vesk.UiKit
import Vesk.Projects

// Creates a section of the project or edits one; the result enters the settings dialog's
// working list. With changes it closes only by its buttons.
AppDialog {
    id: root

    required property ProjectSettingsDialogController settings
    // Empty: a new section.
    property string sectionId: ""

    readonly property ProjectSectionDialogController form: settings ? settings.newSectionDialog(sectionId, root) : null
    readonly property real windowWidth: parent ? parent.width : 800

    objectName: "projectSectionDialog"
    width: Math.min(420, windowWidth - 48)
    padding: 20
    closePolicy: form && form.hasChanges ? Popup.NoAutoClose : Popup.CloseOnEscape | Popup.CloseOnPressOutside

    Component.onCompleted: if (form && !form.editing)
        nameField.forceActiveFocus()

    Connections {
        target: root.form
        function onCloseRequested() {
            root.finish(true);
        }
    }

    Column {
        width: parent.width
        LayoutMirroring.enabled: I18n.rightToLeft
        LayoutMirroring.childrenInherit: true
        spacing: 14

        ProjectSectionDialogHeader {
            width: parent.width
            asset: "assets/icons/common/path_outline.svg"
            title: root.form && root.form.editing ? qsTrId("project_section_dialog.edit_title") : qsTrId("project_section_dialog.create_title")
            subtitle: root.form && root.form.editing ? qsTrId("project_section_dialog.edit_subtitle") : qsTrId("project_section_dialog.create_subtitle")
        }
        AppTextField {
            id: nameField
            objectName: "nameField"
            width: parent.width
            hint: qsTrId("project_section_dialog.name_hint")
            initialValue: root.form ? root.form.name : ""
            errorText: root.form ? root.form.nameError : ""
            onEdited: text => root.form.name = text
            onSubmitted: root.form.submitIfReady()
        }
        AppTextField {
            objectName: "descriptionField"
            width: parent.width
            hint: qsTrId("project_section_dialog.desc_hint")
            minLines: 2
            maxLines: 3
            initialValue: root.form ? root.form.description : ""
            onEdited: text => root.form.description = text
        }
        Row {
            anchors.right: parent.right
            spacing: 8
            AppButton {
                objectName: "cancelButton"
                label: qsTrId("project_section_dialog.cancel_button")
                variant: AppButtonLook.Outline
                size: AppButtonLook.Sm
                pressAction: () => root.close()
            }
            AppButton {
                objectName: "confirmButton"
                label: root.form && root.form.editing ? qsTrId("project_section_dialog.save_button") : qsTrId("project_section_dialog.create_button")
                variant: AppButtonLook.Success
                size: AppButtonLook.Sm
                enabled: root.form !== null && root.form.canSubmit
                pressAction: () => root.form.submit()
            }
        }
    }
}

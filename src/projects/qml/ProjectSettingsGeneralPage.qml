import QtQuick
import Vesk.UiKit
import Vesk.Projects

// The general tab: name, description, colour, icon and the announced advanced features.
Column {
    id: root

    required property ProjectSettingsDialogController form

    spacing: 12

    ProjectReadOnlyNotice {
        width: parent.width
        visible: !root.form.canEdit
    }
    AppTextField {
        objectName: "nameField"
        width: parent.width
        label: qsTrId("project_settings.name_label")
        hint: qsTrId("project_settings.name_hint")
        initialValue: root.form.name
        readOnly: !root.form.canEdit
        onEdited: text => root.form.name = text
    }
    AppTextField {
        objectName: "descriptionField"
        width: parent.width
        label: qsTrId("project_settings.description_label")
        hint: qsTrId("project_settings.description_hint")
        initialValue: root.form.description
        readOnly: !root.form.canEdit
        minLines: 2
        maxLines: 2
        onEdited: text => root.form.description = text
    }
    ProjectColorPicker {
        width: parent.width
        chosenColor: root.form.color
        editable: root.form.canEdit
        chooseAction: color => root.form.color = color
    }
    ProjectIconPicker {
        width: parent.width
        chosenIcon: root.form.icon
        chosenColor: root.form.color
        editable: root.form.canEdit
        chooseAction: key => root.form.icon = key
    }
    ProjectAdvancedFeaturesRow {
        width: parent.width
        tapAction: () => root.form.tapAdvanced()
    }
}

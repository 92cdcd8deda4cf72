pragma ComponentBehavior: Bound
import QtQuick
import Vesk.UiKit
import Vesk.Projects

// The settings dialog's sections tab: the working list of sections, each with the number of
// its workflows; with the edit right a new-section button and each row's edit and delete.
Column {
    id: root

    property ProjectSettingsDialogController form: null
    // (sectionId): "" for a new section.
    property var openSectionAction: null

    function open(sectionId) {
        const action = root.openSectionAction;
        if (typeof action === "function")
            action(sectionId);
    }

    spacing: 8

    AppButton {
        objectName: "newSectionButton"
        visible: root.form !== null && root.form.canEdit && root.form.sectionRows.length > 0
        label: qsTrId("project_settings.new_section_button")
        leading: "assets/icons/common/plus_outline.svg"
        variant: AppButtonLook.Outline
        size: AppButtonLook.Xs
        pressAction: () => root.open("")
    }
    Repeater {
        model: root.form ? root.form.sectionRows : []
        delegate: ProjectSettingsEntryRow {
            id: entry
            required property var modelData
            objectName: "sectionRow_" + modelData.id
            width: root.width
            asset: "assets/icons/common/path_outline.svg"
            name: modelData.name
            caption: modelData.description
            canEdit: root.form !== null && root.form.canEdit
            editTooltip: qsTrId("project_settings.edit_section_tooltip")
            deleteTooltip: qsTrId("project_settings.delete_section_tooltip")
            editAction: () => root.open(entry.modelData.id)
            deleteAction: () => root.form.deleteSection(entry.modelData.id)
        }
    }
    AppEmptyState {
        objectName: "sectionsEmpty"
        width: root.width
        maxContentWidth: root.width
        compact: true
        visible: root.form !== null && root.form.sectionRows.length === 0
        icon: "assets/icons/common/path_outline.svg"
        title: qsTrId("project_settings.sections_empty")
        actionLabel: root.form !== null && root.form.canEdit ? qsTrId("project_settings.create_first_section_button") : ""
        actionHandler: root.form !== null && root.form.canEdit ? () => root.open("") : null
    }
}

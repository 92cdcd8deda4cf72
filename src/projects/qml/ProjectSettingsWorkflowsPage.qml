pragma ComponentBehavior: Bound
import QtQuick
import Vesk.UiKit
import Vesk.Projects

// The settings dialog's workflows tab: the workflows section by section, each captioned with
// its section; new workflows need a section to go into.
Column {
    id: root

    property ProjectSettingsDialogController form: null
    // (workflowId): "" for a new workflow.
    property var openWorkflowAction: null

    readonly property bool canAdd: form !== null && form.canEdit && form.sectionRows.length > 0

    function open(workflowId) {
        const action = root.openWorkflowAction;
        if (typeof action === "function")
            action(workflowId);
    }

    spacing: 8

    AppButton {
        objectName: "newWorkflowButton"
        visible: root.canAdd && root.form.workflowRows.length > 0
        label: qsTrId("project_settings.new_workflow_button")
        leading: "assets/icons/common/plus_outline.svg"
        variant: AppButtonLook.Outline
        size: AppButtonLook.Xs
        pressAction: () => root.open("")
    }
    Repeater {
        model: root.form ? root.form.workflowRows : []
        delegate: ProjectSettingsEntryRow {
            id: entry
            required property var modelData
            objectName: "workflowRow_" + modelData.id
            width: root.width
            asset: "assets/icons/common/two_way_direction_outline.svg"
            name: modelData.name
            caption: modelData.description !== "" ? modelData.sectionName + " · " + modelData.description : modelData.sectionName
            canEdit: root.form !== null && root.form.canEdit
            editTooltip: qsTrId("project_settings.edit_workflow_tooltip")
            deleteTooltip: qsTrId("project_settings.delete_workflow_tooltip")
            editAction: () => root.open(entry.modelData.id)
            deleteAction: () => root.form.deleteWorkflow(entry.modelData.id)
        }
    }
    AppEmptyState {
        objectName: "workflowsEmpty"
        width: root.width
        maxContentWidth: root.width
        compact: true
        visible: root.form !== null && root.form.workflowRows.length === 0
        icon: "assets/icons/common/two_way_direction_outline.svg"
        title: qsTrId("project_settings.workflows_empty")
        description: root.form !== null && root.form.sectionRows.length === 0 ? qsTrId("project_settings.workflows_need_section") : ""
        actionLabel: root.canAdd ? qsTrId("project_settings.create_workflow_button") : ""
        actionHandler: root.canAdd ? () => root.open("") : null
    }
}

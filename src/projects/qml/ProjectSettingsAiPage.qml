import QtQuick
import Vesk.UiKit
import Vesk.Projects

// The AI tab: the project's system prompt and its knowledge base.
Column {
    id: root

    required property ProjectSettingsDialogController form
    property var confirmDeleteAction: null
    property var offlineRetryAction: null
    property bool motionEnabled: true

    spacing: 14

    ProjectReadOnlyNotice {
        width: parent.width
        visible: !root.form.canEdit
    }
    AppTextField {
        objectName: "systemPromptField"
        width: parent.width
        label: qsTrId("project_settings.system_prompt_label")
        hint: qsTrId("project_settings.system_prompt_hint")
        initialValue: root.form.systemPrompt
        readOnly: !root.form.canEdit
        minLines: 2
        maxLines: 4
        onEdited: text => root.form.systemPrompt = text
    }
    Row {
        width: parent.width
        spacing: 6
        AppIcon {
            asset: "assets/icons/common/info_square_outline.svg"
            size: 12
            color: AppColors.text60
        }
        AppText {
            width: parent.width - 18
            text: qsTrId("project_settings.system_prompt_footnote")
            fontSize: 10
            color: AppColors.text60
            wrapMode: Text.Wrap
            maximumLineCount: 2
        }
    }
    ProjectKnowledgeCard {
        width: parent.width
        form: root.form
        confirmDeleteAction: root.confirmDeleteAction
        offlineRetryAction: root.offlineRetryAction
        motionEnabled: root.motionEnabled
    }
}

import QtQuick
import Vesk.Core
import QtQuick.Controls.Basic
import Vesk.UiKit
import Vesk.Projects

// The projects page's settings dialog for one project: the settings panel over a form that the
// dialog owns and ends (calling off a knowledge file on its way) as it closes.
AppDialog {
    id: root

    required property ProjectScreens screens
    required property string projectId
    property bool motionEnabled: true

    readonly property ProjectSettingsDialogController form: screens.newSettingsDialog(projectId, root)
    readonly property real windowWidth: parent ? parent.width : 800
    readonly property real windowHeight: parent ? parent.height : 800

    objectName: "projectSettingsDialog"
    width: Math.max(280, Math.min(420, windowWidth - 32))
    height: Math.max(240, Math.min(568, windowHeight - 72))
    padding: 0
    background: Rectangle {
        radius: 16
        color: AppColors.card
        border.width: 1
        border.color: AppColors.border
    }

    function openSection(sectionId) {
        panel.openSection(sectionId);
    }
    function openWorkflow(workflowId) {
        panel.openWorkflow(workflowId);
    }
    function confirmDelete(fileId, fileName) {
        panel.confirmDelete(fileId, fileName);
    }

    onAboutToHide: if (root.form)
        root.form.closeDialog()

    ProjectSettingsPanel {
        id: panel
        anchors.fill: parent
        screens: root.screens
        form: root.form
        motionEnabled: root.motionEnabled
        closeAction: () => root.close()
    }
}

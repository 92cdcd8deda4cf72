import QtQuick
import Vesk.Core
import QtQuick.Controls.Basic
import Vesk.UiKit
import Vesk.Projects

// The settings of one project: the general, AI, sections and workflows tabs, edited as a
// working copy that Save stores and Cancel drops. With unsaved edits the header offers Cancel
// and Save in place of the close button. The dialog and the page header's panel both show it;
// its host owns the form and ends it when it closes.
Item {
    id: root

    required property ProjectScreens screens
    required property ProjectSettingsDialogController form
    property bool motionEnabled: true
    property var closeAction: null

    readonly property Component fileDelete: Component {
        ProjectFileDeleteDialog {
        }
    }

    readonly property Component sectionDialog: Component {
        ProjectSectionDialog {
        }
    }
    readonly property Component workflowDialog: Component {
        ProjectWorkflowDialog {
        }
    }

    function openSection(sectionId) {
        AppDialogs.showUniqueDialog(root.sectionDialog, root, "project_section_dialog", true, {
                "settings": root.form,
                "sectionId": sectionId
            });
    }

    function openWorkflow(workflowId) {
        AppDialogs.showUniqueDialog(root.workflowDialog, root, "project_workflow_dialog", true, {
                "settings": root.form,
                "workflowId": workflowId
            });
    }

    function confirmDelete(fileId, fileName) {
        AppDialogs.showUniqueDialog(root.fileDelete, root, "delete_project_file", true, {
                "fileName": fileName
            }, confirmed => {
                if (confirmed === true && root.form)
                    root.form.removeFile(fileId);
            });
    }

    function close() {
        const action = root.closeAction;
        if (typeof action === "function")
            action();
    }

    LayoutMirroring.enabled: I18n.rightToLeft
    LayoutMirroring.childrenInherit: true
    clip: true

    // Header: the chosen icon in the chosen colour, the titles, and the close button or,
    // with unsaved edits, Cancel and Save.
    Item {
        id: header
        x: 16
        y: 14
        width: parent.width - 32
        height: 36
        // Anchored, not left at x 0: a right-to-left header mirrors anchors only, and the
        // titles between the preview and the buttons would have no room left.
        Rectangle {
            id: preview
            width: 32
            height: 32
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            radius: 10
            color: AppColors.withTone(previewIcon.color, 12)
            AppIcon {
                id: previewIcon
                objectName: "previewIcon"
                anchors.centerIn: parent
                asset: root.form ? AppIcons.projectIconAsset(ProjectAppearance.iconKey(root.form.icon), ProjectAppearance.swatchIndex(root.form.color, AppColors.text) === 0) : ""
                size: 18
                color: root.form ? ProjectAppearance.tileColor(root.form.color, AppColors.text) : AppColors.text
            }
        }
        Column {
            anchors.left: preview.right
            anchors.leftMargin: 10
            anchors.right: actions.left
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            AppText {
                objectName: "settingsTitle"
                width: parent.width
                text: qsTrId("project_settings.title")
                fontSize: 14
                weight: 700
            }
            AppText {
                width: parent.width
                text: qsTrId("project_settings.subtitle")
                fontSize: 11
                color: AppColors.text60
            }
        }
        Row {
            id: actions
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            spacing: 6
            readonly property bool editing: root.form !== null && root.form.canEdit && root.form.hasUnsavedChanges
            AppButton {
                objectName: "cancelButton"
                visible: actions.editing
                label: qsTrId("project_settings.cancel")
                variant: AppButtonLook.Outline
                size: AppButtonLook.Xs
                borderRadius: 99
                pressAction: () => root.form.discard()
            }
            AppButton {
                objectName: "saveButton"
                visible: actions.editing
                label: qsTrId("project_settings.save_changes")
                variant: AppButtonLook.Success
                size: AppButtonLook.Xs
                borderRadius: 99
                isLoading: root.form !== null && root.form.saving
                pressAction: () => root.form.save()
            }
            AppIconButton {
                objectName: "closeButton"
                visible: !actions.editing
                size: 28
                iconSize: 14
                pressAction: () => root.close()
            }
        }
    }

    AppSegmentedControl {
        id: tabs
        objectName: "settingsTabs"
        x: 16
        y: header.y + header.height + 12
        width: parent.width - 32
        value: root.form ? root.form.tab : "general"
        changedAction: key => root.form.chooseTab(key)
        options: [
            AppSegmentOption {
                value: "general"
                label: qsTrId("project_settings.tab_general")
            },
            AppSegmentOption {
                value: "ai"
                label: qsTrId("project_settings.tab_ai")
            },
            // Announced, not open yet: their labels read dimmed.
            AppSegmentOption {
                value: "sections"
                label: qsTrId("project_settings.tab_sections")
                color: AppColors.text40
            },
            AppSegmentOption {
                value: "workflows"
                label: qsTrId("project_settings.tab_workflows")
                color: AppColors.text40
            }
        ]
    }

    Flickable {
        id: page
        x: 16
        y: tabs.y + tabs.height + 12
        width: parent.width - 32
        height: parent.height - y - 16
        contentHeight: {
            switch (root.form ? root.form.tab : "general") {
            case "ai":
                return aiPage.implicitHeight;
            case "sections":
                return sectionsPage.implicitHeight;
            case "workflows":
                return workflowsPage.implicitHeight;
            default:
                return generalPage.implicitHeight;
            }
        }
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        ProjectSettingsGeneralPage {
            id: generalPage
            width: page.width
            visible: root.form !== null && root.form.tab === "general"
            form: root.form
        }
        ProjectSettingsAiPage {
            id: aiPage
            width: page.width
            visible: root.form !== null && root.form.tab === "ai"
            form: root.form
            motionEnabled: root.motionEnabled
            confirmDeleteAction: (fileId, fileName) => root.confirmDelete(fileId, fileName)
            offlineRetryAction: () => root.screens.refreshAll()
        }
        ProjectSettingsSectionsPage {
            id: sectionsPage
            width: page.width
            visible: root.form !== null && root.form.tab === "sections"
            form: root.form
            openSectionAction: id => root.openSection(id)
        }
        ProjectSettingsWorkflowsPage {
            id: workflowsPage
            width: page.width
            visible: root.form !== null && root.form.tab === "workflows"
            form: root.form
            openWorkflowAction: id => root.openWorkflow(id)
        }
    }
}

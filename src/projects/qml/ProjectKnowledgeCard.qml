pragma ComponentBehavior: Bound
import QtQuick
import Vesk.Core
import QtQuick.Dialogs
import Vesk.UiKit
import Vesk.Projects

// The knowledge base of the AI tab: the files with their state, the upload with its progress
// and cancel, the retries of a failed upload or load, and the empty or offline state.
Rectangle {
    id: root

    required property ProjectSettingsDialogController form
    // Called with the file id and name to confirm a deletion.
    property var confirmDeleteAction: null
    // The offline state's retry: the full refresh.
    property var offlineRetryAction: null
    property bool motionEnabled: true

    readonly property var files: form.fileRows

    function confirm(fileId, fileName) {
        const action = root.confirmDeleteAction;
        if (typeof action === "function")
            action(fileId, fileName);
    }

    objectName: "knowledgeCard"
    implicitHeight: column.implicitHeight + 24
    radius: 10
    color: AppColors.card
    border.width: 1
    border.color: AppColors.border

    AppFileDialog {
        id: picker
        objectName: "knowledgeFileDialog"
        fileMode: FileDialog.OpenFile
        extensions: root.form.uploadExtensions
        filterKey: "file_dialog.filter_documents"
        onAccepted: root.form.upload(selectedFile)
    }

    Column {
        id: column
        x: 12
        y: 12
        width: parent.width - 24
        spacing: 8

        Row {
            width: parent.width
            spacing: 6
            AppIcon {
                anchors.verticalCenter: parent.verticalCenter
                asset: "assets/icons/common/star_5_outline.svg"
                size: 16
                color: AppColors.primary
            }
            AppText {
                anchors.verticalCenter: parent.verticalCenter
                text: qsTrId("project_settings.knowledge_base_title")
                fontSize: 12
                weight: 700
            }
            AppIconButton {
                objectName: "refreshFilesButton"
                anchors.verticalCenter: parent.verticalCenter
                size: 24
                iconSize: 16
                icon: "assets/icons/common/refresh_right_outline.svg"
                tooltip: qsTrId("loading.refreshing")
                opacity: root.form.loadingFiles ? 0.4 : 1
                pressAction: root.form.loadingFiles ? null : () => root.form.refresh()
            }
            AppBadge {
                anchors.verticalCenter: parent.verticalCenter
                visible: root.files.length > 0
                variant: ColorRole.Primary
                size: AppBadgeLook.Xs
                label: I18n.fill(qsTrId("project_settings.knowledge_base_files_count"), [LocaleDigits.localDigits(String(root.files.length), I18n.language)])
            }
        }
        AppText {
            width: parent.width
            text: qsTrId("project_settings.knowledge_base_desc")
            fontSize: 10
            color: AppColors.text60
            wrapMode: Text.Wrap
            maximumLineCount: 2
        }
        AppButton {
            objectName: "uploadButton"
            visible: root.form.canEdit
            label: root.form.uploading ? qsTrId("project_settings.uploading_file") : qsTrId("project_settings.upload_knowledge_file")
            leading: "assets/icons/common/attach_outline.svg"
            variant: AppButtonLook.Outline
            size: AppButtonLook.Xs
            borderRadius: 8
            isLoading: root.form.uploading
            pressAction: root.form.uploading ? null : () => picker.pick()
        }
        AppLoadingProgress {
            width: parent.width
            visible: root.form.loadingFiles && root.files.length > 0
            label: qsTrId("loading.refreshing")
            motionEnabled: root.motionEnabled
        }
        AppLoadingProgress {
            objectName: "uploadProgress"
            width: parent.width
            visible: root.form.uploading
            label: (root.form.progress === 1 ? qsTrId("loading.registering") : qsTrId("loading.uploading")) + " · " + root.form.uploadingFileName
            progress: root.form.progress
            showBar: true
            receivedBytes: root.form.bytesSent
            totalBytes: root.form.bytesTotal
            cancelAction: root.form.progress === 1 ? null : () => root.form.stopUpload()
            motionEnabled: root.motionEnabled
        }
        Row {
            objectName: "uploadRetryRow"
            width: parent.width
            visible: !root.form.uploading && root.form.pendingFileName !== ""
            spacing: 8
            AppText {
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - retryUpload.width - 8
                text: root.form.uploadErrorText !== "" ? root.form.uploadErrorText : root.form.pendingFileName
                fontSize: 11
                color: root.form.uploadErrorText !== "" ? AppColors.error : AppColors.text60
                wrapMode: Text.Wrap
                maximumLineCount: 2
            }
            AppButton {
                id: retryUpload
                anchors.verticalCenter: parent.verticalCenter
                label: qsTrId("common.retry")
                variant: AppButtonLook.Ghost
                size: AppButtonLook.Xs
                pressAction: () => root.form.retryUpload()
            }
        }
        Row {
            objectName: "loadErrorRow"
            width: parent.width
            visible: root.form.loadErrorText !== ""
            spacing: 8
            AppText {
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - retryLoad.width - 8
                text: root.form.loadErrorText
                fontSize: 11
                color: AppColors.error
                wrapMode: Text.Wrap
                maximumLineCount: 2
            }
            AppButton {
                id: retryLoad
                anchors.verticalCenter: parent.verticalCenter
                label: qsTrId("common.retry")
                variant: AppButtonLook.Ghost
                size: AppButtonLook.Xs
                pressAction: () => root.form.reload()
            }
        }

        // While the first load runs: two placeholder bars.
        Column {
            width: parent.width
            visible: root.form.loadingFiles && root.files.length === 0
            spacing: 6
            Repeater {
                model: 2
                delegate: Rectangle {
                    width: parent ? parent.width : 0
                    height: 36
                    radius: 8
                    color: AppColors.skeletonBase
                }
            }
        }
        Flickable {
            objectName: "fileList"
            width: parent.width
            height: Math.min(180, files.implicitHeight)
            visible: root.files.length > 0
            contentHeight: files.implicitHeight
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            Column {
                id: files
                width: parent.width
                spacing: 6
                Repeater {
                    model: root.files
                    delegate: ProjectKnowledgeFileRow {
                        required property var modelData
                        width: files.width
                        file: modelData
                        editable: root.form.canEdit
                        deleting: root.form.deletingFileId === modelData.id
                        deleteAction: () => root.confirm(modelData.id, modelData.name)
                    }
                }
            }
        }
        AppEmptyState {
            objectName: root.form.offline ? "knowledgeOffline" : "knowledgeEmpty"
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(parent.width, root.form.offline ? 460 : 340)
            visible: !root.form.loadingFiles && root.files.length === 0
            compact: true
            offline: root.form.offline
            maxContentWidth: root.form.offline ? 460 : 340
            icon: root.form.offline ? "assets/icons/modules/cloud_outline.svg" : "assets/icons/common/document_text_bold.svg"
            title: root.form.offline ? "" : qsTrId("project_settings.empty_knowledge_files")
            description: root.form.offline ? "" : qsTrId("project_settings.empty_knowledge_files_hint")
            actionHandler: root.form.offline ? root.offlineRetryAction : null
        }
    }
}

pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Dialogs
import Vesk.Ai
import Vesk.Ai.QuickPrompt
import Vesk.Core
import Vesk.UiKit

// The quick prompt's window: the AI prompt input at the bottom centre of a small always-on-top
// window, files dropped anywhere on it staged as attachments, a tap beside the input or Escape
// hiding it. The page is transparent; where no compositor draws transparent windows the
// window is cut to the prompt ("quickPromptShape") and its open menus.
Item {
    id: root

    required property QuickPromptStandalone prompt
    // The surface colour of the theme the window shows.
    readonly property color color: AppColors.surface

    objectName: "quickPromptWindow"
    focus: true
    LayoutMirroring.enabled: I18n.rightToLeft
    LayoutMirroring.childrenInherit: true
    Keys.onEscapePressed: root.prompt.escape()

    AiFileDropZone {
        anchors.fill: parent
        onFilesDropped: urls => root.prompt.dropFiles(urls)

        // A tap beside the input hides the window and keeps what was typed.
        MouseArea {
            objectName: "quickPromptOutside"
            anchors.fill: parent
            onClicked: root.prompt.tapOutside()
        }

        Column {
            id: inputColumn
            // The prompt's box is rounded by 24; the window's shape follows its pieces.
            readonly property real radius: 24
            objectName: "quickPromptShape"
            // A box 680 wide at the bottom centre: the window's own width, which the window
            // sits 24 above the work area's bottom with.
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            width: Math.min(680, parent.width)
            spacing: 8

            Rectangle {
                objectName: "quickPromptNotice"
                width: parent.width
                height: noticeText.implicitHeight + 16
                radius: 12
                visible: root.prompt.noticeKey !== ""
                // It stands over the desktop, not over a page: the tint gets a card beneath it.
                color: AppColors.card
                Rectangle {
                    anchors.fill: parent
                    radius: parent.radius
                    color: AppColors.error12
                }
                AppText {
                    id: noticeText
                    anchors.fill: parent
                    anchors.margins: 8
                    text: root.prompt.noticeKey !== "" ? qsTrId(root.prompt.noticeKey) : ""
                    color: AppColors.errorSoftContent
                    fontSize: 13
                    wrapMode: Text.WordWrap
                }
            }

            // Made anew with every show and after a submit: fresh caret, focus and height.
            Repeater {
                id: inputRepeater
                model: [root.prompt.inputKey]
                AiPromptInput {
                    required property int modelData
                    objectName: "quickPromptInput"
                    width: inputColumn.width
                    hintText: qsTrId("ai.quick_prompt_placeholder")
                    projectName: ""
                    text: root.prompt.promptText
                    models: root.prompt.models
                    selectedModel: root.prompt.selectedModel
                    projects: root.prompt.projects
                    taggedProject: root.prompt.taggedProject
                    attachments: root.prompt.attachments
                    allowProjectMentions: true
                    menusOpenUpward: true
                    noticesAboveInput: true
                    autofocus: true
                    isGenerating: false
                    escapeAction: () => root.prompt.escape()
                    onEdited: text => root.prompt.setPromptText(text)
                    onModelSelected: model => root.prompt.selectModelById(model.id)
                    onProjectTagged: project => root.prompt.tagProject(project)
                    onProjectTagCleared: root.prompt.clearTaggedProject()
                    onAttachmentAdded: attachment => root.prompt.addAttachment(attachment)
                    onAttachmentRemoved: attachment => root.prompt.removeAttachment(attachment.id)
                    onPickImages: root.prompt.pickFiles(true)
                    onPickFiles: root.prompt.pickFiles(false)
                    onSubmitted: root.prompt.submit()
                }
            }
        }
    }

    Connections {
        target: root.prompt
        function onFocusInputRequested() {
            const input = inputRepeater.itemAt(0) as AiPromptInput;
            if (input)
                input.focusField();
        }
        function onFileDialogRequested(extensions) {
            fileDialog.extensions = extensions;
            fileDialog.pick();
        }
    }

    AppFileDialog {
        id: fileDialog
        objectName: "attachmentFileDialog"
        fileMode: FileDialog.OpenFiles
        filterKey: "file_dialog.filter_images"
        onAccepted: root.prompt.answerFileDialog(selectedFiles)
        onRejected: root.prompt.answerFileDialog([])
    }
}

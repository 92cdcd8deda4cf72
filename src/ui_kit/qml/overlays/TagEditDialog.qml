pragma ComponentBehavior: Bound
import QtQuick
import Vesk.Core
import Vesk.UiKit

// The tag create/edit dialog of the tasks module: the title, the colour swatches and the
// button row. The module answers the editor's save and delete requests
// (editor.saveFinished/saveFailed, editor.deleteFinished/deleteFailed); the dialog then
// closes with the saved tag, or with null after a delete or a cancel.
AppDialog {
    id: root

    property bool editing: false
    property string tagId: ""
    property string tagTitle: ""
    property string tagColor: ""
    property bool deleteAvailable: false
    readonly property TagEditorState editor: editorState

    width: 340

    TagEditorState {
        id: editorState
        editing: root.editing
        tagId: root.tagId
        tagTitle: root.tagTitle
        tagColor: root.tagColor
        deleteAvailable: root.deleteAvailable
        onCloseRequested: result => root.finish(result)
    }

    // The openers keep one dialog and configure it again before each opening.
    onAboutToShow: editorState.start()
    onClosed: editorState.shown = false

    // A child rather than contentItem, which is deferred and would refuse the ids inside.
    Column {
        width: parent.width
        // A pop-up lives in the window's overlay, outside its opener's mirroring.
        LayoutMirroring.enabled: I18n.rightToLeft
        LayoutMirroring.childrenInherit: true
        spacing: 16

        Row {
            width: parent.width
            spacing: 10
            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: 36
                height: 36
                radius: 10
                color: AppColors.primary12
                AppIcon {
                    anchors.centerIn: parent
                    asset: "assets/icons/common/hashtag_outline.svg"
                    size: 18
                    color: AppColors.primary
                }
            }
            Column {
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 46
                spacing: 2
                AppText {
                    objectName: "tagEditTitle"
                    width: parent.width
                    text: root.editing ? qsTrId("tasks.edit_tag") : qsTrId("tasks.create_tag")
                    fontSize: 16
                    weight: 700
                }
                AppText {
                    objectName: "tagEditSubtitle"
                    width: parent.width
                    text: root.editing ? qsTrId("tasks.edit_tag_subtitle") : qsTrId("tasks.create_tag_subtitle")
                    fontSize: 12
                    color: AppColors.text60
                    wrapMode: Text.WordWrap
                }
            }
        }

        AppTextField {
            objectName: "titleField"
            width: parent.width
            size: AppTextField.Md
            label: qsTrId("tasks.tag_title")
            hint: qsTrId("tasks.tag_title_hint")
            autofocus: true
            initialValue: editorState.title
            onEdited: value => editorState.title = value
            onSubmitted: editorState.submitNewTag()
        }

        Column {
            width: parent.width
            spacing: 8
            AppText {
                width: parent.width
                text: qsTrId("tasks.tag_color")
                fontSize: 12
                weight: 600
            }
            Flow {
                width: parent.width
                spacing: 8
                Repeater {
                    model: editorState.choices
                    TagColorSwatch {
                        required property tagColorChoice modelData
                        objectName: "swatch" + modelData.position
                        choice: modelData
                        selected: editorState.selectedSwatch === modelData.position
                        chooseAction: function (position) {
                            editorState.chooseSwatch(position);
                        }
                    }
                }
            }
        }

        Item {
            width: parent.width
            height: saveButton.height

            AppButton {
                objectName: "deleteButton"
                anchors.left: parent.left
                visible: editorState.canDelete
                leading: "assets/icons/common/delete_outline.svg"
                variant: AppButtonLook.Outline
                foregroundColor: AppColors.errorSoftContent
                tooltip: qsTrId("common.delete")
                isLoading: editorState.isDeleting
                pressAction: function () {
                    editorState.confirmDeleteTag();
                }
            }
            Row {
                anchors.right: parent.right
                spacing: 8
                AppButton {
                    objectName: "cancelButton"
                    label: qsTrId("common.cancel")
                    variant: AppButtonLook.Outline
                    pressAction: function () {
                        root.finish(null);
                    }
                }
                AppButton {
                    id: saveButton
                    objectName: "saveButton"
                    label: root.editing ? qsTrId("common.save") : qsTrId("tasks.create_tag")
                    isLoading: editorState.isSaving
                    // No action, so the disabled look, while the title is blank.
                    pressAction: editorState.canSave ? function () {
                        editorState.submitNewTag();
                    } : null
                }
            }
        }
    }
}

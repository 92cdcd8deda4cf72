pragma ComponentBehavior: Bound
import QtQuick
import Vesk.Chat
import Vesk.Core
import Vesk.UiKit
import Vesk.TaskDetail
import Vesk.Tasks

// The side panel of the task detail: a header with the status box, share, edit, delete and
// close (cancel and save while editing) over the scrolling title, description, properties,
// checklist and files. The rules and working values live in the panel's state.
Rectangle {
    id: root

    required property TaskDetailSidePanelState panel
    readonly property var shown: panel.shown
    readonly property bool editMode: panel.editMode

    signal closeRequested
    signal openFilesRequested

    function priorityLabel(word) {
        switch (word) {
        case "low":
            return qsTrId("tasks.priority_low");
        case "medium":
            return qsTrId("tasks.priority_medium");
        case "high":
            return qsTrId("tasks.priority_high");
        case "urgent":
            return qsTrId("tasks.priority_urgent");
        }
        return "—";
    }
    function priorityColor(word) {
        if (word === "urgent" || word === "high")
            return AppColors.error;
        if (word === "medium")
            return AppColors.warning;
        if (word === "low")
            return AppColors.info;
        return AppColors.text8;
    }
    function priorityOptions() {
        const words = ["low", "medium", "high", "urgent"];
        const options = [];
        for (let i = 0; i < words.length; ++i)
            options.push({
                    "value": words[i],
                    "label": root.priorityLabel(words[i])
                });
        return options;
    }
    function confirmDelete() {
        AppDeleteConfirmation.show(root, {
                "dialogId": "delete-task",
                "title": qsTrId("tasks.delete_task"),
                "message": qsTrId("tasks.delete_task_confirm"),
                "confirmLabel": qsTrId("common.delete"),
                "subjectName": root.shown.title || "",
                "notifySuccess": false
            }, null, confirmed => {
                if (confirmed === true)
                    root.panel.deleteConfirmed();
            });
    }
    function chooseDay(anchor) {
        TaskDateMenus.showTaskDateMenu(anchor, root.panel.dueDate !== "" ? new Date(root.panel.dueDate + "T00:00:00") : null, day => {
                if (day !== null)
                    root.panel.setDueDay(day);
            });
    }

    objectName: "taskDetailSidePanel"
    width: 400
    radius: 24
    color: AppColors.card
    border.width: 1
    border.color: AppColors.border
    clip: true
    LayoutMirroring.enabled: I18n.rightToLeft
    LayoutMirroring.childrenInherit: true

    Connections {
        target: root.panel
        function onCloseRequested() {
            root.closeRequested();
        }
        function onTagCreated(tag) {
            if (tag !== null && tag !== undefined)
                tagPicker.picker.created(tag);
        }
    }

    Flickable {
        id: body
        anchors.fill: parent
        anchors.topMargin: 68
        contentHeight: column.implicitHeight + 24
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: column
            x: 16
            width: root.width - 32
            spacing: 16

            AppText {
                visible: root.panel.busy || root.panel.refreshing
                text: root.panel.busy ? qsTrId("loading.registering") : qsTrId("loading.refreshing")
                fontSize: 12
                color: AppColors.text60
            }

            // Title.
            AppTextField {
                objectName: "taskDetailTitleField"
                visible: root.editMode
                width: parent.width
                label: qsTrId("tasks.title")
                hint: qsTrId("tasks.task_title_hint")
                initialValue: root.panel.titleText
                onEdited: text => root.panel.setTitleText(text)
            }
            AppText {
                objectName: "taskDetailTitle"
                visible: !root.editMode
                width: parent.width
                text: root.shown.title || ""
                fontSize: 14
                weight: 700
                wrapMode: Text.Wrap
                maximumLineCount: 6
                elide: Text.ElideRight
                font.strikeout: root.shown.done === true
                color: root.shown.done === true ? AppColors.text60 : AppColors.text
            }

            // Description.
            AppTextField {
                visible: root.editMode
                width: parent.width
                label: qsTrId("tasks.detail_description_label")
                hint: qsTrId("tasks.description_hint")
                initialValue: root.panel.descriptionText
                minLines: 3
                maxLines: 4
                onEdited: text => root.panel.setDescriptionText(text)
            }
            AppText {
                visible: !root.editMode && (root.shown.description || "") !== ""
                width: parent.width
                text: root.shown.description || ""
                fontSize: 12
                wrapMode: Text.Wrap
            }

            // Properties.
            Column {
                width: parent.width
                spacing: 12

                TaskPropertyRow {
                    width: parent.width
                    icon: "assets/icons/common/check_circle_outline.svg"
                    label: qsTrId("tasks.priority")
                    AppChip {
                        visible: !root.editMode
                        label: root.priorityLabel(root.panel.priority)
                        backgroundColor: root.priorityColor(root.panel.priority)
                        foregroundColor: root.panel.priority === "none" ? AppColors.text : AppColors.onError
                    }
                    AppSelectDropdown {
                        objectName: "taskDetailPriority"
                        visible: root.editMode
                        width: 160
                        value: root.panel.priority
                        label: root.priorityLabel(root.panel.priority)
                        options: root.priorityOptions()
                        changedAction: value => root.panel.setPriority(value)
                    }
                }
                TaskPropertyRow {
                    visible: root.shown.hasCreatedAt === true
                    width: parent.width
                    icon: "assets/icons/common/calendar_outline.svg"
                    label: qsTrId("tasks.created_at")
                    AppChip {
                        label: root.shown.createdText || ""
                    }
                }
                TaskPropertyRow {
                    visible: root.editMode || root.panel.dueDate !== ""
                    width: parent.width
                    icon: "assets/icons/common/calendar_outline.svg"
                    label: qsTrId("tasks.due_date")
                    AppChip {
                        id: dueChip
                        objectName: "taskDetailDueDate"
                        label: root.panel.dueDateCaption
                        tapAction: root.editMode ? () => root.chooseDay(dueChip) : null
                        removeAction: root.editMode && root.panel.dueDate !== "" ? () => root.panel.clearDueDate() : null
                    }
                }
                TaskPropertyRow {
                    visible: root.editMode || root.panel.hasReminder
                    width: parent.width
                    icon: "assets/icons/common/ringtone_2_outline.svg"
                    label: qsTrId("tasks.reminder")
                    TaskReminderChip {
                        reminder: root.panel.hasReminder ? root.panel.reminderAt : null
                        editable: root.editMode
                        changeAction: at => {
                            if (at === null)
                                root.panel.clearReminder();
                            else
                                root.panel.pickReminder(at, at.getHours(), at.getMinutes());
                        }
                    }
                }
                TaskPropertyRow {
                    visible: root.editMode || (root.shown.assignees || []).length > 0
                    width: parent.width
                    icon: "assets/icons/common/user_circle_outline.svg"
                    label: qsTrId("tasks.assignee")
                    AppAvatarStack {
                        objectName: "taskDetailAssigneeStack"
                        visible: !root.editMode
                        people: (root.shown.assignees || []).map(person => ({
                                        "name": person.displayName,
                                        "imageUrl": person.avatar
                                    }))
                        size: 24
                        maxVisible: 3
                        overlap: 8
                        nameTooltips: true
                        overflowAction: () => root.panel.showAllAssignees()
                    }
                    Flow {
                        id: assigneeFlow
                        visible: root.editMode
                        width: parent.width
                        spacing: 6
                        Repeater {
                            model: root.panel.assignees
                            delegate: TaskAssigneeChip {
                                required property var modelData
                                person: modelData
                                removeAction: () => root.panel.removeAssignee(modelData.id)
                            }
                        }
                        AppAddPillButton {
                            objectName: "taskDetailAddAssignee"
                            label: root.panel.assignees.length === 0 ? qsTrId("tasks.add_assignee") : ""
                            tapAction: () => assigneePicker.open()
                        }
                    }
                }
                TaskPropertyRow {
                    visible: root.shown.hasProject === true
                    width: parent.width
                    icon: "assets/icons/common/folder_file_outline.svg"
                    label: qsTrId("tasks.project")
                    AppProjectChip {
                        visible: !root.editMode && root.panel.project.name !== undefined
                        name: root.panel.project.name || ""
                        iconName: root.panel.project.icon || ""
                        projectColor: root.panel.project.color || undefined
                    }
                    AppSelectDropdown {
                        visible: root.editMode
                        width: 160
                        value: root.panel.project.id || ""
                        label: root.panel.project.name || ""
                        options: root.panel.projects
                        changedAction: value => root.panel.setProject(value)
                    }
                }
                TaskPropertyRow {
                    visible: root.panel.showsListRow
                    width: parent.width
                    icon: "assets/icons/common/grid_interface_outline.svg"
                    label: qsTrId("tasks.board_list")
                    AppChip {
                        visible: !root.editMode || root.panel.lists.length === 0
                        label: root.panel.listTitle
                    }
                    AppSelectDropdown {
                        objectName: "taskDetailList"
                        visible: root.editMode && root.panel.lists.length > 0
                        width: 170
                        value: root.panel.currentList.id || ""
                        label: root.panel.listTitle
                        options: root.panel.lists
                        changedAction: value => root.panel.setColumn(value)
                    }
                }
                TaskPropertyRow {
                    visible: root.editMode || (root.shown.labels || []).length > 0
                    width: parent.width
                    icon: "assets/icons/common/hashtag_outline.svg"
                    label: qsTrId("tasks.tags")
                    Flow {
                        id: tagFlow
                        width: parent.width
                        spacing: root.editMode ? 6 : 4
                        Repeater {
                            model: root.editMode ? root.panel.tags : (root.shown.labels || [])
                            delegate: AppChip {
                                required property var modelData
                                readonly property var colors: ColorSets.labelColors(modelData.color)
                                objectName: "tagChip_" + modelData.id
                                // Isolated: a tag in the other script keeps the "#" before it
                                // and does not reorder what stands around it.
                                label: "#\u2068" + modelData.title + "\u2069"
                                foregroundColor: colors.foreground
                                backgroundColor: colors.background
                                borderColor: colors.background
                                removeAction: root.editMode ? () => root.panel.removeTag(modelData.id) : null
                            }
                        }
                        AppAddPillButton {
                            objectName: "taskDetailAddTag"
                            visible: root.editMode
                            label: root.panel.tags.length === 0 ? qsTrId("tasks.add_tag") : ""
                            tapAction: () => tagPicker.open()
                        }
                    }
                }
            }

            // Checklist.
            TaskChecklistSection {
                visible: root.editMode || root.panel.checklist.length > 0
                width: parent.width
                panel: root.panel
            }

            // Files.
            Column {
                visible: (root.shown.attachments || []).length > 0
                width: parent.width
                spacing: 8
                Item {
                    width: parent.width
                    height: 20
                    Row {
                        anchors.left: parent.left
                        spacing: 6
                        AppIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            asset: "assets/icons/common/attach_outline.svg"
                            size: 14
                            color: AppColors.text
                        }
                        AppText {
                            text: qsTrId("tasks.attachments")
                            fontSize: 12
                            weight: 600
                        }
                    }
                    AppButton {
                        objectName: "taskDetailAllFiles"
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        label: qsTrId("tasks.all_files") + (I18n.rightToLeft ? " ←" : " →")
                        variant: AppButtonLook.Ghost
                        size: AppButtonLook.Xs
                        pressAction: () => root.openFilesRequested()
                    }
                }
                Rectangle {
                    width: parent.width
                    height: tiles.height + 16
                    radius: 16
                    color: "transparent"
                    border.width: 1
                    border.color: AppColors.border
                    Flow {
                        id: tiles
                        x: 8
                        y: 8
                        width: parent.width - 16
                        spacing: 8
                        Repeater {
                            model: root.shown.attachments || []
                            delegate: ChatAttachmentTile {
                                required property var modelData
                                width: (tiles.width - 8) / 2
                                attachment: modelData
                            }
                        }
                    }
                }
            }
        }
    }

    // Header.
    Item {
        x: 12
        y: 12
        width: root.width - 24
        height: 44

        Rectangle {
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            height: 32
            width: headerCaption.width + 24
            radius: 16
            color: AppColors.text8
            Row {
                id: headerCaption
                anchors.centerIn: parent
                spacing: 6
                AppCheckbox {
                    objectName: "taskDetailStatus"
                    visible: !root.panel.editing && root.panel.canChangeStatus
                    anchors.verticalCenter: parent.verticalCenter
                    value: root.shown.done === true
                    changedAction: () => root.panel.setDone(!(root.shown.done === true))
                }
                AppText {
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTrId("tasks.task_details")
                    fontSize: 14
                    weight: 600
                    maximumLineCount: 2
                }
            }
        }
        Row {
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2
            visible: !root.panel.editing
            AppIconButton {
                objectName: "taskDetailShare"
                icon: "assets/icons/common/share_outline.svg"
                tooltip: qsTrId("common.share")
                pressAction: () => root.panel.copyLink()
            }
            AppIconButton {
                objectName: "taskDetailEdit"
                visible: root.panel.canEdit
                icon: "assets/icons/common/pencil_outline.svg"
                tooltip: qsTrId("common.edit")
                pressAction: () => root.panel.startEditing()
            }
            AppIconButton {
                objectName: "taskDetailDelete"
                visible: root.panel.canDelete
                icon: "assets/icons/common/delete_outline.svg"
                tooltip: qsTrId("common.delete")
                pressAction: () => root.confirmDelete()
            }
            AppIconButton {
                objectName: "taskDetailClose"
                size: 32
                iconSize: 14
                icon: "assets/icons/common/close_remove_outline.svg"
                tooltip: qsTrId("common.close")
                pressAction: () => root.closeRequested()
            }
        }
        Row {
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            spacing: 6
            visible: root.panel.editing
            AppButton {
                objectName: "taskDetailCancel"
                label: qsTrId("common.cancel")
                variant: AppButtonLook.Outline
                size: AppButtonLook.Xs
                pressAction: () => root.panel.cancelEditing()
            }
            AppButton {
                objectName: "taskDetailSave"
                label: qsTrId("tasks.save_changes")
                variant: AppButtonLook.Success
                size: AppButtonLook.Xs
                isLoading: root.panel.busy
                pressAction: root.panel.hasChanges ? () => root.panel.save() : null
            }
        }
    }

    TaskAssigneePicker {
        id: assigneePicker
        parent: assigneeFlow
        y: assigneeFlow.height + 6
        width: 240
        people: root.panel.people
        selectedAssignees: root.panel.assignees
        toggleAction: person => root.panel.toggleAssignee(person)
    }

    LabelPickerMenu {
        id: tagPicker
        parent: tagFlow
        y: tagFlow.height + 6
        tags: root.panel.workspaceTags
        selectedLabels: root.panel.tagIds
        toggleAction: id => root.panel.toggleTag(id)
        createAction: (title, color) => root.panel.createTag(title, color)
        editAction: tag => {
            tagEditor.editing = tag !== null;
            tagEditor.tagId = tag !== null ? tag.id : "";
            tagEditor.tagTitle = tag !== null ? tag.title : "";
            tagEditor.tagColor = tag !== null ? tag.color : "";
            tagEditor.deleteAvailable = tag !== null;
            tagEditor.open();
        }
    }

    TagEditDialog {
        id: tagEditor
        Connections {
            target: tagEditor.editor
            function onSaveRequested(title, colorHex) {
                if (tagEditor.editing)
                    root.panel.editTag(tagEditor.tagId, title, colorHex);
                else
                    root.panel.createTag(title, colorHex);
                tagEditor.close();
            }
            function onDeleteRequested(tagId) {
                root.panel.deleteTag(tagId);
                tagEditor.close();
            }
        }
    }
}

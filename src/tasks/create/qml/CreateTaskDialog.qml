pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Dialogs
import Vesk.Core
import Vesk.UiKit
import Vesk.Tasks

// The create-task dialog over its state (the form, the reminder, the staged checklist and
// files). It closes with the created task's id, or with nothing. While a create runs, or while
// the form holds any input, only its buttons close it; Cancel is refused while the create
// request runs.
AppDialog {
    id: root

    property CreateTaskDialogState dialogState: null

    readonly property var form: root.dialogState !== null ? root.dialogState.form : ({})
    readonly property bool ready: root.dialogState !== null
    // literal colour: the new-tag colour the server stores, for a chosen tag not offered.
    readonly property string unknownTagColor: "#2590B8"

    function personLabel(person) {
        return person.display_name || person.name || qsTrId("common.user");
    }
    function personById(id) {
        for (const person of (root.form.people || []))
            if (person.id === id)
                return person;
        return {
            "id": id,
            "name": id
        };
    }
    function labelById(id) {
        for (const label of (root.form.labels || []))
            if (label.id === id)
                return label;
        return {
            "id": id,
            "title": id,
            "color": root.unknownTagColor
        };
    }
    function pickerPeople() {
        return (root.form.people || []).map(person => ({
                        "id": person.id,
                        "displayName": root.personLabel(person),
                        "username": person.username || "",
                        "avatar": person.avatar_url || person.avatar || ""
                    }));
    }
    function dayCaption(iso) {
        if (iso === "")
            return qsTrId("tasks.select_date");
        const day = new Date(iso + "T00:00:00");
        const today = root.dialogState.quickDay(0);
        if (day.getTime() === today.getTime())
            return qsTrId("tasks.today");
        if (day.getTime() === root.dialogState.quickDay(1).getTime())
            return qsTrId("tasks.tomorrow");
        return CalendarDates.formatAppDate(day, I18n.language, CalendarDates.Shamsi, false, false);
    }
    function reminderCaption() {
        if (!root.dialogState.hasReminder)
            return qsTrId("tasks.select_reminder");
        const at = root.dialogState.reminderAt;
        const time = ("0" + at.getHours()).slice(-2) + ":" + ("0" + at.getMinutes()).slice(-2);
        return CalendarDates.formatAppDate(at, I18n.language, CalendarDates.Shamsi, false, false) + " · " + LocaleDigits.localDigits(time, I18n.language);
    }
    // The quick day menu: a row's day, or the date picker's.
    function chooseDay(anchor, start, chosen) {
        dayMenu.anchorItem = anchor;
        dayMenu.start = start;
        dayMenu.chosen = chosen;
        dayMenu.open();
    }
    function pickReminderTime(day) {
        const now = root.dialogState.hasReminder ? root.dialogState.reminderAt : new Date();
        AppPickers.showAppTimePicker(reminderChip, now.getHours(), now.getMinutes(), time => {
                if (time !== null && root.dialogState !== null)
                    root.dialogState.pickReminder(day, time.hour, time.minute);
            });
    }
    function priorityOptions() {
        return [{
                "value": "low",
                "label": qsTrId("tasks.priority_low")
            }, {
                "value": "medium",
                "label": qsTrId("tasks.priority_medium")
            }, {
                "value": "high",
                "label": qsTrId("tasks.priority_high")
            }, {
                "value": "urgent",
                "label": qsTrId("tasks.priority_urgent")
            }];
    }
    function create() {
        if (root.ready && root.dialogState.canCreate)
            root.dialogState.submit();
    }

    objectName: "createTaskDialog"
    padding: 0
    // Decided here, whatever the opener passes as barrierDismissible.
    closePolicy: root.ready && root.dialogState.canDismiss ? AppDialog.CloseOnEscape | AppDialog.CloseOnPressOutside : AppDialog.NoAutoClose
    background: Rectangle {
        radius: 20
        color: AppColors.card
        border.width: 1
        border.color: AppColors.text8
    }
    onClosed: {
        if (root.dialogState !== null)
            root.dialogState.dialogClosed();
    }

    Connections {
        target: root.dialogState
        function onCreated(taskId) {
            root.finish(taskId);
        }
        function onWarningRequested(text) {
            AppToasts.show(text, ColorRole.Warning);
        }
        function onLabelCreated(tag) {
            if (tag !== null && tag !== undefined)
                tagPicker.picker.created(tag);
        }
        function onTagSaved(tag, created) {
            tagEditor.editor.saveFinished(tag);
            // A tag made in the editor is chosen, once.
            if (created)
                root.dialogState.toggleLabel(tag.id);
        }
        function onTagSaveFailed() {
            tagEditor.editor.saveFailed();
        }
        function onTagDeleted(deleted) {
            if (deleted)
                tagEditor.editor.deleteFinished();
            else
                tagEditor.editor.deleteFailed();
        }
    }

    FileDialog {
        id: filePicker
        fileMode: FileDialog.OpenFiles
        onAccepted: root.dialogState.stageUrls(selectedFiles)
    }

    Flickable {
        implicitWidth: 520
        implicitHeight: Math.min(body.implicitHeight + 32, (root.parent ? root.parent.height : 800) * 0.9)
        contentHeight: body.implicitHeight + 32
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: body
            x: 16
            y: 16
            width: 520 - 32
            spacing: 12

            AppText {
                objectName: "createTaskHeader"
                text: qsTrId("tasks.create_task_title")
                fontSize: 16
                weight: 700
                color: AppColors.text
            }

            AppTextField {
                id: titleField
                objectName: "createTaskTitle"
                width: parent.width
                label: qsTrId("tasks.title")
                hint: qsTrId("tasks.task_title_hint")
                text: root.form.title || ""
                autofocus: true
                onEdited: text => root.dialogState.setTitle(text)
                onSubmitted: root.create()
            }

            AppTextField {
                objectName: "createTaskDescription"
                width: parent.width
                label: qsTrId("tasks.description")
                hint: qsTrId("tasks.description_hint")
                text: root.form.description || ""
                minLines: 3
                maxLines: 4
                onEdited: text => root.dialogState.setDescription(text)
            }

            // The property rows.
            Grid {
                width: parent.width
                columns: 2
                columnSpacing: 12
                rowSpacing: 10
                verticalItemAlignment: Grid.AlignVCenter

                AppText {
                    text: qsTrId("tasks.priority")
                    fontSize: 12
                    color: AppColors.text60
                }
                AppSelectDropdown {
                    objectName: "createTaskPriority"
                    value: root.form.priority || "medium"
                    label: selectedIndex >= 0 ? options[selectedIndex].label : ""
                    options: root.priorityOptions()
                    changedAction: value => root.dialogState.setPriority(value)
                }

                AppText {
                    text: qsTrId("tasks.due_date")
                    fontSize: 12
                    color: AppColors.text60
                }
                AppChip {
                    id: dueChip
                    objectName: "createTaskDueDate"
                    label: root.ready ? root.dayCaption(root.form.dueDate || "") : ""
                    tapAction: () => root.chooseDay(dueChip, root.form.dueDate ? new Date(root.form.dueDate + "T00:00:00") : null, day => root.dialogState.setDueDay(day))
                    removeAction: (root.form.dueDate || "") !== "" ? () => root.dialogState.clearDueDay() : null
                }

                AppText {
                    text: qsTrId("tasks.reminder")
                    fontSize: 12
                    color: AppColors.text60
                }
                AppChip {
                    id: reminderChip
                    objectName: "createTaskReminder"
                    label: root.ready ? root.reminderCaption() : ""
                    tapAction: () => root.chooseDay(reminderChip, root.dialogState.hasReminder ? root.dialogState.reminderAt : null, day => root.pickReminderTime(day))
                    removeAction: root.ready && root.dialogState.hasReminder ? () => root.dialogState.clearReminder() : null
                }

                AppText {
                    text: qsTrId("tasks.assignee")
                    fontSize: 12
                    color: AppColors.text60
                }
                Flow {
                    id: assigneeRow
                    width: 360
                    spacing: 6
                    Repeater {
                        model: root.form.assigneeIds || []
                        delegate: AppChip {
                            required property string modelData
                            label: root.personLabel(root.personById(modelData))
                            removeAction: () => root.dialogState.toggleAssignee(modelData)
                        }
                    }
                    AppAddPillButton {
                        objectName: "createTaskAddAssignee"
                        label: (root.form.assigneeIds || []).length === 0 ? qsTrId("tasks.add_assignee") : ""
                        tapAction: () => assigneePicker.open()
                    }
                }

                AppText {
                    visible: (root.form.projects || []).length > 0
                    text: qsTrId("tasks.project")
                    fontSize: 12
                    color: AppColors.text60
                }
                AppSelectDropdown {
                    objectName: "createTaskProject"
                    visible: (root.form.projects || []).length > 0
                    value: root.form.projectId || ""
                    label: selectedIndex >= 0 ? options[selectedIndex].label : (options.length > 0 ? options[0].label : "")
                    options: (root.form.projects || []).map(project => ({
                                    "value": project.id,
                                    "label": project.name
                                }))
                    changedAction: value => root.dialogState.selectProject(value)
                }

                AppText {
                    visible: (root.form.columns || []).length > 0
                    text: qsTrId("tasks.board_list")
                    fontSize: 12
                    color: AppColors.text60
                }
                AppSelectDropdown {
                    objectName: "createTaskList"
                    visible: (root.form.columns || []).length > 0
                    value: root.form.columnId || ""
                    label: selectedIndex >= 0 ? options[selectedIndex].label : (options.length > 0 ? options[0].label : "")
                    options: (root.form.columns || []).map(column => ({
                                    "value": column.id,
                                    "label": column.title
                                }))
                    changedAction: value => root.dialogState.setColumn(value)
                }

                AppText {
                    text: qsTrId("tasks.tags")
                    fontSize: 12
                    color: AppColors.text60
                }
                Flow {
                    id: tagRow
                    width: 360
                    spacing: 6
                    Repeater {
                        model: root.form.labelIds || []
                        delegate: AppChip {
                            required property string modelData
                            readonly property var tag: root.labelById(modelData)
                            label: tag.title
                            foregroundColor: tag.color
                            removeAction: () => root.dialogState.toggleLabel(modelData)
                        }
                    }
                    AppAddPillButton {
                        objectName: "createTaskAddTag"
                        label: (root.form.labelIds || []).length === 0 ? qsTrId("tasks.add_tag") : ""
                        tapAction: () => tagPicker.open()
                    }
                }
            }

            // The checklist.
            Row {
                spacing: 8
                AppText {
                    text: qsTrId("tasks.checklist")
                    fontSize: 13
                    weight: 600
                    color: AppColors.text
                }
                AppText {
                    visible: root.ready && root.dialogState.checklistItems.length > 0
                    text: root.ready ? LocaleDigits.localDigits(qsTrId("tasks.checklist_progress").replace("{}", root.dialogState.checklistDone).replace("{}", root.dialogState.checklistItems.length), I18n.language) : ""
                    fontSize: 12
                    color: AppColors.text60
                }
            }
            Repeater {
                model: root.ready ? root.dialogState.checklistItems : []
                delegate: Row {
                    id: item
                    required property var modelData
                    required property int index
                    spacing: 8
                    AppCheckbox {
                        anchors.verticalCenter: parent.verticalCenter
                        value: item.modelData.done
                        changedAction: () => root.dialogState.toggleChecklistEntry(item.index)
                    }
                    AppText {
                        anchors.verticalCenter: parent.verticalCenter
                        text: item.modelData.title
                        fontSize: 13
                        color: AppColors.text
                    }
                    AppIconButton {
                        anchors.verticalCenter: parent.verticalCenter
                        size: 24
                        pressAction: () => root.dialogState.removeChecklistEntry(item.index)
                    }
                }
            }
            Row {
                id: checklistInput
                property bool opened: false
                visible: opened
                spacing: 6
                AppTextField {
                    id: checklistField
                    objectName: "createTaskChecklistField"
                    width: 300
                    hint: qsTrId("tasks.new_checklist_hint")
                    onSubmitted: text => {
                        if (root.dialogState.addChecklistEntry(text)) {
                            checklistField.text = "";
                            checklistInput.opened = false;
                        }
                    }
                }
                AppButton {
                    label: qsTrId("common.confirm")
                    size: AppButtonLook.Xs
                    pressAction: () => checklistField.submitted(checklistField.text)
                }
                AppButton {
                    label: qsTrId("common.cancel")
                    variant: AppButtonLook.Outline
                    size: AppButtonLook.Xs
                    pressAction: () => {
                        checklistField.text = "";
                        checklistInput.opened = false;
                    }
                }
            }
            AppAddPillButton {
                objectName: "createTaskAddChecklist"
                visible: !checklistInput.opened
                label: qsTrId("tasks.add_checklist_item")
                tapAction: () => checklistInput.opened = true
            }

            // The attachments.
            Rectangle {
                id: dropZone
                objectName: "createTaskDropZone"
                width: parent.width
                height: 64
                radius: 12
                color: drop.containsDrag ? AppColors.primary12 : AppColors.surface
                border.width: 1
                border.color: AppColors.border
                Column {
                    anchors.centerIn: parent
                    AppText {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: qsTrId("tasks.attachment_drop_hint")
                        fontSize: 13
                        color: AppColors.text
                    }
                    AppText {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: qsTrId("tasks.attachment_browse_subhint")
                        fontSize: 11
                        color: AppColors.text60
                    }
                }
                DropArea {
                    id: drop
                    anchors.fill: parent
                    onDropped: event => root.dialogState.stageUrls(event.urls)
                }
                TapHandler {
                    onTapped: filePicker.open()
                }
            }
            Flow {
                width: parent.width
                spacing: 6
                Repeater {
                    model: root.ready ? root.dialogState.stagedFiles : []
                    delegate: AppChip {
                        required property var modelData
                        required property int index
                        label: modelData.name
                        removeAction: () => root.dialogState.removeStagedFile(index)
                    }
                }
            }

            // The error box and the retry.
            Rectangle {
                visible: (root.form.error || "") !== ""
                width: parent.width
                height: errorText.implicitHeight + 16
                radius: 8
                color: AppColors.error12
                AppText {
                    id: errorText
                    objectName: "createTaskError"
                    x: 10
                    y: 8
                    width: parent.width - 20
                    text: root.form.error || ""
                    fontSize: 12
                    color: AppColors.error
                    wrapMode: Text.WordWrap
                }
            }
            AppButton {
                visible: root.form.metadataFailed === true
                label: qsTrId("common.retry")
                variant: AppButtonLook.Outline
                size: AppButtonLook.Xs
                pressAction: () => root.dialogState.retry()
            }

            Row {
                spacing: 8
                AppButton {
                    objectName: "createTaskCancel"
                    label: qsTrId("common.cancel")
                    variant: AppButtonLook.Outline
                    size: AppButtonLook.Sm
                    pressAction: root.ready && root.dialogState.canCancel ? () => root.finish(null) : null
                }
                AppButton {
                    objectName: "createTaskSubmit"
                    label: qsTrId("tasks.create_task_button")
                    variant: AppButtonLook.Success
                    size: AppButtonLook.Sm
                    isLoading: root.form.isSubmitting === true
                    pressAction: root.ready && root.dialogState.canCreate ? () => root.create() : null
                }
            }
        }
    }

    TaskAssigneePicker {
        id: assigneePicker
        parent: assigneeRow
        people: root.pickerPeople()
        selectedAssignees: (root.form.assigneeIds || []).map(id => ({
                        "id": id
                    }))
        toggleAction: person => root.dialogState.toggleAssignee(person.id)
    }

    LabelPickerMenu {
        id: tagPicker
        parent: tagRow
        tags: root.form.labels || []
        selectedLabels: root.form.labelIds || []
        toggleAction: id => root.dialogState.toggleLabel(id)
        createAction: (title, color) => root.dialogState.createLabel(title, color)
        editAction: tag => {
            tagEditor.editing = tag !== null;
            tagEditor.tagId = tag !== null ? tag.id : "";
            tagEditor.tagTitle = tag !== null ? tag.title : "";
            tagEditor.tagColor = tag !== null ? tag.color : "";
            tagEditor.deleteAvailable = tag !== null;
            tagEditor.open();
        }
    }

    // The tag create/edit dialog the tag picker opens.
    TagEditDialog {
        id: tagEditor
        objectName: "createTaskTagEditor"

        Connections {
            target: tagEditor.editor
            function onSaveRequested(title, colorHex) {
                root.dialogState.saveTag(tagEditor.editing ? tagEditor.tagId : "", title, colorHex);
            }
            function onDeleteRequested(tagId) {
                root.dialogState.removeLabel(tagId);
            }
        }
    }

    // The quick day menu: today, tomorrow, the day after, or the date picker.
    AppOverlayPopup {
        id: dayMenu
        property Item anchorItem: null
        property var start: null
        property var chosen: null

        function choose(option) {
            const chosen = dayMenu.chosen;
            const start = dayMenu.start;
            const anchor = dayMenu.anchorItem;
            dayMenu.close();
            if (option < 3) {
                chosen(root.dialogState.quickDay(option));
                return;
            }
            AppPickers.showAppDatePicker(anchor, start, null, null, null, null, CalendarDates.Shamsi, day => {
                    if (day !== null && root.dialogState !== null)
                        chosen(day);
                });
        }

        parent: anchorItem
        y: anchorItem !== null ? anchorItem.height + 4 : 0
        width: 180
        padding: 6
        background: Rectangle {
            radius: 12
            color: AppColors.card
            border.width: 1
            border.color: AppColors.border
        }
        Column {
            width: parent.width
            LayoutMirroring.enabled: I18n.rightToLeft
            LayoutMirroring.childrenInherit: true
            Repeater {
                model: ["tasks.today", "tasks.tomorrow", "tasks.day_after_tomorrow", "tasks.select_date"]
                delegate: AppButton {
                    required property string modelData
                    required property int index
                    width: 168
                    label: qsTrId(modelData)
                    variant: AppButtonLook.Ghost
                    size: AppButtonLook.Xs
                    pressAction: () => dayMenu.choose(index)
                }
            }
        }
    }
}

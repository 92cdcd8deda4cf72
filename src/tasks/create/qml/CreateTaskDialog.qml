import QtQuick
import QtQuick.Dialogs
import Vesk.Core
import Vesk.UiKit
import Vesk.Tasks

// The kit's rows and dropdowns make this file's icon and value components in their own
// loaders, which Qt 6.4 refuses for bound components; so the file is unbound and its
// components reach the dialog's ids unqualified.
// qmllint disable unqualified

// The create-task dialog over its state (the form, the reminder, the staged checklist and
// files). It closes with the created task's id, or with nothing. While a create runs, or while
// the form holds any input, only its buttons close it; Cancel is refused while the create
// request runs.
AppDialog {
    id: root

    property CreateTaskDialogState dialogState: null

    readonly property var form: root.dialogState !== null ? root.dialogState.form : ({})
    readonly property bool ready: root.dialogState !== null
    // The tag picker that asked for a new tag; it hears the answer.
    property var askingTagPicker: null

    // The option a dropdown entry's mark stands in: the entry (the mark's loader's parent)
    // holds it as modelData.
    function entryOf(loader) {
        const entry = loader ? loader.parent : null;
        return entry && entry["modelData"] ? entry["modelData"] : ({});
    }
    function priorityLabel(value) {
        switch (value) {
        case "low":
            return qsTrId("tasks.priority_low");
        case "high":
            return qsTrId("tasks.priority_high");
        case "urgent":
            return qsTrId("tasks.priority_urgent");
        default:
            return qsTrId("tasks.priority_medium");
        }
    }
    function roleColor(role) {
        return role === "error" ? AppColors.error : role === "warning" ? AppColors.warning : AppColors.info;
    }
    function priorityRole(value) {
        for (const option of (root.dialogState !== null ? root.dialogState.priorityOptions : []))
            if (option.value === value)
                return option.role;
        return "warning";
    }
    function dayCaption(iso) {
        if (iso === "")
            return qsTrId("tasks.select_date");
        const day = new Date(iso + "T00:00:00");
        const offset = TaskDates.daysFromToday(day);
        if (offset === 0)
            return qsTrId("tasks.today");
        if (offset === 1)
            return qsTrId("tasks.tomorrow");
        // The day in the interface language on the Jalali calendar.
        return CalendarDates.formatAppDate(day, I18n.language !== "" ? I18n.language : "fa", CalendarDates.Shamsi, false, true);
    }
    function projectOf(id) {
        const projects = root.form.projects || [];
        for (const project of projects)
            if (project.id === id)
                return project;
        return projects.length > 0 ? projects[0] : null;
    }
    function columnOf(id) {
        const columns = root.form.columns || [];
        for (const column of columns)
            if (column.id === id)
                return column;
        return columns.length > 0 ? columns[0] : null;
    }
    function projectIcon(project) {
        return project ? AppIcons.projectIconAsset(project.icon || "", ColorSets.isDefaultColor(project.color || "")) : "";
    }
    function pickerPeople() {
        return (root.form.people || []).map(person => ({
                        "id": person.id,
                        "displayName": person.display_name || person.name || qsTrId("common.user"),
                        "username": person.username || "",
                        "avatar": person.avatar_url || person.avatar || ""
                    }));
    }
    function openTagEditor(tag) {
        tagEditor.editing = tag !== null;
        tagEditor.tagId = tag !== null ? tag.id : "";
        tagEditor.tagTitle = tag !== null ? tag.title : "";
        tagEditor.tagColor = tag !== null ? tag.color : "";
        tagEditor.deleteAvailable = tag !== null;
        tagEditor.open();
    }
    function create() {
        if (root.ready && root.dialogState.canCreate)
            root.dialogState.submit();
    }
    function pickFiles() {
        try {
            filePicker.pick();
        } catch (error) {
            AppToasts.show(qsTrId("tasks.file_pick_failed"), ColorRole.Error);
        }
    }

    objectName: "createTaskDialog"
    width: 440
    // A popup sizes itself by its content only when that is a single item; the file picker is
    // an item beside the scroller, so the scroller's height is given here.
    contentHeight: scroller.implicitHeight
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
    }

    AppFileDialog {
        id: filePicker
        objectName: "taskFileDialog"
        fileMode: FileDialog.OpenFiles
        onAccepted: root.dialogState.stageUrls(selectedFiles)
    }

    Flickable {
        id: scroller
        objectName: "createTaskScroll"
        width: parent.width
        implicitHeight: Math.min(body.implicitHeight + 32, (root.parent ? root.parent.height - 48 : 800) * 0.9)
        contentHeight: body.implicitHeight + 32
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        // A pop-up lives in the window's overlay, outside its opener's mirroring.
        LayoutMirroring.enabled: I18n.rightToLeft
        LayoutMirroring.childrenInherit: true

        Column {
            id: body
            x: 16
            y: 16
            width: scroller.width - 32
            spacing: 12

            // The header: the checklist mark, the title and a line under it.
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
                        asset: "assets/icons/modules/clipboard_check_outline.svg"
                        size: 18
                        color: AppColors.primary
                    }
                }
                Column {
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - 46
                    spacing: 2
                    AppText {
                        objectName: "createTaskHeader"
                        width: parent.width
                        text: qsTrId("tasks.create_task_title")
                        fontSize: 16
                        weight: 700
                        color: AppColors.text
                    }
                    AppText {
                        objectName: "createTaskSubtitle"
                        width: parent.width
                        text: qsTrId("tasks.create_task_subtitle")
                        fontSize: 12
                        color: AppColors.text60
                        elide: Text.ElideRight
                    }
                }
            }

            AppTextField {
                id: titleField
                objectName: "createTaskTitle"
                width: parent.width
                label: qsTrId("tasks.title")
                hint: qsTrId("tasks.task_title_hint")
                initialValue: root.form.title || ""
                autofocus: true
                onEdited: text => root.dialogState.setTitle(text)
                onSubmitted: root.create()
            }

            AppTextField {
                objectName: "createTaskDescription"
                width: parent.width
                label: qsTrId("tasks.description")
                hint: qsTrId("tasks.description_hint")
                initialValue: root.form.description || ""
                minLines: 3
                maxLines: 4
                onEdited: text => root.dialogState.setDescription(text)
            }

            // The property rows: an icon and a label in the first third, the control after.
            AppIconLabelRow {
                width: parent.width
                label: qsTrId("tasks.priority")
                icon: Component {
                    AppIcon {
                        asset: "assets/icons/common/star_5_outline.svg"
                        size: 14
                        color: AppColors.text60
                    }
                }
                value: Component {
                    Item {
                        // The control at the start of the value side.
                        implicitWidth: body.width * 2 / 3 - 8
                        implicitHeight: childrenRect.height
                        AppSelectDropdown {
                            objectName: "createTaskPriority"
                            anchors.left: parent.left
                            readonly property color shownColor: root.roleColor(root.priorityRole(value))
                            value: root.form.priority || "medium"
                            label: root.priorityLabel(value)
                            textColor: AppColors.onPrimary
                            fillColor: shownColor
                            menuMinWidth: 160
                            options: (root.dialogState !== null ? root.dialogState.priorityOptions : []).map(option => ({
                                            "value": option.value,
                                            "label": root.priorityLabel(option.value),
                                            "icon": priorityMark,
                                            "checkColor": root.roleColor(option.role),
                                            "role": option.role
                                        }))
                            changedAction: value => root.dialogState.setPriority(value)
                        }
                    }
                }
            }

            AppIconLabelRow {
                width: parent.width
                label: qsTrId("tasks.due_date")
                icon: Component {
                    AppIcon {
                        asset: "assets/icons/common/calendar_outline.svg"
                        size: 14
                        color: AppColors.text60
                    }
                }
                value: Component {
                    Item {
                        // The control at the start of the value side.
                        implicitWidth: body.width * 2 / 3 - 8
                        implicitHeight: childrenRect.height
                        AppChip {
                            id: dueChip
                            objectName: "createTaskDueDate"
                            anchors.left: parent.left
                            fixedHeight: 28
                            label: root.ready ? root.dayCaption(root.form.dueDate || "") : ""
                            leading: Component {
                                AppIcon {
                                    asset: "assets/icons/common/calendar_outline.svg"
                                    size: 12
                                    color: AppColors.text60
                                }
                            }
                            tapAction: () => TaskDateMenus.showTaskDateMenu(dueChip, root.form.dueDate ? new Date(root.form.dueDate + "T00:00:00") : null, day => {
                                        if (day !== null && root.dialogState !== null)
                                            root.dialogState.setDueDay(day);
                                    })
                            removeAction: (root.form.dueDate || "") !== "" ? () => root.dialogState.clearDueDay() : null
                        }
                    }
                }
            }

            AppIconLabelRow {
                width: parent.width
                label: qsTrId("tasks.reminder")
                icon: Component {
                    AppIcon {
                        asset: "assets/icons/common/timer_outline.svg"
                        size: 14
                        color: AppColors.text60
                    }
                }
                value: Component {
                    Item {
                        // The control at the start of the value side.
                        implicitWidth: body.width * 2 / 3 - 8
                        implicitHeight: childrenRect.height
                        TaskReminderChip {
                            objectName: "createTaskReminder"
                            anchors.left: parent.left
                            editable: true
                            reminder: root.ready && root.dialogState.hasReminder ? root.dialogState.reminderAt : null
                            changeAction: value => {
                                if (value === null)
                                    root.dialogState.clearReminder();
                                else
                                    root.dialogState.setReminderAt(value);
                            }
                        }
                    }
                }
            }

            AppIconLabelRow {
                width: parent.width
                label: qsTrId("tasks.assignee")
                icon: Component {
                    AppIcon {
                        asset: "assets/icons/common/user_outline.svg"
                        size: 14
                        color: AppColors.text60
                    }
                }
                value: Component {
                    Flow {
                        id: assigneeRow
                        objectName: "createTaskAssignees"
                        width: body.width * 2 / 3 - 8
                        spacing: 6
                        Repeater {
                            model: root.ready ? root.dialogState.assigneeChips : []
                            delegate: AppChip {
                                required property var modelData
                                objectName: "assigneeChip_" + modelData.id
                                label: modelData.label
                                leading: Component {
                                    UserAvatarView {
                                        size: 16
                                        name: modelData.label
                                        imageUrl: modelData.avatar
                                    }
                                }
                                removeAction: () => root.dialogState.toggleAssignee(modelData.id)
                            }
                        }
                        Item {
                            id: assigneeAdd
                            width: (root.form.assigneeIds || []).length === 0 ? addAssigneePill.implicitWidth : 24
                            height: 24
                            AppAddPillButton {
                                id: addAssigneePill
                                objectName: "createTaskAddAssignee"
                                visible: (root.form.assigneeIds || []).length === 0
                                label: qsTrId("tasks.add_assignee")
                                tapAction: () => assigneePicker.open()
                            }
                            AppIconButton {
                                objectName: "createTaskAddAssigneeMore"
                                visible: (root.form.assigneeIds || []).length > 0
                                size: 24
                                icon: "assets/icons/common/plus_outline.svg"
                                iconSize: 12
                                tooltip: qsTrId("tasks.add_assignee")
                                pressAction: () => assigneePicker.open()
                            }
                            TaskAssigneePicker {
                                id: assigneePicker
                                objectName: "createTaskAssigneePicker"
                                people: root.pickerPeople()
                                selectedAssignees: (root.form.assigneeIds || []).map(id => ({
                                                "id": id
                                            }))
                                toggleAction: person => root.dialogState.toggleAssignee(person.id)
                            }
                        }
                    }
                }
            }

            AppIconLabelRow {
                width: parent.width
                visible: (root.form.projects || []).length > 0
                label: qsTrId("tasks.project")
                icon: Component {
                    AppIcon {
                        asset: "assets/icons/common/folder_file_outline.svg"
                        size: 14
                        color: AppColors.text60
                    }
                }
                value: Component {
                    Item {
                        // The control at the start of the value side.
                        implicitWidth: body.width * 2 / 3 - 8
                        implicitHeight: childrenRect.height
                        AppSelectDropdown {
                            objectName: "createTaskProject"
                            anchors.left: parent.left
                            readonly property var shown: root.projectOf(root.form.projectId || "")
                            value: shown ? shown.id : ""
                            label: shown ? shown.name : ""
                            borderColor: AppColors.border
                            menuMinWidth: 160
                            leading: shown ? shownProjectIcon : null
                            options: (root.form.projects || []).map(project => ({
                                            "value": project.id,
                                            "label": project.name,
                                            "icon": projectEntryIcon,
                                            "project": project
                                        }))
                            changedAction: value => root.dialogState.selectProject(value)
                        }
                    }
                }
            }

            AppIconLabelRow {
                width: parent.width
                visible: (root.form.columns || []).length > 0
                label: qsTrId("tasks.board_list")
                icon: Component {
                    AppIcon {
                        asset: "assets/icons/common/bulleted_list_outline.svg"
                        size: 14
                        color: AppColors.text60
                    }
                }
                value: Component {
                    Item {
                        // The control at the start of the value side.
                        implicitWidth: body.width * 2 / 3 - 8
                        implicitHeight: childrenRect.height
                        AppSelectDropdown {
                            objectName: "createTaskList"
                            anchors.left: parent.left
                            readonly property var shown: root.columnOf(root.form.columnId || "")
                            readonly property color listColor: shown ? ColorSets.tagColors(shown.color || "").foreground : AppColors.text
                            value: shown ? shown.id : ""
                            label: shown ? shown.title : ""
                            textColor: listColor
                            fillColor: AppColors.withTone(listColor, 12)
                            menuMinWidth: 170
                            options: (root.form.columns || []).map(column => ({
                                            "value": column.id,
                                            "label": column.title,
                                            "icon": columnMark,
                                            "markColor": ColorSets.tagColors(column.color || "").foreground
                                        }))
                            changedAction: value => root.dialogState.setColumn(value)
                        }
                    }
                }
            }

            AppIconLabelRow {
                width: parent.width
                label: qsTrId("tasks.tags")
                icon: Component {
                    AppIcon {
                        asset: "assets/icons/common/hashtag_outline.svg"
                        size: 14
                        color: AppColors.text60
                    }
                }
                value: Component {
                    Flow {
                        objectName: "createTaskTags"
                        width: body.width * 2 / 3 - 8
                        spacing: 6
                        Repeater {
                            model: root.ready ? root.dialogState.tagChips : []
                            delegate: AppChip {
                                required property var modelData
                                readonly property var colors: ColorSets.labelColors(modelData.color)
                                objectName: "tagChip_" + modelData.id
                                label: "#" + modelData.title
                                foregroundColor: colors.foreground
                                backgroundColor: colors.background
                                borderColor: colors.background
                                removeAction: () => root.dialogState.toggleLabel(modelData.id)
                            }
                        }
                        Item {
                            width: (root.form.labelIds || []).length === 0 ? addTagPill.implicitWidth : 24
                            height: 24
                            AppAddPillButton {
                                id: addTagPill
                                objectName: "createTaskAddTag"
                                visible: (root.form.labelIds || []).length === 0
                                label: qsTrId("tasks.add_tag")
                                tapAction: () => tagPicker.open()
                            }
                            AppIconButton {
                                objectName: "createTaskAddTagMore"
                                visible: (root.form.labelIds || []).length > 0
                                size: 24
                                icon: "assets/icons/common/plus_outline.svg"
                                iconSize: 12
                                tooltip: qsTrId("tasks.add_tag")
                                pressAction: () => tagPicker.open()
                            }
                            LabelPickerMenu {
                                id: tagPicker
                                objectName: "createTaskTagPicker"
                                tags: root.form.labels || []
                                selectedLabels: root.form.labelIds || []
                                toggleAction: id => root.dialogState.toggleLabel(id)
                                createAction: (title, color) => {
                                    root.askingTagPicker = tagPicker;
                                    root.dialogState.createLabel(title, color);
                                }
                                editAction: tag => root.openTagEditor(tag)
                            }
                        }
                    }
                }
            }

            CreateTaskChecklist {
                width: parent.width
                dialogState: root.dialogState
            }

            CreateTaskAttachments {
                width: parent.width
                dialogState: root.dialogState
                browseAction: () => root.pickFiles()
            }

            // The retry, then the error box.
            AppButton {
                objectName: "createTaskRetry"
                visible: root.form.metadataFailed === true
                label: qsTrId("common.retry")
                variant: AppButtonLook.Ghost
                size: AppButtonLook.Xs
                leading: "assets/icons/common/refresh_right_outline.svg"
                pressAction: () => root.dialogState.retry()
            }
            Rectangle {
                visible: (root.form.error || "") !== ""
                width: parent.width
                height: errorText.implicitHeight + 16
                radius: 8
                color: AppColors.withTone(AppColors.error, 16)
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

            Item {
                width: parent.width
                height: footer.height + 8
                Row {
                    id: footer
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    spacing: 8
                    AppButton {
                        objectName: "createTaskCancel"
                        label: qsTrId("common.cancel")
                        variant: AppButtonLook.Outline
                        size: AppButtonLook.Sm
                        borderRadius: 999
                        pressAction: root.ready && root.dialogState.canCancel ? () => root.finish(null) : null
                    }
                    AppButton {
                        objectName: "createTaskSubmit"
                        label: qsTrId("tasks.create_task_button")
                        variant: AppButtonLook.Success
                        size: AppButtonLook.Sm
                        borderRadius: 999
                        isLoading: root.form.isSubmitting === true
                        pressAction: root.ready && root.dialogState.canCreate ? () => root.create() : null
                    }
                }
            }
        }
    }

    // The round 8 px marks of the priority and list entries, and the project entries' icons.
    Component {
        id: priorityMark
        Rectangle {
            width: 8
            height: 8
            radius: 4
            color: root.roleColor(root.entryOf(parent).role || "")
        }
    }
    Component {
        id: columnMark
        Rectangle {
            width: 8
            height: 8
            radius: 4
            color: root.entryOf(parent).markColor || AppColors.text
        }
    }
    Component {
        id: projectEntryIcon
        AppIcon {
            readonly property var project: root.entryOf(parent).project || null
            asset: root.projectIcon(project)
            size: 14
            color: project ? ColorSets.tagColors(project.color || "").foreground : AppColors.text
        }
    }
    Component {
        id: shownProjectIcon
        AppIcon {
            readonly property var project: root.projectOf(root.form.projectId || "")
            asset: root.projectIcon(project)
            size: 14
            color: project ? ColorSets.tagColors(project.color || "").foreground : AppColors.text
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
        Connections {
            target: root.dialogState
            function onLabelCreated(tag) {
                if (tag !== null && tag !== undefined && root.askingTagPicker)
                    root.askingTagPicker.picker.created(tag);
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
    }
}

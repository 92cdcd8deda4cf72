pragma ComponentBehavior: Bound
import QtQuick
import Vesk.UiKit
import Vesk.Tasks

// Creates a list on the selected board, or edits a list's name, colour and icon. Without the
// right to change lists it is read-only: every control answers with the permission notice.
// With unsaved changes or a save running it closes only through its buttons.
AppDialog {
    id: root

    property TaskBoardScreenModel screen: null
    // The edited list's JSON object; empty to create one.
    property var columnData: ({})

    readonly property bool canEdit: root.screen !== null && root.screen.canEditColumns
    readonly property color displayColor: form.isSwatchSelected(AppColors.text, true) ? AppColors.text : form.selectedColor
    // literal colour: the list colours the server stores, the same in both themes.
    readonly property var swatches: ["#B84279", "#F78154", "#2590B8", "#41A375", "#B88C49", "#B84242"]
    // The neutral swatch ("") first.
    readonly property var swatchRows: {
        const rows = [""];
        for (const swatch of root.swatches)
            rows.push(swatch);
        return rows;
    }

    function denied() {
        if (root.screen !== null)
            root.screen.ensureCanManageProjects();
    }
    function submit() {
        form.submit(root.canEdit);
    }

    objectName: "taskColumnDialog"
    padding: 0
    barrierDismissible: form.isDismissible
    background: Rectangle {
        radius: 20
        color: AppColors.card
        border.width: 1
        border.color: AppColors.text8
    }

    TaskColumnDialogState {
        id: form
        screen: root.screen
        column: root.columnData
        onToastRequested: (kind, text, isKey) => {
            const variant = kind === "success" ? ColorRole.Success : ColorRole.Error;
            if (isKey)
                AppToasts.showTranslated(text, variant);
            else
                AppToasts.show(text, variant);
        }
        onCloseRequested: root.finish(true)
        onFocusNameRequested: nameField.forceEditorFocus()
    }

    Flickable {
        implicitWidth: 420
        implicitHeight: Math.min(body.implicitHeight + 32, (root.parent ? root.parent.height : 800) * 0.9)
        contentHeight: body.implicitHeight + 32
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: body
            x: 16
            y: 16
            width: 420 - 32
            spacing: 12

            // Header: icon, title and subtitle, and the actions.
            Rectangle {
                width: parent.width
                height: 56
                radius: 14
                color: AppColors.card
                border.width: 1
                border.color: AppColors.border

                Row {
                    anchors.left: parent.left
                    anchors.leftMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 10
                    AppIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        asset: AppIcons.assetForName(form.selectedIcon)
                        size: 18
                        color: root.displayColor
                    }
                    Column {
                        anchors.verticalCenter: parent.verticalCenter
                        AppText {
                            objectName: "columnDialogTitle"
                            text: form.isEditMode ? qsTrId("tasks.edit_list_title") : qsTrId("tasks.create_list_title")
                            fontSize: 14
                            weight: 700
                            color: AppColors.text
                        }
                        AppText {
                            text: form.isEditMode ? qsTrId("tasks.edit_list_subtitle") : qsTrId("tasks.create_list_subtitle")
                            fontSize: 11
                            weight: 500
                            color: AppColors.text60
                        }
                    }
                }

                Row {
                    anchors.right: parent.right
                    anchors.rightMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 6
                    visible: root.canEdit && (!form.isEditMode || form.hasChanges)
                    AppButton {
                        objectName: "columnDialogCancel"
                        label: qsTrId("common.cancel")
                        variant: AppButtonLook.Outline
                        size: AppButtonLook.Xs
                        borderRadius: 999
                        pressAction: () => root.finish(false)
                    }
                    AppButton {
                        objectName: "columnDialogSave"
                        label: form.isEditMode ? qsTrId("tasks.save_changes") : qsTrId("tasks.create_list_button")
                        variant: AppButtonLook.Success
                        size: AppButtonLook.Xs
                        borderRadius: 999
                        isLoading: form.isSaving
                        pressAction: form.canSubmit ? () => root.submit() : null
                    }
                }
            }

            // The read-only notice.
            Rectangle {
                visible: !root.canEdit
                width: parent.width
                height: notice.implicitHeight + 16
                radius: 8
                color: AppColors.info12
                border.width: 0.8
                border.color: AppColors.infoSoft
                Row {
                    id: notice
                    x: 10
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 8
                    AppIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        asset: "assets/icons/common/info_square_outline.svg"
                        size: 14
                        color: AppColors.info
                    }
                    AppText {
                        anchors.verticalCenter: parent.verticalCenter
                        text: qsTrId("project_settings.read_only_notice")
                        fontSize: 10
                        weight: 500
                        color: AppColors.info
                    }
                }
            }

            AppTextField {
                id: nameField
                objectName: "columnNameField"
                width: parent.width
                size: AppTextField.Sm
                label: qsTrId("tasks.list_name_label")
                hint: qsTrId("tasks.list_name_hint")
                initialValue: form.name
                readOnly: !root.canEdit
                tapAction: root.canEdit ? null : () => root.denied()
                autofocus: root.canEdit
                errorText: form.errorKey !== "" ? qsTrId(form.errorKey) : ""
                onEdited: value => form.name = value
                onSubmitted: {
                    if (form.canSubmit && root.canEdit)
                        root.submit();
                }
            }

            AppText {
                text: qsTrId("tasks.list_color_label")
                fontSize: 12
                weight: 600
                color: AppColors.text
            }
            Flow {
                width: parent.width
                spacing: 8
                Repeater {
                    model: root.swatchRows
                    Item {
                        id: swatch
                        required property string modelData
                        readonly property bool neutral: swatch.modelData === ""
                        readonly property color tint: swatch.neutral ? AppColors.text : swatch.modelData
                        readonly property bool selected: form.isSwatchSelected(swatch.neutral ? AppColors.text : swatch.modelData, swatch.neutral)
                        objectName: "swatch_" + (swatch.neutral ? "default" : swatch.modelData)
                        width: 24
                        height: 24
                        Rectangle {
                            anchors.fill: parent
                            radius: 12
                            color: "transparent"
                            border.width: 1.5
                            border.color: swatch.selected ? swatch.tint : "transparent"
                            Behavior on border.color  {
                                ColorAnimation {
                                    duration: 150
                                }
                            }
                        }
                        Rectangle {
                            anchors.centerIn: parent
                            width: 24 - 2 * (1.5 + 2.5)
                            height: width
                            radius: width / 2
                            color: swatch.tint
                        }
                        AppIcon {
                            anchors.centerIn: parent
                            visible: swatch.selected
                            asset: "assets/icons/common/checkmark_outline.svg"
                            size: 10
                            color: swatch.neutral ? AppColors.background : "white"
                        }
                        MouseArea {
                            anchors.fill: parent
                            hoverEnabled: true
                            cursorShape: root.canEdit ? Qt.PointingHandCursor : Qt.ForbiddenCursor
                            onClicked: root.canEdit ? form.chooseSwatch(swatch.tint, swatch.neutral) : root.denied()
                        }
                    }
                }
            }

            AppText {
                text: qsTrId("tasks.list_icon_label")
                fontSize: 12
                weight: 600
                color: AppColors.text
            }
            Flow {
                width: parent.width
                spacing: 6
                Repeater {
                    model: form.iconOptions
                    Rectangle {
                        id: option
                        required property string modelData
                        readonly property bool selected: AppIcons.normalize(form.selectedIcon) === option.modelData
                        objectName: "icon_" + option.modelData
                        width: 32
                        height: 32
                        radius: 8
                        color: option.selected ? AppColors.withTone(root.displayColor, 12) : "transparent"
                        border.width: option.selected ? 1.2 : 0.8
                        border.color: option.selected ? AppColors.withTone(root.displayColor, 40) : AppColors.border
                        Behavior on color  {
                            ColorAnimation {
                                duration: 150
                            }
                        }
                        AppIcon {
                            anchors.centerIn: parent
                            asset: AppIcons.assetForName(option.modelData)
                            size: 16
                            color: root.displayColor
                        }
                        MouseArea {
                            id: optionMouse
                            anchors.fill: parent
                            hoverEnabled: true
                            cursorShape: root.canEdit ? Qt.PointingHandCursor : Qt.ForbiddenCursor
                            onClicked: root.canEdit ? form.selectedIcon = option.modelData : root.denied()
                        }
                        // The icon's name, as the projects' icon picker labels it.
                        AppShortcutTooltip {
                            objectName: "iconTooltip"
                            message: qsTrId("project_settings.icons." + option.modelData)
                            shown: optionMouse.containsMouse
                        }
                    }
                }
            }
        }
    }
}

import QtQuick
import Vesk.Core
import Vesk.UiKit
import Vesk.Tasks

// The kit's buttons make this file's icon components in their own loaders, which Qt 6.4
// refuses for bound components; so the file is unbound.
// qmllint disable unqualified

// The create-task dialog's checklist: a header with the progress, a bordered box with one row
// per staged item (its check box, its title, which toggles it too, and a delete mark) and the
// add row, which opens an input line focused at once.
Column {
    id: root

    property CreateTaskDialogState dialogState: null
    property bool adding: false

    readonly property var items: root.dialogState !== null ? root.dialogState.checklistItems : []

    function addLine() {
        if (root.dialogState !== null && root.dialogState.addChecklistEntry(line.text)) {
            line.text = "";
            root.adding = false;
        }
    }
    function cancelLine() {
        line.text = "";
        root.adding = false;
    }

    spacing: 8

    Item {
        width: parent.width
        height: 20
        Row {
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            spacing: 6
            AppIcon {
                anchors.verticalCenter: parent.verticalCenter
                asset: "assets/icons/modules/clipboard_check_outline.svg"
                size: 14
                color: AppColors.text60
            }
            AppText {
                anchors.verticalCenter: parent.verticalCenter
                text: qsTrId("tasks.checklist")
                fontSize: 13
                weight: 600
                color: AppColors.text
            }
        }
        AppText {
            objectName: "checklistProgress"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            visible: root.items.length > 0
            text: root.dialogState !== null ? LocaleDigits.localDigits(qsTrId("tasks.checklist_progress").replace("{}", root.dialogState.checklistDone).replace("{}", root.items.length), I18n.language) : ""
            fontSize: 12
            color: AppColors.text60
        }
    }

    Rectangle {
        width: parent.width
        height: box.implicitHeight
        radius: 12
        color: "transparent"
        border.width: 1
        border.color: AppColors.border
        clip: true

        Column {
            id: box
            width: parent.width

            Repeater {
                model: root.items
                delegate: Column {
                    id: item
                    required property var modelData
                    required property int index
                    width: box.width
                    Item {
                        width: parent.width
                        height: 40
                        AppCheckbox {
                            id: check
                            objectName: "task_creation_checklist_toggle_" + item.modelData.id
                            anchors.left: parent.left
                            anchors.leftMargin: 12
                            anchors.verticalCenter: parent.verticalCenter
                            value: item.modelData.done
                            changedAction: () => root.dialogState.togglePendingChecklistItem(item.modelData.id)
                        }
                        AppText {
                            objectName: "checklistTitle"
                            anchors.left: check.right
                            anchors.leftMargin: 10
                            anchors.right: remove.left
                            anchors.rightMargin: 8
                            anchors.verticalCenter: parent.verticalCenter
                            text: item.modelData.title
                            fontSize: 12
                            color: item.modelData.done ? AppColors.text60 : AppColors.text
                            font.strikeout: item.modelData.done
                            elide: Text.ElideRight
                            MouseArea {
                                anchors.fill: parent
                                cursorShape: Qt.PointingHandCursor
                                onClicked: root.dialogState.togglePendingChecklistItem(item.modelData.id)
                            }
                        }
                        AppIconButton {
                            id: remove
                            objectName: "checklistRemove"
                            anchors.right: parent.right
                            anchors.rightMargin: 6
                            anchors.verticalCenter: parent.verticalCenter
                            size: 28
                            icon: "assets/icons/common/delete_outline.svg"
                            tooltip: qsTrId("common.delete")
                            pressAction: () => root.dialogState.removePendingChecklistItem(item.modelData.id)
                        }
                    }
                    AppDivider {
                        width: parent.width
                        visible: item.index < root.items.length - 1 || root.adding
                    }
                }
            }

            // The input line.
            Item {
                visible: root.adding
                width: parent.width
                height: 44
                TextInput {
                    id: line
                    readonly property resolvedTextStyle textStyle: TextStyles.textStyle(12, 500, I18n.language !== "" ? I18n.language : "fa")
                    objectName: "createTaskChecklistField"
                    anchors.left: parent.left
                    anchors.leftMargin: 12
                    anchors.right: actions.left
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    font.family: line.textStyle.family
                    font.pixelSize: line.textStyle.pixelSize
                    color: AppColors.text
                    selectByMouse: true
                    clip: true
                    onAccepted: root.addLine()
                    Keys.onEscapePressed: event => {
                        root.cancelLine();
                        event.accepted = true;
                    }
                    AppText {
                        anchors.fill: parent
                        visible: line.text === ""
                        text: qsTrId("tasks.new_checklist_hint")
                        fontSize: 12
                        color: AppColors.text40
                        elide: Text.ElideRight
                    }
                }
                Row {
                    id: actions
                    anchors.right: parent.right
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 6
                    AppButton {
                        objectName: "checklistConfirm"
                        variant: AppButtonLook.Success
                        size: AppButtonLook.Xs
                        fixedWidth: 28
                        fixedHeight: 28
                        borderRadius: 6
                        leading: "assets/icons/common/checkmark_outline.svg"
                        tooltip: qsTrId("common.confirm")
                        pressAction: () => root.addLine()
                    }
                    AppButton {
                        objectName: "checklistCancel"
                        variant: AppButtonLook.Outline
                        size: AppButtonLook.Xs
                        fixedWidth: 28
                        fixedHeight: 28
                        borderRadius: 6
                        leading: "assets/icons/common/close_remove_outline.svg"
                        tooltip: qsTrId("common.cancel")
                        pressAction: () => root.cancelLine()
                    }
                }
            }

            // The add row.
            Item {
                objectName: "createTaskAddChecklist"
                visible: !root.adding
                width: parent.width
                height: 40
                Row {
                    anchors.left: parent.left
                    anchors.leftMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 8
                    AppIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        asset: "assets/icons/common/plus_outline.svg"
                        size: 14
                        color: AppColors.primary
                    }
                    AppText {
                        anchors.verticalCenter: parent.verticalCenter
                        text: qsTrId("tasks.add_checklist_item")
                        fontSize: 12
                        weight: 600
                        color: AppColors.primary
                    }
                }
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: {
                        root.adding = true;
                        line.forceActiveFocus();
                    }
                }
            }
        }
    }
}

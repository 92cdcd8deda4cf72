pragma ComponentBehavior: Bound
import QtQuick
import Vesk.Core
import Vesk.UiKit
import Vesk.TaskDetail

// The side panel's checklist: the header with its progress, the items with their boxes (a
// tick goes to the server at once outside edit mode), and in edit mode the delete marks and
// the new-item row.
Column {
    id: root

    required property TaskDetailSidePanelState panel

    spacing: 8

    Item {
        width: root.width
        height: 20
        Row {
            anchors.left: parent.left
            spacing: 6
            AppIcon {
                anchors.verticalCenter: parent.verticalCenter
                asset: "assets/icons/modules/clipboard_check_outline.svg"
                size: 14
                color: AppColors.text
            }
            AppText {
                text: qsTrId("tasks.checklist")
                fontSize: 12
                weight: 600
            }
        }
        AppText {
            objectName: "taskDetailChecklistProgress"
            anchors.right: parent.right
            visible: root.panel.checklist.length > 0
            text: LocaleDigits.localDigits(qsTrId("tasks.checklist_progress").replace("{}", root.panel.checklistDone).replace("{}", root.panel.checklist.length), I18n.language)
            fontSize: 12
            color: AppColors.text60
        }
    }

    Rectangle {
        width: root.width
        height: items.implicitHeight
        radius: 12
        color: "transparent"
        border.width: 1
        border.color: AppColors.border
        clip: true

        Column {
            id: items
            width: parent.width

            Repeater {
                model: root.panel.checklist
                delegate: Column {
                    id: entry
                    required property var modelData
                    required property int index
                    width: items.width
                    Item {
                        width: parent.width
                        height: Math.max(36, title.implicitHeight + 12)
                        AppCheckbox {
                            objectName: "task_checklist_toggle_" + entry.modelData.id
                            anchors.left: parent.left
                            anchors.leftMargin: 10
                            anchors.verticalCenter: parent.verticalCenter
                            enabled: root.panel.canEdit
                            value: entry.modelData.done
                            changedAction: () => root.panel.toggleChecklistItem(entry.modelData.id)
                        }
                        AppText {
                            id: title
                            anchors.left: parent.left
                            anchors.leftMargin: 40
                            width: parent.width - 40 - (root.panel.editMode ? 36 : 10)
                            anchors.verticalCenter: parent.verticalCenter
                            text: entry.modelData.title
                            fontSize: 12
                            maximumLineCount: 2
                            wrapMode: Text.Wrap
                            elide: Text.ElideRight
                            font.strikeout: entry.modelData.done
                            color: entry.modelData.done ? AppColors.text60 : AppColors.text
                            TapHandler {
                                enabled: root.panel.canEdit
                                onTapped: root.panel.toggleChecklistItem(entry.modelData.id)
                            }
                        }
                        AppIconButton {
                            visible: root.panel.editMode
                            anchors.right: parent.right
                            anchors.rightMargin: 6
                            anchors.verticalCenter: parent.verticalCenter
                            size: 26
                            iconSize: 13
                            icon: "assets/icons/common/delete_outline.svg"
                            pressAction: () => root.panel.removeChecklistItem(entry.modelData.id)
                        }
                    }
                    Rectangle {
                        visible: entry.index < root.panel.checklist.length - 1 || root.panel.addingChecklistItem
                        width: parent.width
                        height: 1
                        color: AppColors.border
                    }
                }
            }

            // The new item.
            Row {
                visible: root.panel.editMode && root.panel.addingChecklistItem
                anchors.left: parent.left
                anchors.leftMargin: 8
                height: 40
                spacing: 6
                TextInput {
                    id: newItem
                    objectName: "taskDetailNewChecklistItem"
                    anchors.verticalCenter: parent.verticalCenter
                    width: root.width - 100
                    font.pixelSize: 12
                    color: AppColors.text
                    clip: true
                    focus: visible
                    onVisibleChanged: if (visible)
                        forceActiveFocus()
                    onAccepted: {
                        if (root.panel.addChecklistItem(text))
                            text = "";
                    }
                    AppText {
                        visible: newItem.text === ""
                        text: qsTrId("tasks.new_checklist_hint")
                        fontSize: 12
                        color: AppColors.text40
                    }
                }
                AppIconButton {
                    anchors.verticalCenter: parent.verticalCenter
                    size: 26
                    iconSize: 13
                    icon: "assets/icons/common/check_circle_outline.svg"
                    tooltip: qsTrId("common.confirm")
                    pressAction: () => newItem.accepted()
                }
                AppIconButton {
                    anchors.verticalCenter: parent.verticalCenter
                    size: 26
                    iconSize: 13
                    tooltip: qsTrId("common.cancel")
                    pressAction: () => {
                        newItem.text = "";
                        root.panel.cancelNewChecklistItem();
                    }
                }
            }
            AppButton {
                objectName: "taskDetailAddChecklistItem"
                visible: root.panel.editMode && !root.panel.addingChecklistItem
                width: parent.width
                label: "+  " + qsTrId("tasks.add_checklist_item")
                variant: AppButtonLook.Ghost
                size: AppButtonLook.Xs
                pressAction: () => root.panel.openNewChecklistItem()
            }
        }
    }
}

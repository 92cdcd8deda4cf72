pragma ComponentBehavior: Bound
import QtQuick
import Vesk.Core
import Vesk.UiKit
import Vesk.Tasks

// The create-task dialog's files: a box that takes files dropped from the desktop and opens
// the file dialog on a click (browseAction), and under it a chip per staged file. A file still
// being copied shows a spinner in place of its clip.
Column {
    id: root

    property CreateTaskDialogState dialogState: null
    property var browseAction: null

    readonly property var files: root.dialogState !== null ? root.dialogState.stagedFiles : []
    readonly property bool dragging: drop.containsDrag

    spacing: 8

    Rectangle {
        id: dropZone
        objectName: "createTaskDropZone"
        width: parent.width
        height: 72
        radius: 12
        color: root.dragging ? AppColors.withTone(AppColors.primary, 16) : AppColors.surface40
        border.width: 1
        border.color: root.dragging ? AppColors.primary : AppColors.border
        Behavior on color  {
            ColorAnimation {
                duration: 180
            }
        }
        Behavior on border.color  {
            ColorAnimation {
                duration: 180
            }
        }

        Row {
            anchors.centerIn: parent
            spacing: 10
            AppIcon {
                anchors.verticalCenter: parent.verticalCenter
                asset: "assets/icons/common/attach_outline.svg"
                size: 18
                color: root.dragging ? AppColors.primary : AppColors.text60
            }
            Column {
                anchors.verticalCenter: parent.verticalCenter
                AppText {
                    text: qsTrId("tasks.attachment_drop_hint")
                    fontSize: 13
                    weight: 600
                    color: AppColors.text
                }
                AppText {
                    text: qsTrId("tasks.attachment_browse_subhint")
                    fontSize: 11
                    color: AppColors.text60
                }
            }
        }
        DropArea {
            id: drop
            anchors.fill: parent
            onDropped: event => {
                if (root.dialogState !== null)
                    root.dialogState.stageUrls(event.urls);
            }
        }
        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: {
                const action = root.browseAction;
                if (typeof action === "function")
                    action();
            }
        }
    }

    Flow {
        width: parent.width
        visible: root.files.length > 0
        spacing: 6
        Repeater {
            model: root.files
            delegate: Rectangle {
                id: chip
                required property var modelData
                required property int index
                objectName: "stagedFile" + index
                width: chipRow.implicitWidth + 16
                height: 28
                radius: height / 2
                color: AppColors.text8
                border.width: 1
                border.color: AppColors.border
                Row {
                    id: chipRow
                    anchors.centerIn: parent
                    spacing: 6
                    AppIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        visible: !chip.modelData.preparing
                        asset: "assets/icons/common/attach_outline.svg"
                        size: 12
                        color: AppColors.text60
                    }
                    AppSpinner {
                        anchors.verticalCenter: parent.verticalCenter
                        visible: chip.modelData.preparing
                        size: 12
                    }
                    AppText {
                        objectName: "fileName"
                        anchors.verticalCenter: parent.verticalCenter
                        width: Math.min(implicitWidth, 160)
                        text: chip.modelData.name
                        fontSize: 12
                        weight: 600
                        color: chip.modelData.preparing ? AppColors.text60 : AppColors.text
                        elide: Text.ElideRight
                    }
                    Item {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 14
                        height: 14
                        AppIcon {
                            anchors.centerIn: parent
                            asset: "assets/icons/common/close_remove_outline.svg"
                            size: 10
                            color: AppColors.text60
                        }
                        MouseArea {
                            anchors.fill: parent
                            cursorShape: Qt.PointingHandCursor
                            onClicked: root.dialogState.removeStagedFile(chip.index)
                        }
                    }
                }
            }
        }
    }
}

pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Vesk.Core
import Vesk.UiKit
import Vesk.TaskDetail

// The task detail dialog: the loading card until there is a task to show, the not-found card
// when there is none and the load failed, else the reports panel beside the side panel (side
// by side from 900 px, else under two tabs). It closes with the shown task when the side panel
// closes it, with nothing in every other way.
AppDialog {
    id: root

    property TaskDetailDialogModel model: null
    // What the openers pass; the model carries them.
    property string taskId: ""
    property var initialTask: null

    readonly property Item overlayItem: T.Overlay.overlay
    readonly property real spaceWidth: overlayItem ? overlayItem.width : 1200
    readonly property real spaceHeight: overlayItem ? overlayItem.height : 800
    readonly property real dialogHeight: Math.max(0, Math.min(spaceHeight * 0.9, 934))
    readonly property bool wide: spaceWidth >= 900
    readonly property string view: model ? model.view : "loading"

    objectName: "taskDetailDialog"
    padding: 0
    background: Item {
    }

    // The load starts after the first frame.
    Timer {
        interval: 0
        running: true
        onTriggered: {
            if (root.model !== null)
                root.model.start();
        }
    }

    Connections {
        target: root.model !== null ? root.model.leftPanel : null
        function onCloseRequested() {
            root.finish(null);
        }
    }

    Item {
        implicitWidth: root.view === "task" ? (root.wide ? content.width : 520) : (root.view === "notFound" ? 300 : (root.wide ? 880 : root.spaceWidth * 0.94))
        implicitHeight: root.view === "notFound" ? notFound.implicitHeight : root.dialogHeight

        // Loading card.
        Rectangle {
            objectName: "taskDetailLoading"
            visible: root.view === "loading"
            anchors.fill: parent
            radius: 24
            color: AppColors.card
            border.width: 1
            border.color: AppColors.border
            AppIconButton {
                anchors.top: parent.top
                anchors.right: parent.right
                anchors.margins: 12
                icon: "assets/icons/common/close_remove_outline.svg"
                iconSize: 18
                tooltip: qsTrId("common.close")
                pressAction: () => root.finish(null)
            }
            AppLoadingSkeleton {
                x: 24
                y: 56
                width: parent.width - 48
                layout: AppLoadingSkeleton.Details
                itemCount: 5
            }
        }

        // Not-found card.
        Rectangle {
            id: notFound
            objectName: "taskDetailNotFound"
            visible: root.view === "notFound"
            width: 300
            implicitHeight: notFoundColumn.implicitHeight + 40
            radius: 16
            color: AppColors.card
            border.width: 1
            border.color: AppColors.border
            Column {
                id: notFoundColumn
                x: 20
                y: 20
                width: parent.width - 40
                spacing: 14
                AppText {
                    objectName: "taskDetailError"
                    width: parent.width
                    text: root.model ? root.model.errorText : ""
                    fontSize: 13
                    wrapMode: Text.Wrap
                    maximumLineCount: 4
                    elide: Text.ElideRight
                    horizontalAlignment: Text.AlignHCenter
                }
                Row {
                    anchors.horizontalCenter: parent.horizontalCenter
                    spacing: 8
                    AppButton {
                        objectName: "taskDetailRetry"
                        label: qsTrId("common.retry")
                        size: AppButtonLook.Sm
                        pressAction: () => root.model.retry()
                    }
                    AppButton {
                        label: qsTrId("common.close")
                        variant: AppButtonLook.Outline
                        size: AppButtonLook.Sm
                        pressAction: () => root.finish(null)
                    }
                }
            }
        }

        // The task: two panels side by side, or one of them under two tabs. The panels are
        // made once and only placed, so that their pages keep their scroll positions.
        Item {
            id: content
            visible: root.view === "task"
            width: root.wide ? leftPanel.width + sidePanel.width + 12 : 520
            height: root.dialogHeight

            Rectangle {
                id: narrowCard
                visible: !root.wide
                anchors.fill: parent
                radius: 24
                color: AppColors.card
                border.width: 1
                border.color: AppColors.border
                AppSegmentedControl {
                    id: narrowTabs
                    objectName: "taskDetailNarrowTabs"
                    anchors.horizontalCenter: parent.horizontalCenter
                    y: 12
                    value: root.model ? root.model.narrowTab : 0
                    options: [
                        AppSegmentOption {
                            value: 0
                            label: qsTrId("tasks.task_details")
                        },
                        AppSegmentOption {
                            value: 1
                            label: qsTrId("tasks.chat_and_reports")
                        }
                    ]
                    changedAction: value => root.model.narrowTab = value
                }
            }

            TaskDetailLeftPanel {
                id: leftPanel
                readonly property bool shown: root.wide || (root.model !== null && root.model.narrowTab === 1)
                panel: root.model.leftPanel
                // Against the reading direction in the wide layout: on the left in a
                // right-to-left locale, on the right otherwise.
                x: root.wide ? (I18n.rightToLeft ? 0 : sidePanel.width + 12) : (content.width - width) / 2
                y: root.wide ? 0 : narrowTabs.y + narrowTabs.height + 8
                height: root.wide ? root.dialogHeight : root.dialogHeight - y - 8
                opacity: shown ? 1 : 0
                visible: opacity > 0
                onOpenProjectRequested: projectId => root.model.leftPanel.openProject(projectId)
                Behavior on opacity  {
                    enabled: !root.wide
                    NumberAnimation {
                        duration: 220
                        easing.type: Easing.OutCubic
                    }
                }
            }

            TaskDetailSidePanel {
                id: sidePanel
                readonly property bool shown: root.wide || (root.model !== null && root.model.narrowTab === 0)
                panel: root.model.sidePanel
                x: root.wide ? (I18n.rightToLeft ? leftPanel.width + 12 : 0) : (content.width - width) / 2
                y: root.wide ? 0 : narrowTabs.y + narrowTabs.height + 8
                height: root.wide ? Math.min(root.dialogHeight, 764) : root.dialogHeight - y - 8
                opacity: shown ? 1 : 0
                visible: opacity > 0
                onCloseRequested: root.finish(root.model.result())
                onOpenFilesRequested: root.model.openFiles()
                Behavior on opacity  {
                    enabled: !root.wide
                    NumberAnimation {
                        duration: 220
                        easing.type: Easing.OutCubic
                    }
                }
            }
        }
    }
}

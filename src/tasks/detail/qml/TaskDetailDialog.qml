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
    readonly property real availableWidth: overlayItem ? overlayItem.width : 1200
    readonly property real availableHeight: overlayItem ? overlayItem.height : 800
    readonly property real dialogHeight: Math.max(0, Math.min(availableHeight * 0.9, 934))
    readonly property bool wide: availableWidth >= 900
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
        target: root.model !== null ? root.model.sidePanel : null
        function onCloseRequested() {
            root.finish(root.model.result());
        }
    }
    Connections {
        target: root.model !== null ? root.model.leftPanel : null
        function onCloseRequested() {
            root.finish(null);
        }
    }

    Item {
        implicitWidth: root.view === "task" ? (root.wide ? content.width : 520) : (root.view === "notFound" ? 300 : (root.wide ? 880 : root.availableWidth * 0.94))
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

        // The task: two panels side by side, or one of them under two tabs.
        Item {
            id: content
            visible: root.view === "task"
            width: root.wide ? wideRow.width : 520
            height: root.dialogHeight

            Row {
                id: wideRow
                visible: root.wide
                spacing: 12
                // Against the reading direction: the reports panel on the end side in a
                // right-to-left layout's terms, each panel keeping the app's own direction.
                layoutDirection: I18n.rightToLeft ? Qt.LeftToRight : Qt.RightToLeft
                Loader {
                    active: root.wide && root.view === "task"
                    sourceComponent: leftComponent
                }
                Loader {
                    active: root.wide && root.view === "task"
                    sourceComponent: sideComponent
                }
            }

            Rectangle {
                visible: !root.wide
                anchors.fill: parent
                radius: 24
                color: AppColors.card
                border.width: 1
                border.color: AppColors.border
                clip: true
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
                Item {
                    x: 8
                    y: narrowTabs.y + narrowTabs.height + 8
                    width: parent.width - 16
                    height: parent.height - y - 8
                    Loader {
                        id: narrowSide
                        active: !root.wide && root.view === "task"
                        anchors.horizontalCenter: parent.horizontalCenter
                        height: parent.height
                        opacity: root.model && root.model.narrowTab === 0 ? 1 : 0
                        visible: opacity > 0
                        sourceComponent: sideComponent
                        Behavior on opacity  {
                            NumberAnimation {
                                duration: 220
                                easing.type: Easing.OutCubic
                            }
                        }
                    }
                    Loader {
                        active: !root.wide && root.view === "task"
                        anchors.horizontalCenter: parent.horizontalCenter
                        height: parent.height
                        opacity: root.model && root.model.narrowTab === 1 ? 1 : 0
                        visible: opacity > 0
                        sourceComponent: leftComponent
                        Behavior on opacity  {
                            NumberAnimation {
                                duration: 220
                                easing.type: Easing.OutCubic
                            }
                        }
                    }
                }
            }
        }
    }

    Component {
        id: leftComponent
        TaskDetailLeftPanel {
            panel: root.model.leftPanel
            height: root.wide ? root.dialogHeight : 0
            onOpenProjectRequested: projectId => root.model.leftPanel.openProject(projectId)
        }
    }
    Component {
        id: sideComponent
        TaskDetailSidePanel {
            panel: root.model.sidePanel
            height: root.wide ? Math.min(root.dialogHeight, 764) : root.dialogHeight - 60
            onCloseRequested: root.finish(root.model.result())
            onOpenFilesRequested: root.model.openFiles()
        }
    }
}

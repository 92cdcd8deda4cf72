pragma ComponentBehavior: Bound
import QtQuick
import Vesk.Chat
import Vesk.Core
import Vesk.UiKit
import Vesk.TaskDetail

// The left panel of the task detail: reports as a chat thread with the composer, the history
// as a timeline, and the files by sender and day. The three pages stay built, so each keeps
// its scroll position; only the selected one shows.
Rectangle {
    id: root

    required property TaskDetailLeftPanelState panel
    property real composerHeight: 52

    signal openProjectRequested(string projectId)

    function messageAt(x, y) {
        const view = messages.view;
        const at = view.mapFromItem(messages, x, y);
        const row = view.indexAt(at.x + view.contentX, at.y + view.contentY);
        const item = row >= 0 ? view.itemAtIndex(row) : null;
        return item ? item.objectName.substring(4) : "";
    }

    // A page's entries fade out under the tab bar (its top 64) and at its bottom 48, from the
    // card colour to nothing; the bands let touches through to the list.
    component EdgeFades: Item {
        anchors.fill: parent
        Rectangle {
            objectName: "topFade"
            width: parent.width
            height: 64
            gradient: Gradient {
                GradientStop {
                    position: 0
                    color: AppColors.card
                }
                GradientStop {
                    position: 1
                    color: AppColors.withTone(AppColors.card, 0)
                }
            }
        }
        Rectangle {
            objectName: "bottomFade"
            y: parent.height - height
            width: parent.width
            height: 48
            gradient: Gradient {
                GradientStop {
                    position: 0
                    color: AppColors.withTone(AppColors.card, 0)
                }
                GradientStop {
                    position: 1
                    color: AppColors.card
                }
            }
        }
    }

    objectName: "taskDetailLeftPanel"
    width: 480
    radius: 24
    color: AppColors.card
    border.width: 1
    border.color: AppColors.border
    clip: true
    LayoutMirroring.enabled: I18n.rightToLeft
    LayoutMirroring.childrenInherit: true

    AppPatternBackground {
        anchors.fill: parent
        radius: 20
        colorBuilder: tone => AppColors.withTone(AppColors.success, tone)
    }

    Connections {
        target: root.panel
        function onSent() {
            composer.focusField();
        }
        function onFocusRequested(groupIndex, generation) {
            // A file no group holds is not highlighted for long.
            if (groupIndex < 0)
                return;
            // The list builds the group (it may lie far below what is built), then glides from
            // where it stood to the group; the highlight's time starts when the glide ends.
            const from = files.contentY;
            files.positionViewAtIndex(groupIndex, ListView.Beginning);
            const item = files.itemAtIndex(groupIndex);
            const minimum = files.originY - files.topMargin;
            const maximum = files.originY + files.contentHeight + files.bottomMargin - files.height;
            const to = item ? root.panel.revealOffset(item.y, item.height, files.height, minimum, maximum) : files.contentY;
            files.contentY = from;
            reveal.generation = generation;
            reveal.to = to;
            reveal.restart();
        }
    }

    NumberAnimation {
        id: reveal
        property int generation: 0
        target: files
        property: "contentY"
        duration: 280
        easing.type: Easing.InOutCubic
        onFinished: root.panel.focusShown(reveal.generation)
    }

    // Gives the composer the focus a frame after a reply target was chosen.
    Timer {
        id: replyFocus
        interval: 16
        onTriggered: composer.focusField()
    }

    // Reports.
    Item {
        id: reportsPage
        anchors.fill: parent
        opacity: root.panel.selectedTab === 0 ? 1 : 0
        visible: opacity > 0
        Behavior on opacity  {
            NumberAnimation {
                duration: 220
                easing.type: Easing.OutCubic
            }
        }

        ChatMessageList {
            id: messages
            objectName: "taskReports"
            anchors.fill: parent
            anchors.topMargin: 8
            listModel: root.panel.thread
            isStandalone: true
            accentColor: AppColors.success
            emptyTitle: qsTrId("tasks.no_reports")
            emptySubtitle: qsTrId("tasks.reports_empty_subtitle")
            composerHeight: root.composerHeight + (root.panel.hasReplyTarget ? 60 : 0)
            bottomPadding: 8

            // A secondary click on a report offers reply and, where allowed, delete.
            TapHandler {
                acceptedButtons: Qt.RightButton
                onTapped: eventPoint => {
                    const id = root.messageAt(eventPoint.position.x, eventPoint.position.y);
                    if (id === "")
                        return;
                    messageMenu.messageId = id;
                    messageMenu.x = eventPoint.position.x;
                    messageMenu.y = eventPoint.position.y;
                    messageMenu.open();
                }
            }
        }

        Column {
            x: 8
            width: parent.width - 16
            y: parent.height - height - 8
            spacing: 4
            ChatReplyPreview {
                id: replyPreview
                visible: root.panel.hasReplyTarget
                width: parent.width
                message: root.panel.replyTarget
                Component.onCompleted: replyPreview.onCancel = () => root.panel.cancelReply()
            }
            ChatComposer {
                id: composer
                objectName: "taskReportComposer"
                width: parent.width
                text: root.panel.composerText
                attachments: root.panel.stagedFiles
                isSending: root.panel.busy
                clearAfterSend: false
                offline: root.panel.offline
                accentColor: AppColors.success
                onEdited: text => root.panel.setComposerText(text)
                onSendRequested: root.panel.send()
                onAttachmentAdded: attachment => root.panel.addAttachment(attachment)
                onAttachmentRemoved: attachment => root.panel.removeAttachment(attachment)
                onHeightReported: height => {
                    if (Math.abs(height - root.composerHeight) > 0.5)
                        root.composerHeight = height;
                }
            }
        }
    }

    // Activities.
    Item {
        anchors.fill: parent
        opacity: root.panel.selectedTab === 1 ? 1 : 0
        visible: opacity > 0
        Behavior on opacity  {
            NumberAnimation {
                duration: 220
                easing.type: Easing.OutCubic
            }
        }
        ListView {
            id: activities
            objectName: "taskActivities"
            anchors.fill: parent
            anchors.margins: 16
            topMargin: 48
            bottomMargin: 24
            clip: true
            model: root.panel.activities
            delegate: TaskActivityEntry {
                required property var modelData
                width: activities.width
                entry: modelData
                onFileTapped: id => root.panel.focusAttachment(id)
                onProjectTapped: id => root.openProjectRequested(id)
            }
        }
        EdgeFades {
            objectName: "activitiesFades"
            visible: activities.count > 0
        }
        AppEmptyState {
            visible: activities.count === 0
            anchors.horizontalCenter: parent.horizontalCenter
            y: 48 + (parent.height - 48 - height) / 2
            width: parent.width - 48
            maxContentWidth: 340
            compact: true
            title: qsTrId("tasks.no_activities")
            description: qsTrId("tasks.no_activities_desc")
            icon: "assets/icons/common/activity_bold.svg"
        }
    }

    // Files.
    Item {
        anchors.fill: parent
        opacity: root.panel.selectedTab === 2 ? 1 : 0
        visible: opacity > 0
        Behavior on opacity  {
            NumberAnimation {
                duration: 220
                easing.type: Easing.OutCubic
            }
        }
        ListView {
            id: files
            objectName: "taskFiles"
            anchors.fill: parent
            anchors.leftMargin: 16
            anchors.rightMargin: 16
            topMargin: 64
            bottomMargin: 24
            spacing: 12
            clip: true
            model: root.panel.fileGroups
            delegate: TaskFileGroupBubble {
                required property var modelData
                width: files.width
                group: modelData
                highlightedId: root.panel.highlightedAttachmentId
            }
        }
        EdgeFades {
            objectName: "filesFades"
            visible: files.count > 0
        }
        AppEmptyState {
            visible: files.count === 0
            anchors.centerIn: parent
            width: parent.width - 48
            maxContentWidth: 340
            title: qsTrId("tasks.no_files_uploaded")
            description: qsTrId("tasks.files_empty_subtitle")
            icon: "assets/icons/common/folder_file_bold.svg"
        }
    }

    TaskDetailTabIcons {
        id: tabIcons
    }

    AppSegmentedControl {
        id: tabs
        objectName: "taskDetailLeftTabs"
        anchors.horizontalCenter: parent.horizontalCenter
        y: 14
        value: root.panel.selectedTab
        options: [
            AppSegmentOption {
                value: 0
                label: qsTrId("tasks.reports")
                count: root.panel.reportCount > 0 ? root.panel.reportCount : undefined
                badgeVariant: ColorRole.Success
                icon: tabIcons.reports
            },
            AppSegmentOption {
                value: 1
                label: qsTrId("tasks.activities")
                icon: tabIcons.activities
            },
            AppSegmentOption {
                value: 2
                label: qsTrId("tasks.files")
                icon: tabIcons.files
            }
        ]
        changedAction: value => root.panel.selectedTab = value
    }

    // Reply, and delete where the report allows it (after a confirmation).
    AppOverlayPopup {
        id: messageMenu
        property string messageId: ""
        objectName: "taskReportMenu"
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
            AppButton {
                objectName: "taskReportReply"
                width: 168
                label: qsTrId("tasks.reply")
                variant: AppButtonLook.Ghost
                size: AppButtonLook.Xs
                pressAction: () => {
                    messageMenu.close();
                    root.panel.replyTo(messageMenu.messageId);
                    // The composer takes the focus once the reply banner is laid out.
                    if (root.panel.hasReplyTarget)
                        replyFocus.restart();
                }
            }
            AppButton {
                objectName: "taskReportDelete"
                visible: root.panel.canDelete(messageMenu.messageId)
                width: 168
                label: qsTrId("tasks.delete_comment")
                variant: AppButtonLook.Ghost
                size: AppButtonLook.Xs
                foregroundColor: AppColors.error
                pressAction: () => {
                    messageMenu.close();
                    const id = messageMenu.messageId;
                    AppDialogs.showUniqueDialog(deleteComponent, root, "delete_task_comment", true, {
                            "title": qsTrId("tasks.delete_comment"),
                            "message": qsTrId("tasks.delete_comment_confirm"),
                            "confirmLabel": qsTrId("common.delete")
                        }, confirmed => {
                            if (confirmed === true)
                                root.panel.deleteComment(id);
                        });
                }
            }
        }
    }

    Component {
        id: deleteComponent
        DeleteConfirmationDialog {
        }
    }
}

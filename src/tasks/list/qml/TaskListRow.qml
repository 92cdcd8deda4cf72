pragma ComponentBehavior: Bound
import QtQuick
import Vesk.UiKit

// One task of the list: the priority bar at its start edge, the check box, the title, the
// project, the due chip and the assignees; below, when the task has any, the comment and file
// counts, the latest activity and the first labels. A tap runs `tapAction`, a secondary tap
// `menuAction` at the pointer. `row` holds what TaskListScreenModel.rowOf gives.
Item {
    id: root

    required property var row
    property bool showProject: true
    property var tapAction: null
    // (taskId)
    property var toggleAction: null
    // (globalPoint)
    property var menuAction: null
    // (taskId)
    property var assigneesAction: null

    property bool hovered: false
    readonly property bool done: row.done === true
    readonly property color priorityColor: row.priorityRole === "error" ? AppColors.error : row.priorityRole === "warning" ? AppColors.warning : row.priorityRole === "info" ? AppColors.info : "transparent"
    readonly property real indent: priorityColor.a > 0 ? 10.5 : 0
    readonly property var people: (row.assignees || []).map(person => ({
                    "name": person.name,
                    "imageUrl": person.avatar
                }))

    objectName: "taskRow_" + row.taskId
    implicitHeight: content.implicitHeight + 20

    function run(action, value) {
        if (typeof action === "function")
            action(value);
    }

    Rectangle {
        anchors.fill: parent
        radius: 8
        color: root.hovered ? AppColors.withTone(AppColors.text, AppColors.dark ? 8 : 4) : "transparent"
        Behavior on color  {
            ColorAnimation {
                duration: 150
            }
        }
    }

    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        onEntered: root.hovered = true
        onExited: root.hovered = false
        onClicked: mouse => {
            if (mouse.button === Qt.RightButton)
                root.run(root.menuAction, mapToGlobal(mouse.x, mouse.y));
            else
                root.run(root.tapAction, root.row.taskId);
        }
    }

    Rectangle {
        objectName: "priorityBar"
        visible: root.priorityColor.a > 0
        width: 2.5
        height: parent.height
        anchors.left: parent.left
        color: root.priorityColor
    }

    Column {
        id: content
        x: 8 + root.indent
        y: 10
        width: parent.width - 16 - root.indent
        spacing: 6

        Item {
            width: parent.width
            height: Math.max(28, trailing.implicitHeight)

            AppCheckbox {
                id: check
                objectName: "rowCheck"
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                value: root.done
                changedAction: () => root.run(root.toggleAction, root.row.taskId)
            }
            AppText {
                objectName: "rowTitle"
                anchors.left: check.right
                anchors.leftMargin: 8
                anchors.right: trailing.left
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                text: root.row.title || ""
                fontSize: 13
                weight: 600
                elide: Text.ElideRight
                font.strikeout: root.done
                color: root.done ? AppColors.text60 : AppColors.text
            }
            Row {
                id: trailing
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                spacing: 4
                AppProjectChip {
                    anchors.verticalCenter: parent.verticalCenter
                    visible: root.showProject && root.row.project !== null && root.row.project !== undefined
                    name: root.row.project ? root.row.project.name : ""
                    iconName: root.row.project ? root.row.project.icon : ""
                    projectColor: root.row.project ? root.row.project.color : undefined
                }
                TaskDueChip {
                    anchors.verticalCenter: parent.verticalCenter
                    visible: root.row.hasDue === true
                    text: root.row.dueKey ? qsTrId(root.row.dueKey) : (root.row.dueText || "")
                    overdue: root.row.overdue === true
                }
                // A tap anywhere on the assignees lists them all.
                Item {
                    anchors.verticalCenter: parent.verticalCenter
                    visible: root.people.length > 0
                    width: assignees.width
                    height: assignees.height
                    AppAvatarStack {
                        id: assignees
                        people: root.people
                        size: 24
                        maxVisible: 3
                        overlap: 6
                        overflowBorderColor: AppColors.card
                    }
                    MouseArea {
                        objectName: "rowAssignees"
                        anchors.fill: parent
                        cursorShape: Qt.PointingHandCursor
                        onClicked: root.run(root.assigneesAction, root.row.taskId)
                    }
                }
            }
        }

        Item {
            objectName: "rowDetails"
            visible: root.row.showDetails === true
            width: parent.width
            height: visible ? 22 : 0

            Row {
                anchors.left: parent.left
                anchors.leftMargin: 28
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8
                TaskCountsPill {
                    anchors.verticalCenter: parent.verticalCenter
                    visible: root.row.commentCount > 0 || root.row.attachmentCount > 0
                    commentCount: root.row.commentCount || 0
                    attachmentCount: root.row.attachmentCount || 0
                }
                Row {
                    objectName: "activityLine"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: root.row.activity !== null && root.row.activity !== undefined
                    spacing: 4
                    AppAvatar {
                        anchors.verticalCenter: parent.verticalCenter
                        visible: root.row.activity && root.row.activity.name !== undefined
                        size: 20
                        source: root.row.activity && root.row.activity.avatar ? root.row.activity.avatar : ""
                        name: root.row.activity && root.row.activity.name ? root.row.activity.name : ""
                    }
                    AppText {
                        anchors.verticalCenter: parent.verticalCenter
                        width: Math.min(implicitWidth, 260)
                        text: root.row.activity ? root.row.activity.text : ""
                        fontSize: 11
                        elide: Text.ElideRight
                        color: AppColors.text60
                    }
                }
            }
            Row {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                spacing: 4
                Repeater {
                    model: root.row.labels || []
                    Rectangle {
                        id: chip
                        required property var modelData
                        readonly property var colors: ColorSets.labelColors(modelData.color)
                        height: 18
                        radius: 9
                        width: chipText.implicitWidth + 12
                        color: colors.background
                        AppText {
                            id: chipText
                            anchors.centerIn: parent
                            text: "#" + chip.modelData.title
                            fontSize: 10
                            weight: 600
                            color: chip.colors.foreground
                        }
                    }
                }
            }
        }
    }
}

pragma ComponentBehavior: Bound
import QtQuick
import Vesk.Core
import Vesk.UiKit

// The read-only list of a task's assignees (a board card's "+N" bubble, a task row's people):
// a header with the count and a close button, then one row per person in the given order,
// or "tasks.no_assignees". The openers give each person's JSON object with "picture" (the
// address to load, "" for initials) and "handle".
AppDialog {
    id: root

    property var people: []

    objectName: "taskAssigneesDialog"
    width: 420
    padding: 20
    background: Rectangle {
        radius: 20
        color: AppColors.card
        border.width: 1
        border.color: AppColors.border
    }

    Column {
        width: parent.width
        spacing: 16

        Item {
            width: parent.width
            height: Math.max(titles.implicitHeight, closeButton.height)

            Column {
                id: titles
                anchors.left: parent.left
                anchors.right: closeButton.left
                anchors.rightMargin: 8
                spacing: 2
                Row {
                    spacing: 8
                    AppText {
                        anchors.verticalCenter: parent.verticalCenter
                        text: qsTrId("tasks.assignees")
                        fontSize: 16
                        weight: 700
                    }
                    AppBadge {
                        objectName: "assigneesCount"
                        anchors.verticalCenter: parent.verticalCenter
                        visible: (root.people || []).length > 0
                        count: (root.people || []).length
                    }
                }
                AppText {
                    width: parent.width
                    text: qsTrId("tasks.assignees_subtitle")
                    fontSize: 12
                    color: AppColors.text60
                }
            }
            AppIconButton {
                id: closeButton
                objectName: "assigneesClose"
                anchors.right: parent.right
                anchors.top: parent.top
                size: 28
                pressAction: () => root.finish(null)
            }
        }

        AppText {
            objectName: "noAssignees"
            visible: (root.people || []).length === 0
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: qsTrId("tasks.no_assignees")
            fontSize: 13
            color: AppColors.text60
        }

        ListView {
            objectName: "assigneeList"
            visible: (root.people || []).length > 0
            width: parent.width
            height: Math.min(contentHeight, 480 - 110)
            clip: true
            spacing: 4
            boundsBehavior: Flickable.StopAtBounds
            model: root.people || []
            delegate: Item {
                id: person
                required property var modelData
                readonly property string label: modelData.display_name || modelData.name || qsTrId("common.user")
                width: ListView.view.width
                height: 44
                UserAvatarView {
                    id: avatar
                    anchors.left: parent.left
                    anchors.verticalCenter: parent.verticalCenter
                    size: 32
                    name: person.label
                    imageUrl: person.modelData.picture || ""
                }
                Column {
                    anchors.left: avatar.right
                    anchors.leftMargin: 10
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    AppText {
                        width: parent.width
                        text: person.label
                        fontSize: 13
                        weight: 600
                        elide: Text.ElideRight
                    }
                    AppText {
                        width: parent.width
                        visible: text !== ""
                        text: person.modelData.handle || ""
                        fontSize: 11
                        color: AppColors.text60
                        elide: Text.ElideRight
                    }
                }
            }
        }
    }
}

import QtQuick
import Vesk.UiKit

// Stands where a task's detail will open: the task's title and a line saying that the detail
// arrives in a later version, with a close button. The task openers give it the task's id and,
// when the caller has it, the task's JSON object.
AppDialog {
    id: root

    property string taskId: ""
    property var initialTask: null
    // The assignees opener gives the people instead.
    property var people: null

    objectName: "taskDetailPlaceholder"
    padding: 20
    background: Rectangle {
        radius: 20
        color: AppColors.card
        border.width: 1
        border.color: AppColors.border
    }

    Column {
        width: 360
        spacing: 16

        AppText {
            width: parent.width
            visible: text !== ""
            text: root.people ? qsTrId("tasks.assignees_title") : root.initialTask && root.initialTask.title ? root.initialTask.title : ""
            fontSize: 16
            weight: 700
        }
        Repeater {
            model: root.people || []
            AppText {
                required property var modelData
                text: modelData.display_name || modelData.name || ""
                fontSize: 13
            }
        }
        AppText {
            objectName: "placeholderNote"
            width: parent.width
            visible: !root.people
            text: qsTrId("tasks.detail_coming_later")
            fontSize: 13
            wrapMode: Text.Wrap
            maximumLineCount: 3
            color: AppColors.text60
        }
        AppButton {
            anchors.right: parent.right
            variant: AppButtonLook.Neutral
            label: qsTrId("common.close")
            pressAction: () => root.finish(null)
        }
    }
}

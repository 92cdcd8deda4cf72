import QtQuick
import Vesk.Core
import Vesk.UiKit
import Vesk.Shell

// The open project's tools: assistant, chat, tasks, board and calendar.
AppSegmentedControl {
    id: root

    required property ModuleHeaderModel header

    objectName: "projectToolsSwitch"
    height: 32
    padding: 4
    segmentHeight: 24
    segmentPadding: 8
    // Null while the page has no header yet: the switch is made before it, only hidden.
    value: header !== null ? header.currentTool : ""
    changedAction: function (tool) {
        root.header.selectTool(tool);
    }
    options: [
        AppSegmentOption {
            value: "ai"
            label: qsTrId("project_header.tools.ai")
            color: AppColors.primary
        },
        AppSegmentOption {
            value: "chat"
            label: qsTrId("project_header.tools.chat")
            color: AppColors.info
        },
        AppSegmentOption {
            value: "tasks"
            label: qsTrId("project_header.tools.tasks")
            color: AppColors.success
        },
        AppSegmentOption {
            value: "board"
            label: qsTrId("project_header.tools.board")
            color: AppColors.warning
        },
        AppSegmentOption {
            value: "calendar"
            label: qsTrId("project_header.tools.calendar")
            color: AppColors.accent
        }
    ]
}

import QtQuick
import Vesk.Core
import Vesk.UiKit
import Vesk.Shell

// The open project's tools: assistant, chat, tasks, board and calendar; in the narrow header a
// row of their own in the large size.
AppSegmentedControl {
    id: root

    required property ModuleHeaderModel header
    property bool large: false

    objectName: "projectToolsSwitch"
    height: large ? 36 : 32
    padding: 4
    segmentHeight: large ? 28 : 24
    segmentPadding: 8
    // Null while the page has no header yet: the switch is made before it, only hidden.
    value: header !== null ? header.currentTool : ""
    changedAction: function (tool) {
        root.header.selectTool(tool);
    }
    // Each tool's icon at 12, filled while selected and outlined otherwise.
    component ToolIcon: AppIcon {
        property color contentColor
        property bool selected
        property string bold
        asset: selected ? bold : bold.replace("_bold.svg", "_outline.svg")
        size: 12
        color: contentColor
    }

    // Each tool highlights in its own tone; the calendar, which is not there yet, reads fainter
    // than the other tools while it is not chosen.
    options: [
        AppSegmentOption {
            value: "ai"
            label: qsTrId("project_header.tools.ai")
            selectedColor: AppColors.text
            icon: Component {
                ToolIcon {
                    bold: "assets/icons/modules/stars_2_bold.svg"
                }
            }
        },
        AppSegmentOption {
            value: "chat"
            label: qsTrId("project_header.tools.chat")
            selectedColor: AppColors.info
            icon: Component {
                ToolIcon {
                    bold: "assets/icons/modules/circle_messages_3_bold.svg"
                }
            }
        },
        AppSegmentOption {
            value: "tasks"
            label: qsTrId("project_header.tools.tasks")
            selectedColor: AppColors.success
            icon: Component {
                ToolIcon {
                    bold: "assets/icons/modules/clipboard_check_bold.svg"
                }
            }
        },
        AppSegmentOption {
            value: "board"
            label: qsTrId("project_header.tools.board")
            selectedColor: AppColors.warning
            icon: Component {
                ToolIcon {
                    bold: "assets/icons/common/widget_4_bold.svg"
                }
            }
        },
        AppSegmentOption {
            value: "calendar"
            label: qsTrId("project_header.tools.calendar")
            selectedColor: AppColors.accent
            color: AppColors.text40
            icon: Component {
                ToolIcon {
                    objectName: "calendarToolIcon"
                    bold: "assets/icons/common/calendar_bold.svg"
                }
            }
        }
    ]
}

import QtQuick
import Vesk.UiKit

// The button that starts a new task: a pill with a plus and "tasks.create_task", or only the
// plus on a 32 by 32 square when compact (asked for, or a window narrower than 1000).
AppButton {
    id: root

    property bool compact: false
    property var createAction: null

    readonly property bool shownCompact: root.compact || (root.Window.width > 0 && root.Window.width < 1000)

    objectName: "createTaskButton"
    variant: AppButtonLook.Success
    size: AppButtonLook.Sm
    leading: "assets/icons/common/plus_outline.svg"
    label: shownCompact ? "" : qsTrId("tasks.create_task")
    tooltip: qsTrId("tasks.create_task_title")
    fixedWidth: shownCompact ? 32 : undefined
    fixedHeight: shownCompact ? 32 : undefined
    pressAction: typeof createAction === "function" ? createAction : null
}

import QtQuick
import Vesk.UiKit

// The filter bar's create button: a plus and "tasks.create_task", only the plus when compact.
AppButton {
    id: root

    property bool compact: false
    property var createAction: null

    objectName: "createTaskButton"
    variant: AppButtonLook.Success
    size: AppButtonLook.Sm
    leading: "assets/icons/common/plus_outline.svg"
    label: compact ? "" : qsTrId("tasks.create_task")
    tooltip: compact ? qsTrId("tasks.create_task") : ""
    pressAction: typeof createAction === "function" ? createAction : null
}

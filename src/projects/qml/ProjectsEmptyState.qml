import QtQuick
import Vesk.UiKit

// What the page shows when the filter leaves no project: the offline state with its retry,
// or the empty state of the filter with the button that creates the first project.
AppEmptyState {
    id: root

    // 0 all, 1 pinned, 2 archived.
    property int filter: 0
    property var createAction: null
    property var retryAction: null

    objectName: offline ? "projectsOfflineState" : "projectsEmptyState"
    maxContentWidth: 460
    title: offline ? "" : qsTrId("projects.empty_title")
    description: offline ? "" : filter === 2 ? qsTrId("projects.empty_archived_desc") : filter === 1 ? qsTrId("projects.empty_pinned_desc") : qsTrId("projects.empty_workspace_desc")
    icon: offline ? "assets/icons/modules/cloud_outline.svg" : "assets/icons/common/folder_file_outline.svg"
    actionLabel: offline ? "" : qsTrId("projects.create_first_project")
    actionIcon: offline ? "" : "assets/icons/common/plus_4_outline.svg"
    actionVariant: offline ? AppButtonLook.Outline : AppButtonLook.Primary
    actionHandler: offline ? root.retryAction : root.createAction
}

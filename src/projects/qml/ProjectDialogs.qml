import QtQuick
import Vesk.UiKit
import Vesk.Projects

// How a window opens the project dialogs from the projects page: by the action the page asks
// for ("create", "share", "edit", "delete") and the project's id, each once at a time.
QtObject {
    id: root

    property ProjectScreens screens: null
    // Where the dialogs open: an item of the window.
    property Item context: null

    // The dialogs' files are compiled when each first opens: the window makes this at start,
    // and most of its dialogs never open.
    readonly property AppDeferredComponents files: AppDeferredComponents {
    }

    function open(action, projectId) {
        if (root.screens === null || root.context === null)
            return null;
        if (action === "create")
            return AppDialogs.showUniqueDialog(root.files.component("ProjectCreateDialog.qml"), root.context, "create_project", true, {
                    "screens": root.screens
                });
        if (action !== "create" && !root.screens.hasProject(projectId))
            return null;
        if (action === "delete")
            return AppDialogs.showUniqueDialog(root.files.component("ProjectDeleteDialog.qml"), root.context, "delete_project_" + projectId, true, {
                    "screens": root.screens,
                    "projectId": projectId
                });
        if (action === "share")
            return AppDialogs.showUniqueDialog(root.files.component("ProjectShareDialog.qml"), root.context, "share_project_" + projectId, true, {
                    "screens": root.screens,
                    "projectId": projectId
                });
        if (action === "edit")
            return AppDialogs.showUniqueDialog(root.files.component("ProjectSettingsDialog.qml"), root.context, "project_settings_" + projectId, true, {
                    "screens": root.screens,
                    "projectId": projectId
                });
        return null;
    }
}

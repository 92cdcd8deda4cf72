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

    readonly property Component create: Component {
        ProjectCreateDialog {
        }
    }
    readonly property Component remove: Component {
        ProjectDeleteDialog {
        }
    }
    readonly property Component share: Component {
        ProjectShareDialog {
        }
    }
    readonly property Component settings: Component {
        ProjectSettingsDialog {
        }
    }

    function open(action, projectId) {
        if (root.screens === null || root.context === null)
            return null;
        if (action === "create")
            return AppDialogs.showUniqueDialog(root.create, root.context, "create_project", true, {
                    "screens": root.screens
                });
        if (action !== "create" && !root.screens.hasProject(projectId))
            return null;
        if (action === "delete")
            return AppDialogs.showUniqueDialog(root.remove, root.context, "delete_project_" + projectId, true, {
                    "screens": root.screens,
                    "projectId": projectId
                });
        if (action === "share")
            return AppDialogs.showUniqueDialog(root.share, root.context, "share_project_" + projectId, true, {
                    "screens": root.screens,
                    "projectId": projectId
                });
        if (action === "edit")
            return AppDialogs.showUniqueDialog(root.settings, root.context, "project_settings_" + projectId, true, {
                    "screens": root.screens,
                    "projectId": projectId
                });
        return null;
    }
}

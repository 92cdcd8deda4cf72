import QtQuick
import Vesk.Core
import Vesk.UiKit
import Vesk.Workspaces

// How a window opens the workspace dialogs: the management dialog on a tab (once at a time;
// the tabs still to come answer with their notice instead), on its members tab, or after the
// settings check; and the create dialog, whose result is the new workspace's id.
QtObject {
    id: root

    required property WorkspaceScreens screens
    // Where the dialogs open: an item of the window.
    required property Item context
    property var pickLogoAction: null

    // The dialogs' files are compiled when each first opens: the window makes this at start,
    // and most of its dialogs never open.
    readonly property AppDeferredComponents files: AppDeferredComponents {
    }

    function openManagement(tab) {
        if (!root.screens.mayOpenManagement(tab))
            return null;
        return AppDialogs.showUniqueDialog(root.files.component("WorkspaceManagementDialog.qml"), root.context, "workspace_management", true, {
                "screens": root.screens,
                "initialTab": tab,
                "pickLogoAction": root.pickLogoAction
            });
    }
    function openMembers() {
        return root.openManagement(WorkspaceManagementController.Members);
    }
    function openSettings() {
        if (!root.screens.ensureCanManageWorkspaceSettings())
            return null;
        return root.openManagement(WorkspaceManagementController.Settings);
    }
    function openCreate(onResult) {
        return AppDialogs.showUniqueDialog(root.files.component("CreateWorkspaceDialog.qml"), root.context, "create_workspace", true, {
                "screens": root.screens
            }, result => {
                if (typeof onResult === "function")
                    onResult(result);
            });
    }
}

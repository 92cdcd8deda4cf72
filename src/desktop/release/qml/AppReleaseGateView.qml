import QtQuick
import Vesk.Core
import Vesk.UiKit
import Vesk.Desktop

// Stands between the root view and the whole application: it starts the start-up release
// check, shows the maintenance screen or the forced-update page instead of every route while
// the release state says so, opens the update dialog by itself once when the answer asks for
// it, and shows the release check's toasts.
Item {
    id: root

    property AppReleaseViewModel viewModel: null
    property AppAutoUpdateService updates: null
    default property alias content: holder.data

    readonly property string screen: root.viewModel ? root.viewModel.screen : "content"

    objectName: "appStartupGate"

    function openUpdateDialog() {
        AppDialogs.showUniqueDialog(updateDialog, root, "app_update", true, {
            "viewModel": root.viewModel,
            "updates": root.updates
        });
    }

    function considerPopup() {
        if (root.viewModel && root.viewModel.takeAutomaticPopup())
            Qt.callLater(root.openUpdateDialog);
    }

    Component.onCompleted: {
        if (root.viewModel)
            Qt.callLater(root.viewModel.startStartupCheck);
    }

    Connections {
        target: root.viewModel
        function onStateChanged() {
            root.considerPopup();
        }
        function onToastRequested(text, role) {
            AppToasts.show(text, role);
        }
        function onUpdateDialogRequested() {
            root.openUpdateDialog();
        }
    }

    Item {
        id: holder
        anchors.fill: parent
        visible: root.screen === "content"
    }

    Loader {
        anchors.fill: parent
        active: root.screen === "maintenance"
        sourceComponent: AppMaintenanceView {
            viewModel: root.viewModel
        }
    }

    Loader {
        anchors.fill: parent
        active: root.screen === "forceUpdate"
        sourceComponent: ForcedUpdatePage {
            viewModel: root.viewModel
            updates: root.updates
        }
    }

    Component {
        id: updateDialog
        AppReleaseDialog {}
    }
}

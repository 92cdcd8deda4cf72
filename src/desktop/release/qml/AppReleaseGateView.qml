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
            popupLater.start();
    }

    Component.onCompleted: startLater.start()

    // The check starts right after the view is made; the dialog opens after the current frame.
    Timer {
        id: startLater
        interval: 0
        onTriggered: {
            if (root.viewModel)
                root.viewModel.startStartupCheck();
        }
    }

    Timer {
        id: popupLater
        interval: 0
        onTriggered: root.openUpdateDialog()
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

    // The pages reach the view's properties by id: Qt 6.4's Loader refuses components bound
    // to their file, the form that would let qmllint see them.
    // qmllint disable unqualified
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
        AppReleaseDialog {
        }
    }
    // qmllint enable unqualified
}

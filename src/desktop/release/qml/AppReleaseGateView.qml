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
        AppDialogs.showUniqueDialog(files.component("AppReleaseDialog.qml"), root, "app_update", true, {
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

    // The pages and the dialog are compiled from their files when they first show: most
    // starts show neither.
    Loader {
        id: maintenance
        anchors.fill: parent
        active: root.screen === "maintenance"
        Component.onCompleted: setSource("AppMaintenanceView.qml", {
                "viewModel": root.viewModel
            })
    }
    Binding {
        target: maintenance.item
        property: "viewModel"
        value: root.viewModel
    }

    Loader {
        id: forcedUpdate
        anchors.fill: parent
        active: root.screen === "forceUpdate"
        Component.onCompleted: setSource("ForcedUpdatePage.qml", {
                "viewModel": root.viewModel,
                "updates": root.updates
            })
    }
    Binding {
        target: forcedUpdate.item
        property: "viewModel"
        value: root.viewModel
    }
    Binding {
        target: forcedUpdate.item
        property: "updates"
        value: root.updates
    }

    AppDeferredComponents {
        id: files
    }
}

import QtQuick
import Vesk.Core
import Vesk.UiKit
import Vesk.Desktop

// The update dialog of an optional update. It closes by its barrier or Escape only while no
// download runs.
AppDialog {
    id: root

    property AppReleaseViewModel viewModel: null
    property AppAutoUpdateService updates: null

    objectName: "appUpdateDialog"
    width: 440
    barrierDismissible: releasePanel.closable

    AppReleasePanel {
        id: releasePanel
        viewModel: root.viewModel
        updates: root.updates
        forced: false
        language: I18n.language
    }

    contentItem: AppReleasePanelView {
        panel: releasePanel
        closeAction: function () {
            root.finish(null);
        }
    }
}

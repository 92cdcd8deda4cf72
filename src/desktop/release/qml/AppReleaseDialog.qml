import QtQuick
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
    barrierDismissible: content.panel.closable

    contentItem: Flickable {
        implicitHeight: Math.min(content.implicitHeight, (root.parent ? root.parent.height : 800) * 0.9 - 48)
        contentWidth: width
        contentHeight: content.implicitHeight
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        AppReleasePanelView {
            id: content
            width: parent.width
            viewModel: root.viewModel
            updates: root.updates
            forced: false
            closeAction: function () {
                root.finish(null);
            }
        }
    }
}

import QtQuick
import QtQuick.Templates as T
import Vesk.Core
import Vesk.UiKit

// Laid over the title bar while dialogs are open. A dialog's barrier dims the whole window, the
// bar included, and takes every press outside the dialog; this layer is a pop-up of its own
// stacked above the dialogs (below the toasts), so that over the dimmed bar the window can still
// be dragged, maximised by a double click, minimised and closed. The bar's own controls stay out
// of reach: the layer takes every press over the bar. Only a bar above a page has one (a bar
// that floats over a full-window page has nothing to cover).
T.Popup {
    id: root

    property RouteTrackingObserver tracking: null
    property WindowControls windowControls: null

    readonly property bool covering: tracking !== null && tracking.hasTrackedRoutes

    x: 0
    y: 0
    width: parent ? parent.width : 0
    height: parent ? parent.height : 0
    z: 9000
    padding: 0
    modal: false
    dim: false
    focus: false
    closePolicy: T.Popup.NoAutoClose
    background: null
    visible: covering

    contentItem: Item {
        objectName: "titleBarBarrier"
        // The layer stands in the window's overlay, outside the root's mirroring: it follows the bar's.
        LayoutMirroring.enabled: root.parent ? root.parent.LayoutMirroring.enabled : false
        LayoutMirroring.childrenInherit: true

        MouseArea {
            anchors.fill: parent
            hoverEnabled: true
            acceptedButtons: Qt.AllButtons
            onPressed: mouse => {
                if (mouse.button === Qt.LeftButton && root.parent && root.parent.Window.window)
                    root.parent.Window.window.startSystemMove();
            }
            onDoubleClicked: {
                const window = root.parent ? root.parent.Window.window : null;
                if (!window)
                    return;
                if (window.visibility === Window.Maximized)
                    window.showNormal();
                else
                    window.showMaximized();
            }
        }

        WindowCaptionButtons {
            objectName: "scrimCaptionButtons"
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            controls: root.windowControls
        }
    }
}

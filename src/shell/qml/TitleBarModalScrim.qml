import QtQuick
import Vesk.Core
import Vesk.UiKit

// Laid over the title bar while dialogs are open: tinted like their barriers (fading with
// them), it takes every pointer event so that the bar's own controls cannot be reached, but
// the window can still be dragged, maximised by a double click, minimised and closed.
Rectangle {
    id: root

    property RouteTrackingObserver tracking: null
    property WindowControls windowControls: null

    visible: tracking !== null && tracking.hasTrackedRoutes && color.a > 0
    color: tracking ? tracking.barrierColor : "transparent"

    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.AllButtons
        onPressed: mouse => {
            if (mouse.button === Qt.LeftButton && root.Window.window)
                root.Window.window.startSystemMove();
        }
        onDoubleClicked: {
            const window = root.Window.window;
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

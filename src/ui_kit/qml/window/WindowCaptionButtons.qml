import QtQuick
import Vesk.UiKit

// The three round window buttons of the app's own title bar, in reading order: maximise or
// restore, minimise, close. Their symbols show while the pointer is over the row. Maximise,
// restore and close go through the window's service, which also says whether the window is
// maximised; minimise goes to the window directly. Without `controls` only minimise acts.
Item {
    id: root

    property WindowControls controls: null

    readonly property bool isMaximized: captionState.maximized

    implicitWidth: row.implicitWidth + 8
    implicitHeight: row.implicitHeight + 12

    WindowCaptionState {
        id: captionState
        controls: root.controls
    }

    // A window maximised or restored by other means (a double click on the title bar, the
    // system) is asked about again.
    Connections {
        target: root.Window.window
        function onVisibilityChanged() {
            captionState.refresh();
        }
    }

    HoverHandler {
        id: hover
        cursorShape: Qt.PointingHandCursor
    }

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 6

        WindowCaptionDot {
            objectName: "maximize"
            fillColor: AppColors.captionMaximize
            activeColor: AppColors.captionMaximizeActive
            icon: root.isMaximized ? "assets/icons/common/shrink_outline.svg" : "assets/icons/common/plus_outline.svg"
            hovered: hover.hovered
            onClicked: captionState.toggleMaximized()
        }
        WindowCaptionDot {
            objectName: "minimize"
            fillColor: AppColors.captionMinimize
            activeColor: AppColors.captionMinimizeActive
            icon: "assets/icons/common/minus_outline.svg"
            hovered: hover.hovered
            onClicked: {
                if (root.Window.window)
                    root.Window.window.showMinimized();
            }
        }
        WindowCaptionDot {
            objectName: "close"
            fillColor: AppColors.captionClose
            activeColor: AppColors.captionCloseActive
            icon: "assets/icons/common/close_remove_outline.svg"
            hovered: hover.hovered
            onClicked: captionState.close()
        }
    }
}

import QtQuick
import Vesk.UiKit

// The three round window buttons of the app's own title bar, in reading order: maximise or
// restore, minimise, close. Their symbols show while the pointer is over the row. The owner
// connects the three requests to the window.
Item {
    id: root

    property bool isMaximized: false

    signal maximizeToggleRequested
    signal minimizeRequested
    signal closeRequested

    implicitWidth: row.implicitWidth + 8
    implicitHeight: row.implicitHeight + 12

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
            borderColor: AppColors.captionMaximizeBorder
            icon: root.isMaximized ? "assets/icons/common/shrink_outline.svg" : "assets/icons/common/plus_outline.svg"
            hovered: hover.hovered
            onClicked: root.maximizeToggleRequested()
        }
        WindowCaptionDot {
            objectName: "minimize"
            fillColor: AppColors.captionMinimize
            borderColor: AppColors.captionMinimizeBorder
            icon: "assets/icons/common/minus_outline.svg"
            hovered: hover.hovered
            onClicked: root.minimizeRequested()
        }
        WindowCaptionDot {
            objectName: "close"
            fillColor: AppColors.captionClose
            borderColor: AppColors.captionCloseBorder
            icon: "assets/icons/common/close_remove_outline.svg"
            hovered: hover.hovered
            onClicked: root.closeRequested()
        }
    }
}

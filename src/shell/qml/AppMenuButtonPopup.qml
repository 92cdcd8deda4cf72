import QtQuick
import Vesk.UiKit

// The app menu's pop-up under its logo button. The panel is made inside it each time it opens
// (from its file, compiled when the menu first opens) and closes it with the button's close().
AppAnchoredMenu {
    id: popup

    required property AppMenuButton button

    objectName: "appMenuPopup"
    rightToLeft: button.LayoutMirroring.enabled
    offset: Qt.point(0, 4)
    startScale: 0.96
    duration: 100

    // Made when the menu opens and dropped once its exit has run.
    contentItem: Loader {
        active: popup.visible
        Component.onCompleted: setSource("AppMenuButtonPanel.qml", {
                "button": popup.button
            })
    }
}

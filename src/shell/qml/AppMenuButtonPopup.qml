import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Vesk.UiKit
import Vesk.Shell

// The app menu's pop-up under its logo button. The panel is made inside it each time it opens
// (from its file, compiled when the menu first opens) and closes it with the button's close().
AppAnchoredMenu {
    id: popup

    required property AppMenuButton button
    readonly property Item overlayItem: T.Overlay.overlay

    objectName: "appMenuPopup"
    rightToLeft: button.LayoutMirroring.enabled
    offset: Qt.point(0, 4)
    startScale: 0.96
    duration: 100
    // A press outside every pop-up closes the menu (below), but a press on the calendar's side
    // panel, a pop-up of its own beside the menu and stacked under it, must not: the pop-up's
    // own press-outside rule counted it as outside and closed the menu, with the side panel,
    // before the choice was made.
    closePolicy: Popup.CloseOnEscape

    // Made when the menu opens and dropped once its exit has run.
    contentItem: Loader {
        active: popup.visible
        Component.onCompleted: setSource("AppMenuButtonPanel.qml", {
                "button": popup.button
            })
    }

    Connections {
        target: popup.overlayItem as T.Overlay
        enabled: popup.visible
        function onPressed() {
            // A press on the logo button itself toggles the menu through its click.
            if (popup.button.shownHover)
                return;
            const panel = (popup.contentItem as Loader).item as ApplicationMenuPanel;
            if (panel === null || !panel.holdsPointer())
                popup.close();
        }
    }
}

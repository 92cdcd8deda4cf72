import QtQuick
import Vesk.Core
import Vesk.UiKit

// The logo button at the start of the title bar, the app menu's anchor. A click opens the
// menu's panel 4 px below it, its start edge on the button's start edge, and a second click
// (or a press anywhere else) closes it. The button keeps its "open" look while the panel shows.
// The panel is made inside the popup each time it opens (from its file, compiled when the menu
// first opens) and closes it with the button's close().
AppHoverIconButton {
    id: root

    property color logoColor: "transparent"
    // The full title bar's menu also lists "new window", the calendar and the shortcuts.
    property bool fullMenu: true

    readonly property bool open: popup.visible

    function close() {
        popup.close();
    }

    function toggle() {
        if (popup.visible)
            popup.close();
        else
            popup.open();
    }

    tooltip: qsTrId("shell.app_title")
    active: popup.visible
    tapAction: function () {
        root.toggle();
    }
    icon: "assets/logos/vesk_logo.svg"
    iconColor: root.shownHover || root.shownPress || root.logoColor.a === 0 ? AppColors.text : root.logoColor

    AppAnchoredMenu {
        id: popup
        objectName: "appMenuPopup"
        rightToLeft: root.LayoutMirroring.enabled
        offset: Qt.point(0, 4)
        startScale: 0.96
        duration: 100

        // Made when the menu opens and dropped once its exit has run.
        contentItem: Loader {
            active: popup.visible
            Component.onCompleted: setSource("AppMenuButtonPanel.qml", {
                    "button": root
                })
        }
    }
}

import QtQuick
import Vesk.Core
import Vesk.UiKit

// The logo button at the start of the title bar, the app menu's anchor. A click opens the
// menu's panel 4 px below it, its start edge on the button's start edge, and a second click
// (or a press anywhere else) closes it. The button keeps its "open" look while the panel shows.
// The pop-up is made the first time the menu opens.
AppHoverIconButton {
    id: root

    property color logoColor: "transparent"
    // The full title bar's menu also lists "new window", the calendar and the shortcuts.
    property bool fullMenu: true

    property var popup: null
    // The direction the pop-up was made in.
    property bool popupRightToLeft: false
    readonly property bool open: popup !== null && popup.visible

    function close() {
        if (popup !== null)
            popup.close();
    }

    // A pop-up made in one direction hangs from the corner it was laid out for: after a change
    // of direction (which closes it) the next opening makes a new one; one that stayed would
    // open off the window's edge with its rows spilling off its card.
    function renewPopup() {
        if (popup === null)
            return;
        const old = popup;
        popup = null;
        old.close();
        // After its exit has run.
        old.destroy(500);
    }

    function toggle() {
        if (popup !== null && popupRightToLeft !== I18n.rightToLeft)
            renewPopup();
        if (popup === null) {
            popupRightToLeft = I18n.rightToLeft;
            popup = Qt.createComponent("AppMenuButtonPopup.qml").createObject(root, {
                    "button": root
                });
        }
        if (popup.visible)
            popup.close();
        else
            popup.open();
    }

    tooltip: qsTrId("shell.app_title")
    active: open
    tapAction: function () {
        root.toggle();
    }
    icon: "assets/logos/vesk_logo.svg"
    iconColor: root.shownHover || root.shownPress || root.logoColor.a === 0 ? AppColors.text : root.logoColor
}

import QtQuick
import Vesk.UiKit
import Vesk.Shell

// The app menu hung 4 below the control that opens it (its parent), its start edge on the
// control's. It stays out of the overlay registry: opening it closes no other pop-up.
AppAnchoredMenu {
    id: root

    property bool showNewWindowItem: true
    property bool showCalendarItem: true
    property bool showShortcutsItem: true

    function toggle() {
        if (visible) {
            close();
            return;
        }
        rightToLeft = parent ? parent.LayoutMirroring.enabled : false;
        open();
    }

    objectName: "appMenuPopup"
    offset: Qt.point(0, 4)
    duration: 100
    startScale: 0.96
    margins: 4

    // The panel reads this pop-up by id: Qt 6.4's Loader refuses components bound to their
    // file, the form that would let qmllint see the id.
    // qmllint disable unqualified
    contentItem: Loader {
        active: root.visible
        LayoutMirroring.enabled: root.rightToLeft
        LayoutMirroring.childrenInherit: true

        sourceComponent: ApplicationMenuPanel {
            closeAction: () => root.close()
            showNewWindowItem: root.showNewWindowItem
            showCalendarItem: root.showCalendarItem
            showShortcutsItem: root.showShortcutsItem
            maximumHeight: root.parent && root.parent.Window.window ? root.parent.Window.window.height - 60 : 10000
        }
    }
}

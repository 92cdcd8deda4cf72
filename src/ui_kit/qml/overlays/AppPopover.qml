import QtQuick
import Vesk.UiKit

// Opens any panel under any trigger: the trigger is this item's child, the panel is built anew
// on every opening and may close the popover with close(). A tap on the trigger (or Space or
// Enter while it has the keyboard focus) toggles the panel; a disabled popover ignores both.
Item {
    id: root

    default property alias trigger: triggerArea.data
    property Component panel: null
    property point offset: Qt.point(0, 6)
    // The panel lines its end edge up with the trigger's, for a trigger at the end of a row:
    // hung from the start edge, it would reach past the window's edge.
    property bool alignEnd: false
    // The panel stands above the trigger (see AppAnchoredMenu); set it in aboutToOpen to decide
    // it anew at every opening.
    property bool opensUpward: false

    readonly property bool showing: popup.visible

    // Just before the panel is made and placed.
    signal aboutToOpen

    function open() {
        if (!enabled || popup.visible)
            return;
        root.aboutToOpen();
        popup.rightToLeft = root.LayoutMirroring.enabled;
        popup.open();
    }
    function close() {
        if (popup.visible)
            popup.close();
    }
    function toggle() {
        if (popup.visible)
            close();
        else
            open();
    }

    implicitWidth: triggerArea.childrenRect.width
    implicitHeight: triggerArea.childrenRect.height
    activeFocusOnTab: enabled

    Keys.onPressed: event => {
        if (event.key !== Qt.Key_Space && event.key !== Qt.Key_Return && event.key !== Qt.Key_Enter)
            return;
        event.accepted = true;
        root.toggle();
    }

    Item {
        id: triggerArea
        anchors.fill: parent
    }

    MouseArea {
        anchors.fill: parent
        enabled: root.enabled
        cursorShape: root.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: root.toggle()
    }

    AppAnchoredMenu {
        id: popup
        objectName: "popover"
        offset: root.offset
        alignEnd: root.alignEnd
        opensUpward: root.opensUpward

        property bool returnFocus: false

        onAboutToShow: returnFocus = root.activeFocus
        onClosed: {
            if (returnFocus)
                root.forceActiveFocus();
        }

        contentItem: Loader {
            focus: true
            active: popup.visible
            sourceComponent: root.panel
            LayoutMirroring.enabled: popup.rightToLeft
            LayoutMirroring.childrenInherit: true
        }
    }
}

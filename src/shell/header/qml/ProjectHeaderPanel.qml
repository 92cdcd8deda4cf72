import QtQuick
import QtQuick.Controls.Basic
import Vesk.UiKit
import Vesk.Shell

// A panel of the page header, hung 8 below the button that is its parent: as wide as it
// prefers, but never closer than 12 to the window's edges, its end edge on the button's end
// edge when the button sits in the window's end half. It grows out of the point above the
// button and is placed anew when the window's width changes. A press outside it and its
// button, or Escape, closes it; the panel is made on opening and goes once it has closed.
Popup {
    id: root

    required property ModuleHeaderModel header
    property real preferredWidth: 320
    // The most the panel may be high; the window's height below the button caps it further.
    property real maxHeight: 640
    property bool rightToLeft: false
    property Component panel: null
    // Drawn on the card of the panel; a panel that draws its own card leaves it off.
    property bool card: true
    // 0 closed, 1 open: the entrance and exit run it.
    property real shown: 0
    property real originX: 0.5

    readonly property Item area: parent && parent.Window.window ? parent.Window.window.contentItem : null
    // What the panel's component made, while the panel shows.
    property Item panelItem: null
    readonly property real implicitPanelHeight: panelItem ? panelItem.implicitHeight : 0

    function place() {
        const button = root.parent;
        if (!button || !root.area || root.header === null)
            return;
        const rect = button.mapToItem(root.area, 0, 0, button.width, button.height);
        const placed = root.header.placeAnchoredPanel(root.area.width, rect, root.preferredWidth);
        root.originX = root.header.anchoredPanelOrigin(placed, rect);
        root.x = placed.x - rect.x;
        root.y = placed.y - rect.y;
        root.width = placed.width;
        root.height = Math.max(0, Math.min(root.maxHeight, root.implicitPanelHeight, root.area.height - placed.y - 12));
    }

    padding: 0
    focus: true
    modal: false
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutsideParent
    background: null

    onAboutToShow: place()
    onImplicitPanelHeightChanged: if (root.visible)
        root.place()

    Connections {
        target: root.area
        function onWidthChanged() {
            if (root.visible)
                root.place();
        }
        function onHeightChanged() {
            if (root.visible)
                root.place();
        }
    }

    enter: Transition {
        NumberAnimation {
            property: "shown"
            from: 0
            to: 1
            duration: 140
            easing.type: Easing.BezierSpline
            easing.bezierCurve: AppMotion.easeOutCubic
        }
    }
    exit: Transition {
        NumberAnimation {
            property: "shown"
            to: 0
            duration: 100
            easing.type: Easing.BezierSpline
            easing.bezierCurve: AppMotion.easeOutCubicReversed
        }
    }

    contentItem: Item {
        opacity: root.shown
        LayoutMirroring.enabled: root.rightToLeft
        LayoutMirroring.childrenInherit: true
        transform: Scale {
            origin.x: root.originX * root.width
            origin.y: 0
            xScale: 0.95 + 0.05 * root.shown
            yScale: 0.95 + 0.05 * root.shown
        }

        AppShadow {
            readonly property var shadow: AppColors.cardShadow()
            anchors.fill: parent
            visible: root.card
            radius: 16
            soft: true
            blur: shadow.blurRadius
            offsetX: shadow.offsetX
            offsetY: shadow.offsetY
            color: shadow.color
        }
        Rectangle {
            anchors.fill: parent
            visible: root.card
            radius: 16
            color: AppColors.card
            border.width: 1
            border.color: AppColors.border
        }
        Loader {
            objectName: "headerPanelLoader"
            anchors.fill: parent
            active: root.visible
            sourceComponent: root.panel
            onItemChanged: root.panelItem = item
        }
    }
}

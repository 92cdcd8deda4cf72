import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Vesk.UiKit

// A context or pop-up menu opened by AppContextMenus: the menu view at its placed corner,
// behind a transparent barrier that dismisses it without a value. The view closes it with a
// value by emitting chosen(value), without one by closeRequested(). It fades in on the ease-out
// curve and grows from 0.94 about the corner next to the pointer; closing plays that backwards.
AppOverlayPopup {
    id: root

    required property Component menu
    required property contextMenuFrame frame
    property var result: null

    function finish(value) {
        result = value;
        close();
    }

    readonly property point corner: frame.topLeft(Qt.size(parent ? parent.width : 0, parent ? parent.height : 0), Qt.size(implicitWidth, implicitHeight))

    x: corner.x
    y: corner.y
    modal: true
    dim: true
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    transformOrigin: frame.scaleOrigin.x > 0 ? (frame.scaleOrigin.y > 0 ? Popup.BottomRight : Popup.TopRight) : (frame.scaleOrigin.y > 0 ? Popup.BottomLeft : Popup.TopLeft)

    T.Overlay.modal: Rectangle {
        color: "transparent"
        Accessible.role: Accessible.Button
        Accessible.name: qsTrId("common.dismiss_context_menu")
    }

    background: null
    contentItem: Loader {
        sourceComponent: root.menu
        LayoutMirroring.enabled: root.frame.rightToLeft
        LayoutMirroring.childrenInherit: true
    }
    Connections {
        target: (root.contentItem as Loader).item
        ignoreUnknownSignals: true
        function onChosen(value) {
            root.finish(value);
        }
        function onCloseRequested() {
            root.close();
        }
    }

    enter: Transition {
        NumberAnimation {
            property: "opacity"
            from: 0
            to: 1
            duration: 140
            easing.type: Easing.BezierSpline
            easing.bezierCurve: AppMotion.easeOut
        }
        NumberAnimation {
            property: "scale"
            from: 0.94
            to: 1
            duration: 140
            easing.type: Easing.BezierSpline
            easing.bezierCurve: AppMotion.easeOutCubic
        }
    }
    // From wherever the entrance has got to: a close during it must not snap the panel open first.
    exit: Transition {
        NumberAnimation {
            property: "opacity"
            to: 0
            duration: 140
            easing.type: Easing.BezierSpline
            easing.bezierCurve: AppMotion.easeOutReversed
        }
        NumberAnimation {
            property: "scale"
            to: 0.94
            duration: 140
            easing.type: Easing.BezierSpline
            easing.bezierCurve: AppMotion.easeOutCubicReversed
        }
    }

    // The menu view went with the view that asked for it (a list delegate rebuilt): there is
    // nothing left to choose from.
    onMenuChanged: {
        if (!root.menu)
            root.close();
    }
    onClosed: AppContextMenus.menuClosed(root)
}

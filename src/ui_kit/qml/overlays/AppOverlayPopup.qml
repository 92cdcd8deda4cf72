import QtQuick
import QtQuick.Controls.Basic
import Vesk.UiKit

// The base of the kit's pop-ups that are overlays (header panels, menus, the AI prompt's
// pop-ups): opening one closes every other such pop-up through the overlay registry, and a
// pop-up that closes or goes away leaves the registry. It fades and scales in on the ease-out
// curve and leaves with a shorter run on the ease-in curve.
Popup {
    id: root

    padding: 0
    // The content draws its own card; the style's framed rectangle would show around it.
    background: null
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutsideParent

    onAboutToShow: AppOverlayRegistry.opened(root)
    onAboutToHide: AppOverlayRegistry.unregisterOverlay(root)
    Component.onDestruction: AppOverlayRegistry.unregisterOverlay(root)

    enter: Transition {
        NumberAnimation {
            property: "opacity"
            from: 0
            to: 1
            duration: 140
            easing.type: Easing.BezierSpline
            easing.bezierCurve: AppMotion.easeOutCubic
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
    exit: Transition {
        NumberAnimation {
            property: "opacity"
            to: 0
            duration: 100
            easing.type: Easing.BezierSpline
            easing.bezierCurve: AppMotion.easeInQuad
        }
        NumberAnimation {
            property: "scale"
            to: 0.94
            duration: 100
            easing.type: Easing.BezierSpline
            easing.bezierCurve: AppMotion.easeInQuad
        }
    }
}

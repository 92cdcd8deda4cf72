import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Vesk.Core
import Vesk.UiKit

// The base of the kit's modal dialogs: a centred card over a dimmed window. Closing with
// finish(value) hands the value to whoever opened it; any other close gives null.
Popup {
    id: root

    property bool barrierDismissible: true
    property var result: null
    // The window's navigation observer, told of this dialog so that the title bar (outside the
    // page) dims with it and keeps the window's own buttons within reach meanwhile.
    property RouteTrackingObserver routeTracking: null

    function finish(value) {
        result = value;
        close();
    }

    anchors.centerIn: T.Overlay.overlay
    modal: true
    dim: true
    focus: true
    padding: 24
    closePolicy: barrierDismissible ? Popup.CloseOnEscape | Popup.CloseOnPressOutside : Popup.NoAutoClose

    T.Overlay.modal: Rectangle {
        color: AppColors.scrim
    }

    background: Rectangle {
        radius: 16
        color: AppColors.card
        border.width: 1
        border.color: AppColors.border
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
    exit: Transition {
        NumberAnimation {
            property: "opacity"
            from: 1
            to: 0
            duration: 100
            easing.type: Easing.BezierSpline
            easing.bezierCurve: AppMotion.easeInQuad
        }
    }

    ObservedRoute {
        id: observedRoute
        barrierColor: AppColors.scrim
        animationValue: root.opacity
    }

    onAboutToShow: {
        observedRoute.animationStatus = ObservedRoute.Forward;
        routeTracking = AppDialogs.routeTrackingFor(root.parent);
        if (routeTracking)
            routeTracking.routePushed(observedRoute, null);
    }
    onOpened: observedRoute.animationStatus = ObservedRoute.Completed
    onAboutToHide: {
        observedRoute.animationStatus = ObservedRoute.Reverse;
        if (routeTracking)
            routeTracking.routePopped(observedRoute, null);
    }
    onClosed: {
        observedRoute.animationStatus = ObservedRoute.Dismissed;
        AppDialogs.dialogClosed(root);
    }
}

import QtQuick
import QtQuick.Templates as T
import Vesk.UiKit

// The window's toast layer: shows whatever AppToasts holds, above everything else. A new
// toast replaces the old one at once, without its exit. Dialogs and menus stand in the
// window's overlay, above every item of the page, so the layer moves there as soon as its
// window has one: a toast about a dialog's work (a refused invitation) shows over the dialog.
Item {
    id: root

    property AppToast current: null
    readonly property Item windowOverlay: T.Overlay.overlay

    anchors.fill: parent
    z: 10000

    onWindowOverlayChanged: {
        if (root.windowOverlay !== null && root.parent !== root.windowOverlay)
            root.parent = root.windowOverlay;
    }

    function refresh() {
        if (current) {
            current.destroy();
            current = null;
        }
        if (AppToasts.currentId === 0)
            return;
        current = toastComponent.createObject(root, {
                "toastId": AppToasts.currentId,
                "message": AppToasts.message,
                "variant": AppToasts.variant,
                "duration": AppToasts.duration,
                "actionLabel": AppToasts.actionLabel,
                "hasAction": AppToasts.hasAction
            });
    }

    Connections {
        target: AppToasts
        function onCurrentChanged() {
            if (!root.current || root.current.toastId !== AppToasts.currentId)
                root.refresh();
            else
                root.current.message = AppToasts.message; // re-translated
        }
    }

    Component.onCompleted: {
        if (root.windowOverlay !== null)
            root.parent = root.windowOverlay;
        refresh();
    }

    Component {
        id: toastComponent
        AppToast {
        }
    }
}

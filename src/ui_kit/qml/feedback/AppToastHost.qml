import QtQuick
import Vesk.UiKit

// The window's toast layer: shows whatever AppToasts holds, above everything else. A new
// toast replaces the old one at once, without its exit.
Item {
    id: root

    property AppToast current: null

    anchors.fill: parent
    z: 10000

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

    Component.onCompleted: refresh()

    Component {
        id: toastComponent
        AppToast {
        }
    }
}

import QtQuick
import Vesk.Core
import Vesk.UiKit
import Vesk.Shell

// The application's outermost layer, above the router's pages: the window frame (with its title
// bar) around the routed page, and above both the window's toasts. The frame is built once and
// keeps its place while the page inside it changes, so a toast that is shown stays shown. The
// first toast moves the toasts into a pop-up layer over every dialog and its scrim (made then,
// so that a window that shows no toast loads no pop-up types for it).
Rectangle {
    id: root

    property AppRouter router: null
    property string appName: "Vesk"
    property WindowControls windowControls: null
    property ShellViewModel shell: null
    property ShellChrome chrome: null
    // False (the test-mode variable): the page stands alone, without the app's title bar.
    property bool framed: true
    // Maintenance or a forced update holds the app: the gate page fills the window under a
    // reduced bar.
    property bool releaseBlocked: false
    // The routed page.
    default property alias content: frame.content

    signal quitRequested

    objectName: "appOverlayHost"
    color: AppColors.surface
    clip: true

    AppWindowFrame {
        id: frame
        anchors.fill: parent
        framed: root.framed
        releaseBlocked: root.releaseBlocked
        router: root.router
        appName: root.appName
        windowControls: root.windowControls
        shell: root.shell
        chrome: root.chrome
        onQuitRequested: root.quitRequested()
    }

    AppToastHost {
        id: toasts
        objectName: "toastHost"
    }

    property var toastLayer: null

    function liftToasts() {
        if (toastLayer !== null)
            return;
        toastLayer = Qt.createComponent("ToastLayer.qml").createObject(root, {
                "host": root
            });
        if (toastLayer === null) {
            console.warn("The toast layer could not be made");
            return;
        }
        toastLayer.visible = Qt.binding(() => AppToasts.currentId !== 0);
        toasts.parent = toastLayer.stage;
    }

    Connections {
        target: AppToasts
        function onCurrentChanged() {
            if (AppToasts.currentId !== 0)
                root.liftToasts();
        }
    }
}

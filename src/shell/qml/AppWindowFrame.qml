import QtQuick
import Vesk.Core
import Vesk.UiKit
import Vesk.Shell

// The main window's frame: the app's own title bar above the routed page. While nobody is
// signed in (or the release service holds the app) the page fills the whole window and a
// reduced bar floats over its top edge; otherwise the bar sits above the page.
Item {
    id: root

    property AppRouter router: null
    property string appName: "Vesk"
    property WindowControls windowControls: null
    // The routed page.
    default property alias content: page.data
    // False: no title bar; the page fills the window.
    property bool framed: true
    // Set by the release service once it can hold the app.
    property bool releaseBlocked: false

    readonly property bool signedIn: router ? router.signedIn : false
    readonly property bool fullWindow: AppFrameLayout.fullWindow(signedIn, releaseBlocked)
    readonly property bool minimalBar: AppFrameLayout.minimalBar(signedIn, releaseBlocked, false, false, 0)

    objectName: "appWindowFrame"

    WindowTitleBar {
        id: bar
        objectName: "windowTitleBar"
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        z: 2
        visible: root.framed
        appName: root.appName
        windowControls: root.windowControls
        minimal: root.minimalBar
        floating: root.fullWindow
        controlColor: root.fullWindow ? AppColors.onBackdrop : "transparent"
        canGoBack: root.router && root.router.history ? root.router.history.canGoBack : false
        canGoForward: root.router && root.router.history ? root.router.history.canGoForward : false
        onBackRequested: if (root.router)
            root.router.back()
        onForwardRequested: if (root.router)
            root.router.forward()
        onSearchRequested: AppToasts.showInfo(qsTrId("sidebar.coming_soon"))
    }

    // The dimming of a dialog on the page, painted over the bar as well (the bar sits outside
    // the page); it takes no input, so the caption buttons stay usable.
    Rectangle {
        objectName: "titleBarBarrier"
        anchors.fill: bar
        z: 3
        visible: root.framed && !root.fullWindow && root.router !== null && root.router.routeTracking.hasTrackedRoutes
        color: root.router ? root.router.routeTracking.barrierColor : "transparent"
    }

    // A tap on the page's empty space takes the caret out of the focused field.
    DismissFocusOnTap {
        id: page
        objectName: "framedPage"
        anchors.top: root.fullWindow || !root.framed ? parent.top : bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
    }
}

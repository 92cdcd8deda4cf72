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
    // The window's shell state; null before anyone is signed in.
    property ShellViewModel shell: null
    // The window's chrome: connectivity, refresh, guards.
    property ShellChrome chrome: null
    // The routed page.
    default property alias content: page.data
    // False: no title bar; the page fills the window.
    property bool framed: true
    // Set by the release service once it can hold the app.
    property bool releaseBlocked: false

    readonly property bool signedIn: router ? router.signedIn : false
    readonly property bool fullWindow: AppFrameLayout.fullWindow(signedIn, releaseBlocked)
    readonly property bool minimalBar: AppFrameLayout.minimalBar(signedIn, releaseBlocked, shell ? shell.isLoading : false, shell ? shell.hasUser : false, shell ? shell.workspaceCount : 0)
    readonly property bool canGoBack: router && router.history ? router.history.canGoBack : false
    readonly property bool canGoForward: router && router.history ? router.history.canGoForward : false

    // The app menu's Exit: the window's flush-then-quit sequence.
    signal quitRequested

    objectName: "appWindowFrame"

    WindowTitleBar {
        id: bar
        objectName: "windowTitleBar"
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        z: 2
        visible: root.framed
        windowControls: root.windowControls
        chrome: root.chrome
        minimal: root.minimalBar
        floating: root.fullWindow
        controlColor: root.fullWindow ? AppColors.onBackdrop : "transparent"
        sidebarExpanded: root.shell ? root.shell.isSidebarExpanded : true
        canGoBack: root.canGoBack
        canGoForward: root.canGoForward
        onBackRequested: if (root.router)
            root.router.back()
        onForwardRequested: if (root.router)
            root.router.forward()
        onToggleSidebarRequested: if (root.shell)
            root.shell.toggleSidebarExpanded()
        onSearchRequested: if (root.chrome)
            root.chrome.search()
        onQuitRequested: root.quitRequested()
    }

    // While a dialog dims the window, the window's own buttons and its drag area stay within
    // reach over the bar. Only a bar above a page has it: loaded by its address, so that a
    // signed-out start loads neither it nor the pop-up types it is made of.
    Loader {
        active: root.framed && !root.fullWindow
        source: "TitleBarModalScrim.qml"
        onLoaded: {
            item.parent = bar;
            item.tracking = Qt.binding(() => root.router ? root.router.routeTracking : null);
            item.windowControls = Qt.binding(() => root.windowControls);
        }
    }

    // Dialogs opened in this window find its navigation observer through the window.
    Binding {
        target: root.router ? root.router.routeTracking : null
        property: "window"
        value: root.Window.window
        when: root.router !== null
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

    // The mouse's back and forward buttons move through the history anywhere in the window;
    // every other press passes through to what lies under the pointer.
    MouseArea {
        anchors.fill: parent
        z: 4
        acceptedButtons: Qt.BackButton | Qt.ForwardButton
        onPressed: mouse => {
            const move = TitleBarLayout.mouseHistoryMove(mouse.buttons, root.canGoBack, root.canGoForward);
            if (move === TitleBarLayout.Back && root.router)
                root.router.back();
            else if (move === TitleBarLayout.Forward && root.router)
                root.router.forward();
        }
    }
}

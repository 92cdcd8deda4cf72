import QtQuick
import Vesk.Core
import Vesk.UiKit
import Vesk.Shell

// The page of the router's current location: the sign-in screen, or inside the shell the
// module header above the module's page. Pages of modules that are not built yet stand in
// as the module's name with the notice that it is not ready; a module change slides.
Item {
    id: root

    property AppRouter router: null
    property AuthViewModel auth: null

    readonly property string page: router ? router.page : ""
    readonly property string location: router ? router.location : ""
    readonly property bool signInPage: page === "SignInScreen"

    objectName: "routedPage"

    // Made with their properties so that each page gets the window's router and flow.
    Loader {
        id: signIn
        anchors.fill: parent
        active: root.signInPage
        Component.onCompleted: signIn.setSource("SignInScreen.qml", { router: root.router, auth: root.auth })
    }

    Loader {
        id: shell
        anchors.fill: parent
        active: !root.signInPage
        Component.onCompleted: shell.setSource("ShellPlaceholderPage.qml", { router: root.router })
    }
}

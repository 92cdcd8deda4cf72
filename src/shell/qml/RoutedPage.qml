import QtQuick
import Vesk.Core
import Vesk.UiKit
import Vesk.Workspaces
import Vesk.Tasks
import Vesk.Profile
import Vesk.Projects
import Vesk.Mail
import Vesk.Chat
import Vesk.Ai
import Vesk.Shell

// The page of the router's current location: the sign-in screen, or inside the shell the main
// layout around the module's page. Pages of modules that are not built yet stand in as the
// module's name with the notice that it is not ready; a module change slides.
Item {
    id: root

    property AppRouter router: null
    property AuthViewModel auth: null
    property ShellLayout layout: null
    property ShellChrome chrome: null
    property WorkspaceScreens workspaceScreens: null
    // The board screen's model, set once the window first shows a board.
    property TaskBoardScreenModel taskBoard: null
    // The task list page's model; null until the window first shows the task list.
    property TaskListScreenModel taskList: null
    property ProfileScreens profileScreens: null
    property ProjectScreens projectScreens: null
    // The window's way into the mail page and its letters.
    property MailScreens mailScreens: null
    // The window's way into the chat page.
    property ChatScreens chatScreens: null
    // The window's way into the AI pages.
    property AiScreens aiScreens: null

    readonly property int pageKind: router ? router.pageKind : RoutePage.None
    readonly property string location: router ? router.location : ""

    objectName: "routedPage"

    // The sign-in page is made with the window's router and the flow. Every other page is the
    // main layout, which keeps its place while the location changes.
    readonly property bool showsShell: root.pageKind !== RoutePage.SignInScreen

    // Each page is made from its file, compiled when it first shows: a signed-in start never
    // compiles the sign-in page, nor a signed-out one the shell.
    Loader {
        id: signInPage
        anchors.fill: parent
        active: !root.showsShell
        Component.onCompleted: setSource("SignInScreen.qml", {
                "router": root.router,
                "auth": root.auth
            })
    }
    Binding {
        target: signInPage.item
        property: "router"
        value: root.router
    }
    Binding {
        target: signInPage.item
        property: "auth"
        value: root.auth
    }

    // The main layout gets the window's objects when it is made (its start reads the layout),
    // and the bindings below keep them current.
    Loader {
        id: shellPage
        anchors.fill: parent
        focus: true
        active: root.showsShell
        Component.onCompleted: setSource("MainLayout.qml", {
                "router": root.router,
                "layout": root.layout,
                "chrome": root.chrome,
                "workspaceScreens": root.workspaceScreens,
                "taskBoard": root.taskBoard,
                "taskList": root.taskList,
                "profileScreens": root.profileScreens,
                "projectScreens": root.projectScreens,
                "mailScreens": root.mailScreens,
                "chatScreens": root.chatScreens,
                "aiScreens": root.aiScreens
            })
    }

    Binding {
        target: shellPage.item
        property: "router"
        value: root.router
    }
    Binding {
        target: shellPage.item
        property: "layout"
        value: root.layout
    }
    Binding {
        target: shellPage.item
        property: "chrome"
        value: root.chrome
    }
    Binding {
        target: shellPage.item
        property: "workspaceScreens"
        value: root.workspaceScreens
    }
    Binding {
        target: shellPage.item
        property: "taskBoard"
        value: root.taskBoard
    }
    Binding {
        target: shellPage.item
        property: "taskList"
        value: root.taskList
    }
    Binding {
        target: shellPage.item
        property: "profileScreens"
        value: root.profileScreens
    }
    Binding {
        target: shellPage.item
        property: "projectScreens"
        value: root.projectScreens
    }
    Binding {
        target: shellPage.item
        property: "mailScreens"
        value: root.mailScreens
    }
    Binding {
        target: shellPage.item
        property: "chatScreens"
        value: root.chatScreens
    }
    Binding {
        target: shellPage.item
        property: "aiScreens"
        value: root.aiScreens
    }

    // A location that no route matches: a blank page with a spinner, over the shell, until the
    // router opens its guess (a turn of the event loop later). The shell stays made under it.
    Loader {
        anchors.fill: parent
        active: root.pageKind === RoutePage.UnmatchedLocationPage
        sourceComponent: Rectangle {
            objectName: "unmatchedLocationPage"
            color: AppColors.surface

            // The page takes the pointer while it stands.
            MouseArea {
                anchors.fill: parent
                hoverEnabled: true
            }

            AppSpinner {
                anchors.centerIn: parent
                size: 24
            }
        }
    }
}

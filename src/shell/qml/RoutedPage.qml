import QtQuick
import Vesk.Core
import Vesk.UiKit
import Vesk.Workspaces
import Vesk.Tasks
import Vesk.Profile
import Vesk.Projects
import Vesk.Mail
import Vesk.Chat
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

    readonly property int pageKind: router ? router.pageKind : RoutePage.None
    readonly property string location: router ? router.location : ""

    objectName: "routedPage"

    // Each page is made with the window's router (and the sign-in page with the flow). Every
    // other page is the main layout, which keeps its place while the location changes.
    readonly property var pages: ({
            [RoutePage.SignInScreen]: signInPage
        })

    Loader {
        anchors.fill: parent
        sourceComponent: root.pages[root.pageKind] ?? shellPage
    }

    // The pages reach the window's objects by id: Qt 6.4's Loader refuses components bound
    // to their file, the form that would let qmllint see those ids.
    // qmllint disable unqualified
    Component {
        id: signInPage
        SignInScreen {
            router: root.router
            auth: root.auth
        }
    }

    Component {
        id: shellPage
        MainLayout {
            router: root.router
            layout: root.layout
            chrome: root.chrome
            workspaceScreens: root.workspaceScreens
            taskBoard: root.taskBoard
            taskList: root.taskList
            profileScreens: root.profileScreens
            projectScreens: root.projectScreens
            mailScreens: root.mailScreens
            chatScreens: root.chatScreens
        }
    }
    // qmllint enable unqualified
}

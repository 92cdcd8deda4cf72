import QtQuick
import Vesk.Core
import Vesk.UiKit
import Vesk.Desktop
import Vesk.Workspaces
import Vesk.Tasks
import Vesk.Profile
import Vesk.Projects
import Vesk.Mail
import Vesk.Chat
import Vesk.Ai
import Vesk.Shell

// Root view of every full-app window. It puts the routed screen into the window frame (the
// app's own title bar) unless the process runs under the test-mode variable, mirrors the
// layout for Persian and Arabic, and hosts the window's toast layer.
Rectangle {
    id: root

    property bool isSecondaryWindow: false
    property string appName: "Vesk"
    property bool testMode: false
    // The window's router and sign-in flow; both belong to the window's scope.
    property AppRouter router: null
    property AuthViewModel auth: null
    property WindowControls windowControls: null
    property ShellViewModel shell: null
    property ShellChrome chrome: null
    // The process's release check and in-app update; without them no gate stands in between.
    property AppReleaseViewModel release: null
    property AppAutoUpdateService updates: null
    // The window's way into the workspace dialogs and screens.
    property WorkspaceScreens workspaceScreens: null
    // The board screen's model, set once the window first shows a board.
    property TaskBoardScreenModel taskBoard: null
    // The task list page's model; null until the window first shows the task list.
    property TaskListScreenModel taskList: null
    // The window's way into the profile dialogs.
    property ProfileScreens profileScreens: null
    // The window's way into the projects page and its dialogs.
    property ProjectScreens projectScreens: null
    // The window's way into the mail page and its letters.
    property MailScreens mailScreens: null
    // The window's way into the chat page.
    property ChatScreens chatScreens: null
    // The window's way into the AI view models.
    property AiScreens aiScreens: null
    // The main layout's models; null in windows that never sign in.
    property ShellLayout layout: null
    // What the tray, the app menu, the native menu and the shortcuts ask this window to open.
    property DesktopRequests desktop: null

    readonly property bool rightToLeft: I18n.rightToLeft

    // Ctrl+Q and the app menu's Exit: the window's scope finishes the pending writes and ends
    // the process through its one quit sequence.
    signal quitRequested

    objectName: "appRoot"
    color: AppColors.surface
    LayoutMirroring.enabled: root.rightToLeft
    LayoutMirroring.childrenInherit: true

    AppOverlayHost {
        anchors.fill: parent
        // Under the test-mode variable the page stands alone, without the app's title bar.
        framed: !root.testMode
        releaseBlocked: root.release ? root.release.isBlocking : false
        router: root.router
        appName: root.appName
        windowControls: root.windowControls
        shell: root.shell
        chrome: root.chrome
        onQuitRequested: root.quitRequested()

        AppReleaseGateView {
            anchors.fill: parent
            viewModel: root.release
            updates: root.updates

            RoutedPage {
                anchors.fill: parent
                router: root.router
                auth: root.auth
                layout: root.layout
                chrome: root.chrome
                workspaceScreens: root.workspaceScreens
                taskBoard: root.taskBoard
                taskList: root.taskList
                profileScreens: root.profileScreens
                projectScreens: root.projectScreens
                mailScreens: root.mailScreens
                chatScreens: root.chatScreens
                aiScreens: root.aiScreens
            }
        }
    }

    Shortcut {
        sequence: "Ctrl+Q"
        onActivated: root.quitRequested()
    }

    Connections {
        target: root.desktop

        function onShortcutsRequested() {
            AppDialogs.showUniqueDialog(files.type("Vesk.Desktop", "AppShortcutsDialog"), root, "app_shortcuts", true);
        }

        function onAboutRequested() {
            AppDialogs.showUniqueDialog(files.component("AboutDialog.qml"), root, "app_about", true);
        }
    }

    // The dialogs are compiled when first opened.
    AppDeferredComponents {
        id: files
    }
}

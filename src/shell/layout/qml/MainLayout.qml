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

// Every signed-in page sits in this layout. A wide window (600 and more) shows the sidebar
// beside a card holding the page with its header; a narrow one the page with its header and
// the bottom bar. The page itself changes with a slide when the module changes. The window's
// keyboard commands are bound here.
Rectangle {
    id: root

    property ShellLayout layout: null
    property AppRouter router: null
    property ShellChrome chrome: null
    // The window's way into the workspace screens: the no-workspace screen and the dialogs.
    property WorkspaceScreens workspaceScreens: null
    // The board screen's model; null until the window first shows a board.
    property TaskBoardScreenModel taskBoard: null
    // The task list page's model; null until the window first shows the task list.
    property TaskListScreenModel taskList: null
    // The window's way into the profile dialog and the logout confirmation.
    property ProfileScreens profileScreens: null
    // The window's way into the projects page and its dialogs.
    property ProjectScreens projectScreens: null
    // The window's way into the mail page, its letters and dialogs.
    property MailScreens mailScreens: null
    // The window's way into the chat page.
    property ChatScreens chatScreens: null
    // The window's way into the AI pages' view models.
    property AiScreens aiScreens: null

    readonly property string location: router ? router.location : ""
    readonly property bool compact: PageTransitions.isCompactWidth(width)
    readonly property bool noWorkspace: layout !== null && layout.showsNoWorkspaceScreen
    // Not before the layout has its width: a window made 0 wide is not yet narrow.
    readonly property bool showNavBar: compact && width > 0 && layout !== null && !layout.hideNavBar
    // "/chat" and "/projects/<id>/chat", with or without "?room=<id>".
    readonly property bool showsChat: chatScreens !== null && /^(\/projects\/[^/]+)?\/chat(\?.*)?$/.test(slide.shownLocation)
    // "/ai", "/projects/<id>/ai" and their "/conversation/<id>" pages, and a project's own
    // page "/projects/<id>", which is its AI start page.
    readonly property bool showsAi: aiScreens !== null && /^(\/ai(\/conversation\/[^/?]+)?|\/projects\/[^/?]+(\/ai(\/conversation\/[^/?]+)?)?)(\?.*)?$/.test(slide.shownLocation)
    readonly property bool showsBoard: taskBoard !== null && router !== null && router.pageKind === RoutePage.TaskBoardScreen
    readonly property bool showsTaskList: taskList !== null && router !== null && router.pageKind === RoutePage.TasksPage
    readonly property bool showHeader: !compact || (layout !== null && !layout.hideHeader)
    readonly property bool onMailPage: slide.shownLocation === "/mail" || slide.shownLocation.startsWith("/mail?")
    // The shown mailbox, set by the mail page: the window header carries its title, unread
    // count and folder tabs.
    property MailboxScreenModel mailbox: null
    // Whether the header holds the mail page's folder tabs; the page shows them when not.
    readonly property bool headerShowsMailTabs: moduleHeader.visible && moduleHeader.showsMailTabs
    // The location the card shows (it follows the router's once a slide has run).
    readonly property string shownLocation: slide.shownLocation
    // The route's values the pages read.
    readonly property var routeParams: router ? router.params : ({})
    readonly property var routeQuery: router ? router.query : ({})
    readonly property var routeArguments: router ? router.arguments : ({})
    // What the pages under the header read of the layout around them.
    readonly property bool headerShown: moduleHeader.visible
    readonly property real headerHeight: moduleHeader.height
    // How much taller than its one-row form (12 + 32 + 28) the narrow header of a project's page
    // is: pages laid out under a one-row header move down by it.
    readonly property real headerExtraHeight: moduleHeader.visible ? Math.max(0, moduleHeader.height - 72) : 0
    // The header holds the open conversation's title, actions and new-chat button.
    readonly property bool headerShowsConversation: moduleHeader.visible && (moduleHeader.showsConversationTitle || moduleHeader.showsConversationRow)
    // The part of the header's height that the page may run under (its fade).
    readonly property real headerOverlap: moduleHeader.pageOverlap
    readonly property bool navigationExpanded: sidebar.visible && sidebar.width > 100
    readonly property alias profileDialogHost: profileDialogs
    readonly property alias projectDialogHost: projectDialogs
    readonly property alias workspaceDialogHost: workspaceDialogs
    readonly property var comingSoon: function () {
        AppToasts.showInfo(qsTrId("sidebar.coming_soon"));
    }
    // The settings sheet from the bottom edge (the profile page's logo, the narrow header's).
    readonly property var showSettingsSheet: function () {
        AppDialogs.showUniqueDialog(files.component("SettingsSheetDialog.qml"), root, "settings_sheet", true, {});
    }

    // The new-chat dialog from the create menu: the room it creates or reuses (already the
    // inbox's selected room) opens, then the chat shows.
    function openNewChat() {
        const screens = root.chatScreens;
        if (screens === null) {
            root.comingSoon();
            return;
        }
        AppDialogs.showUniqueDialog(files.type("Vesk.Chat", "NewChatDialog"), root, "new_chat_dialog", true, {
                "dialogState": screens.newNewChatDialog(root, screens.suggestedPeerId())
            }, roomId => {
                if (typeof roomId !== "string" || roomId === "")
                    return;
                screens.openRoom(roomId);
                if (root.layout)
                    root.layout.navigate("/chat");
            });
    }

    // The system back request (the Back key, the mouse's back button): leave the text field,
    // close the page or dialog on top, go back in the history, or, with nothing left, the hint
    // that a second request within two seconds leaves the application. Escape takes only its
    // first two steps.
    function systemBack(escapeOnly: bool) {
        if (root.layout === null)
            return;
        const item = root.Window.activeFocusItem;
        // A text input or edit: both, and only they, place a cursor and select by mouse.
        const inField = item !== null && "cursorPosition" in item && "selectByMouse" in item;
        const step = escapeOnly ? root.layout.commands.escape(inField) : root.layout.commands.systemBack(inField);
        if (step === MainLayoutCommands.LeaveField) {
            item.focus = false;
            root.forceActiveFocus();
        } else if (step === MainLayoutCommands.ExitHint) {
            AppToasts.showInfo(qsTrId("shell.press_again_to_exit"), 2000);
        }
    }

    objectName: "mainLayout"
    color: AppColors.surface
    // Holds the focus while nothing on the page has it, so that its keys reach the layout.
    focus: true

    // Escape that no page, field or pop-up took on its way up.
    Keys.onEscapePressed: event => {
        event.accepted = true;
        root.systemBack(true);
    }

    Component.onCompleted: if (root.layout)
        root.layout.started()

    // The shortcuts reach the layout by id: Qt 6.4's Loader refuses components bound to
    // their file.
    // qmllint disable unqualified
    Instantiator {
        model: root.layout ? root.layout.commands.shortcuts : []
        delegate: Shortcut {
            required property var modelData
            sequence: modelData.sequence
            // Esc while a page or dialog stands above the page, or while nothing holds the
            // focus (the window's own root then gets the keys); otherwise pop-ups and fields
            // keep it, and what they leave reaches the layout's own key handler.
            enabled: modelData.id !== "escape" || (root.router !== null && root.router.canPop) || root.Window.activeFocusItem === null || root.Window.activeFocusItem === root.Window.contentItem
            onActivated: {
                if (modelData.id === "escape" || modelData.id === "system_back")
                    root.systemBack(modelData.id === "escape");
                else
                    root.layout.commands.run(modelData.id);
            }
        }
    }

    // qmllint enable unqualified

    // The pages, the dialogs and the bars that only some windows show are made from their files
    // the first time they show: compiled with this file, every module's pages and dialogs would
    // be compiled (and their types loaded) at each signed-in start.
    AppDeferredComponents {
        id: files
    }

    // A part of the layout made from its file (beside this one) with the layout as its host;
    // the card's page changes its file with the location.
    component HostedLoader: Loader {
        id: hosted

        required property Item host
        property string file
        // The first source is set once every property has its value: a change of the file
        // while the loader is still being made would make its page without the host.
        property bool made: false

        function load() {
            hosted.setSource(hosted.file, {
                    "host": hosted.host
                });
        }

        onFileChanged: {
            if (hosted.made)
                hosted.load();
        }
        Component.onCompleted: {
            hosted.made = true;
            hosted.load();
        }
    }

    ProfileDialogs {
        id: profileDialogs
        screens: root.profileScreens
        context: root
    }

    ProjectDialogs {
        id: projectDialogs
        screens: root.projectScreens
        context: root
    }
    Connections {
        target: root.layout
        function onCreateProjectRequested() {
            projectDialogs.open("create", "");
        }
        function onCreateWorkspaceRequested() {
            workspaceDialogs.openCreate(null);
        }
        function onNewChatRequested() {
            root.openNewChat();
        }
    }

    WorkspaceDialogs {
        id: workspaceDialogs
        screens: root.workspaceScreens
        context: root
    }

    // A user without a workspace sees the invitations and the first workspace's form in
    // place of the whole layout.
    HostedLoader {
        objectName: "noWorkspaceScreen"
        anchors.fill: parent
        active: root.noWorkspace && root.workspaceScreens !== null
        host: root
        file: "ShellOnboardingScreen.qml"
    }

    ShellSidebar {
        id: sidebar
        anchors.left: parent.left
        anchors.leftMargin: 12
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 12
        visible: !root.compact && !root.noWorkspace && root.layout !== null
        sidebar: root.layout ? root.layout.sidebar : null
        switcher: root.layout ? root.layout.switcher : null
        calendar: root.workspaceScreens ? root.workspaceScreens.calendar : CalendarDates.Shamsi
        createNew: root.layout ? root.layout.createNew : null
        comingSoonAction: root.comingSoon
        membersAction: () => workspaceDialogs.openMembers()
        settingsAction: () => workspaceDialogs.openSettings()
        createWorkspaceAction: () => workspaceDialogs.openCreate(null)
    }

    // The content card of the wide layout; in a narrow window the page fills the window.
    Rectangle {
        id: card
        objectName: "contentCard"
        visible: !root.noWorkspace
        x: root.compact ? 0 : (root.LayoutMirroring.enabled ? 12 : sidebar.x + sidebar.width + 12)
        y: 0
        width: root.compact ? root.width : root.width - sidebar.width - 36
        height: root.compact ? root.height : root.height - 12
        radius: root.compact ? 0 : 16
        color: root.compact ? AppColors.surface : AppColors.card
        border.width: root.compact ? 0 : 1
        border.color: AppColors.card
        clip: true

        // Above the bottom bar the page is blurred, fully up to the middle of the strip and
        // fading out towards its top (where shaders run; the gradient strip below covers the
        // software renderer).
        EdgeBlur {
            id: bottomBlur
            objectName: "bottomBarBlur"
            anchors.fill: parent
            edges: root.showNavBar ? [EdgeBlurLayout.edge(EdgeBlurSide.Bottom, 104, 6)] : []

            OutgoingSnapshotSlide {
                id: slide
                anchors.fill: parent
                location: root.location

                // The modules built so far have their pages; the others stand in as placeholders.
                HostedLoader {
                    id: pageLoader
                    anchors.fill: parent
                    active: !root.showsBoard && !root.showsTaskList && !profilePage.active && !chatPage.active && !aiPage.active
                    host: root
                    file: slide.shownLocation === "/projects" && root.projectScreens !== null ? "ShellProjectsPage.qml" : root.onMailPage && root.mailScreens !== null ? "ShellMailPage.qml" : "ShellPlaceholderPage.qml"
                }
                // The task list of "/tasks" and "/projects/<id>/tasks".
                HostedLoader {
                    anchors.fill: parent
                    active: root.showsTaskList
                    host: root
                    file: "ShellTaskListPage.qml"
                }
                // The chat of "/chat" and "/projects/<id>/chat".
                HostedLoader {
                    id: chatPage
                    anchors.fill: parent
                    active: root.showsChat
                    host: root
                    file: "ShellChatPage.qml"
                }
                // The AI start page and the conversation page.
                HostedLoader {
                    id: aiPage
                    anchors.fill: parent
                    anchors.topMargin: moduleHeader.visible ? moduleHeader.height - moduleHeader.pageOverlap : 0
                    active: root.showsAi
                    host: root
                    file: "ShellAiPages.qml"
                }
                // The board of "/board" and "/projects/<id>/board", and the "/profile" page.
                HostedLoader {
                    anchors.fill: parent
                    active: root.showsBoard
                    host: root
                    file: "ShellBoardPage.qml"
                }
                HostedLoader {
                    id: profilePage
                    anchors.fill: parent
                    active: root.profileScreens !== null && slide.shownLocation.startsWith("/profile")
                    host: root
                    file: "ShellProfilePage.qml"
                }
            }
        }

        // The page fades into the card under the bottom bar.
        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: 104
            visible: root.showNavBar
            gradient: Gradient {
                GradientStop {
                    position: 0
                    color: AppColors.withTone(AppColors.card, 0)
                }
                GradientStop {
                    position: 1
                    color: AppColors.card
                }
            }
        }

        ModuleHeader {
            id: moduleHeader
            anchors.top: parent.top
            anchors.left: parent.left
            anchors.right: parent.right
            visible: root.showHeader
            router: root.router
            chrome: root.chrome
            header: root.layout ? root.layout.header : null
            location: slide.shownLocation
            projectScreens: root.projectScreens
            mailbox: root.mailbox
            chatScreens: root.chatScreens
            taskList: root.taskList
            // The open conversation, while a conversation shows.
            conversation: root.aiScreens !== null && slide.shownLocation.indexOf("/conversation") >= 0 ? root.aiScreens.chat().conversation : null
            chat: root.aiScreens !== null ? root.aiScreens.chat() : null
            webAddress: root.aiScreens !== null ? root.aiScreens.webAddress : ""
            windowWidth: root.width
            comingSoonAction: root.comingSoon
            logoAction: root.showSettingsSheet
            profileAction: root.profileScreens ? () => profileDialogs.showUserProfileDialog(0) : root.comingSoon
            sessionsAction: root.profileScreens ? () => profileDialogs.showUserProfileDialog(1) : root.comingSoon
            signOutAction: root.profileScreens ? () => profileDialogs.showLogoutDialog(null) : root.comingSoon
            userSubtitle: {
                const user = root.profileScreens ? root.profileScreens.user : null;
                return !user ? "" : user.phone !== "" ? user.phone : user.email;
            }
        }

        // Made only for a narrow window.
        HostedLoader {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            active: root.showNavBar
            host: root
            file: "ShellMobileNavBar.qml"
        }
    }
}

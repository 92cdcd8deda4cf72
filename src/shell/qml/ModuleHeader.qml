import QtQuick
import Vesk.Core
import Vesk.UiKit
import Vesk.Projects
import Vesk.Mail
import Vesk.Chat
import Vesk.Tasks
import Vesk.Ai
import Vesk.Shell

// The header row above every page of the shell, three slots placed by the kit's header layout:
// at the start the back button (narrow windows), the open project with its share and settings,
// a workspace-wide AI conversation's title with its share and delete, the chat pill or the
// module's title; in the middle the project's tools, the task feed's tabs or, on the projects
// page, the filter bar; at the end the new-chat button of a workspace-wide conversation, the
// plan and assistant buttons and the user's button (the app button and, offline, the refresh
// pill in narrow windows). A narrow window gives a project's pages, the conversations and the
// projects page a taller header: the project's share and settings move to the end of the first
// row, a project's conversation has its title, actions and new-chat button in a second row, the
// project's tools take a row of their own in their large size, and the projects page's filter
// bar and sort menu take a second row.
Item {
    id: root

    property AppRouter router: null
    property ShellChrome chrome: null
    property ModuleHeaderModel header: null
    // The projects page's title and filter bar come from here.
    property ProjectScreens projectScreens: null
    // The mail page's mailbox: its title with the unread count, and its folder tabs.
    property MailboxScreenModel mailbox: null
    // The chat's pill of the selected room while the location is a chat page.
    property ChatScreens chatScreens: null
    // The task list's model, whose tabs the wide header shows on "/tasks".
    property TaskListScreenModel taskList: null
    // The AI conversation on screen (AiChatViewModel.conversation) while the location is a
    // conversation's, else null; and the view model that deletes it (an AiChatViewModel, held
    // untyped so that the header also loads where the AI module's types are not registered).
    property var conversation: null
    property var chat: null
    // The product's web address that a conversation's link starts with.
    property string webAddress: ""
    // The window's width: the header's form follows the window, not the card it sits in.
    property real windowWidth: width
    property string location: ""
    property var comingSoonAction: function () {
        AppToasts.showInfo(qsTrId("sidebar.coming_soon"));
    }
    property var logoAction: null
    property var signOutAction: comingSoonAction
    property var profileAction: comingSoonAction
    property var sessionsAction: comingSoonAction
    // The signed-in user's phone, else e-mail, for the user menu.
    property string userSubtitle: ""

    readonly property bool compact: PageTransitions.isCompactWidth(windowWidth)
    readonly property bool canGoBack: router && router.history ? router.history.canGoBack : false
    readonly property bool hasHeader: header !== null
    readonly property bool showsRoomChip: chatScreens !== null && location.indexOf("/chat") >= 0 && chatScreens.headerChip.shown === true
    readonly property bool onProjectsPage: location === "/projects" && projectScreens !== null
    readonly property bool showsTools: hasHeader && header.showToolsSwitch
    readonly property bool showsCentreFilter: onProjectsPage && !compact && !showsTools
    readonly property bool onMailPage: mailbox !== null && (location === "/mail" || location.startsWith("/mail?"))
    // From 600 the folder tabs sit in the header, as long as they stand clear of its two ends
    // (the sidebar leaves the card narrower than the window); otherwise the mail page shows
    // them, reading this flag, so that they are always in exactly one place.
    readonly property bool wantsMailTabs: onMailPage && !compact && !showsTools
    readonly property bool showsMailTabs: wantsMailTabs && mailTabs.status === Loader.Ready && LayoutGeometry.appHeaderCentreFits(row.width, start.width, mailTabs.implicitWidth, end.width)
    readonly property bool showsSecondRow: onProjectsPage && compact
    readonly property bool compactLayout: hasHeader && header.compactLayout
    // How far the page under the header reaches up into it: under the wide header's fade; under
    // the narrow taller header only into its bottom padding, never under its rows.
    readonly property real pageOverlap: compactLayout ? header.bottomPadding : 28
    readonly property bool showsConversationTitle: hasHeader && header.globalConversation
    readonly property bool showsConversationRow: hasHeader && header.showConversationRow
    readonly property bool showsCompactTools: hasHeader && header.showCompactTools
    readonly property bool showsTaskTabs: hasHeader && header.showTaskTabs && taskList !== null
    readonly property bool showsTaskTitle: hasHeader && header.showTaskTitle && taskList !== null
    readonly property var placement: LayoutGeometry.layoutAppHeader(Qt.size(row.width, 32), I18n.rightToLeft, Qt.size(start.width, 32), center.visible ? Qt.size(center.width, 32) : Qt.size(-1, -1), Qt.size(end.width, 32))

    objectName: "moduleHeader"
    // Without its model (a page's own test) the header has its one row and the projects page's
    // second one.
    implicitHeight: hasHeader ? header.headerHeight : 12 + 32 + (showsSecondRow ? 8 + 32 : 0) + 28

    Binding {
        target: root.header
        property: "location"
        value: root.location
        when: root.hasHeader
    }
    Binding {
        target: root.header
        property: "compact"
        value: root.compact
        when: root.hasHeader
    }
    Binding {
        target: root.header
        property: "canGoBack"
        value: root.canGoBack
        when: root.hasHeader
    }
    Binding {
        target: root.header
        property: "conversationId"
        value: root.conversation && typeof root.conversation.id === "string" ? root.conversation.id : ""
        when: root.hasHeader
    }
    Binding {
        target: root.header
        property: "conversationProjectId"
        value: root.conversation && typeof root.conversation.projectId === "string" ? root.conversation.projectId : ""
        when: root.hasHeader
    }
    Binding {
        target: root.header
        property: "conversationProjectName"
        value: root.conversation && typeof root.conversation.projectName === "string" ? root.conversation.projectName : ""
        when: root.hasHeader
    }
    Binding {
        target: root.header
        property: "conversationProjectColor"
        value: root.conversation && typeof root.conversation.projectColor === "string" ? root.conversation.projectColor : ""
        when: root.hasHeader
    }

    // Before the open conversation is deleted the header leaves it for its start page, as long
    // as the header still stands; an unsaved draft only leaves.
    function deleteConversation(conversationId) {
        const chat = root.chat;
        // Read before leaving: away from the conversation the header holds none.
        const draft = conversationId === "new" || (root.conversation !== null && root.conversation.isDraft === true && root.conversation.id === conversationId);
        if (root.hasHeader && root.visible)
            root.header.leaveConversation();
        else if (root.compact)
            return;
        if (chat !== null && conversationId !== "" && !draft)
            chat.requestDelete(conversationId);
    }
    Binding {
        target: root.header
        property: "offline"
        value: root.chrome ? root.chrome.offline : false
        when: root.hasHeader
    }

    // The fade under the row, from the card colour to nothing.
    Rectangle {
        anchors.fill: parent
        visible: root.hasHeader && root.header.faded
        gradient: Gradient {
            GradientStop {
                position: 0
                color: AppColors.card
            }
            GradientStop {
                position: 1
                color: AppColors.withTone(AppColors.card, 0)
            }
        }
    }

    Item {
        id: row
        anchors.top: parent.top
        anchors.topMargin: 12
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        height: 32

        Row {
            id: start
            x: root.placement.start.x
            height: 32
            spacing: 8

            HeaderBackButton {
                visible: root.hasHeader && root.header.showBack
                backAction: function () {
                    root.header.back();
                }
            }
            ProjectHeaderSelector {
                visible: root.hasHeader && root.header.hasProject
                header: root.header
            }
            // The project's share and settings beside its title in the wide header.
            Item {
                id: startActionsSlot
                width: projectActions.width
                height: 32
                visible: root.hasHeader && root.header.hasProject && !root.compactLayout
            }
            AiConversationTitleBar {
                objectName: "headerConversationTitle"
                visible: root.showsConversationTitle
                conversation: root.conversation || ({})
                webAddress: root.webAddress
                deleteAction: root.chat === null ? null : id => root.deleteConversation(id)
            }
            HeaderChatPill {
                visible: root.hasHeader && root.header.showChatPill && !root.showsRoomChip
                unreadRooms: root.hasHeader ? root.header.chatUnreadRooms : 0
            }
            // Made only while a room is shown, so that it never reads an empty chip.
            // qmllint disable unqualified
            Loader {
                anchors.verticalCenter: parent.verticalCenter
                active: root.showsRoomChip
                visible: active
                sourceComponent: ChatRoomHeaderChip {
                    chip: root.chatScreens.headerChip
                    detailsAction: roomId => root.chatScreens.requestRoomDetails(roomId)
                }
            }
            // qmllint enable unqualified
            ProjectsPageHeader {
                anchors.verticalCenter: parent.verticalCenter
                visible: root.onProjectsPage
                count: root.projectScreens ? root.projectScreens.projectCount : 0
            }
            MailPageHeader {
                anchors.verticalCenter: parent.verticalCenter
                visible: root.onMailPage
                unreadCount: root.mailbox ? root.mailbox.unreadCount : 0
            }
            // Made only on "/tasks", once the window has the task list's model.
            // qmllint disable unqualified
            Loader {
                anchors.verticalCenter: parent.verticalCenter
                active: root.showsTaskTitle
                visible: active
                sourceComponent: TaskModuleTitle {
                    screens: root.taskList
                }
            }
            // qmllint enable unqualified
            AppText {
                objectName: "moduleTitle"
                anchors.verticalCenter: parent.verticalCenter
                visible: !root.onProjectsPage && !root.onMailPage && !root.showsTaskTitle && (!root.hasHeader || (!root.header.hasProject && !root.header.showChatPill && !root.header.globalConversation))
                text: qsTrId(AppFrameLayout.moduleTitleKey(root.location))
                fontSize: 16
                weight: 700
            }
        }

        Item {
            id: center
            x: root.placement.center.x
            width: root.showsTaskTabs ? taskTabs.width : root.showsTools ? toolsSwitch.width : root.showsMailTabs ? mailTabs.width : centreFilter.width
            height: 32
            visible: root.showsTaskTabs || root.showsTools || root.showsCentreFilter || root.showsMailTabs

            ProjectToolsSwitch {
                id: toolsSwitch
                // Never wider than the room between the two ends (a card narrowed by the
                // sidebar): the switch then scrolls instead of lying over the project's title.
                width: Math.min(implicitWidth, Math.max(0, row.width - start.width - end.width - 16))
                visible: root.showsTools && !root.showsTaskTabs
                header: root.header
            }
            // qmllint disable unqualified
            Loader {
                id: taskTabs
                anchors.verticalCenter: parent.verticalCenter
                active: root.showsTaskTabs
                visible: active
                sourceComponent: TaskFeedTabsBar {
                    objectName: "headerTaskTabs"
                    screens: root.taskList
                }
            }
            // qmllint enable unqualified
            // Made only while the mail page shows a mailbox; the component reaches the header
            // by id like the layout's loaded pages.
            // qmllint disable unqualified
            Loader {
                id: mailTabs
                anchors.verticalCenter: parent.verticalCenter
                // Made while wanted, so that its width tells whether it fits.
                active: root.wantsMailTabs
                visible: root.showsMailTabs
                sourceComponent: MailFolderList {
                    mailbox: root.mailbox
                }
            }
            // qmllint enable unqualified
            HeaderProjectsFilterBar {
                id: centreFilter
                anchors.verticalCenter: parent.verticalCenter
                visible: root.showsCentreFilter
                screens: root.projectScreens
            }
        }

        Row {
            id: end
            x: root.placement.end.x
            height: 32
            spacing: 8

            RefreshPill {
                objectName: "headerOfflineRefresh"
                anchors.verticalCenter: parent.verticalCenter
                visible: root.hasHeader && root.header.showOfflineRefresh
                chrome: root.chrome
                onlyWhenOffline: true
            }
            // ... and at the end of the narrow header's first row.
            Item {
                id: endActionsSlot
                width: projectActions.width
                height: 32
                visible: root.hasHeader && root.header.hasProject && root.compactLayout
            }
            AiNewChatButton {
                objectName: "headerNewChatButton"
                visible: root.showsConversationTitle
                compact: root.compact
                windowWidth: root.windowWidth
                pressAction: () => root.header.newChat()
            }
            UpgradePlanButton {
                visible: !root.hasHeader || root.header.showUpgrade
                tapAction: root.comingSoonAction
            }
            HeaderRoundButton {
                objectName: "assistantButton"
                visible: !root.hasHeader || root.header.showAssistant
                icon: "assets/icons/common/circle_message_2_line_outline.svg"
                hint: qsTrId("project_header.assistant")
                hintBadge: qsTrId("sidebar.coming_soon")
                tapAction: root.comingSoonAction
            }
            UserProfileButton {
                objectName: "userProfileButton"
                visible: !root.compact
                displayName: root.hasHeader ? root.header.userName : ""
                avatarUrl: root.hasHeader ? root.header.userAvatar : ""
                subtitle: root.userSubtitle
                profileAction: root.profileAction
                sessionsAction: root.sessionsAction
                signOutAction: root.signOutAction
            }
            HeaderRoundButton {
                objectName: "headerLogoButton"
                visible: root.hasHeader ? root.header.showCompactMenu : root.compact
                icon: "assets/logos/vesk_logo.svg"
                iconSize: 18
                iconColor: AppColors.text
                ringOnHover: false
                tapAction: root.logoAction
            }
        }
    }

    // Narrow windows on the projects page: the filter bar at the start, the sort menu at the end
    // with its menu hung from its end edge.
    Item {
        id: secondRow
        objectName: "headerSecondRow"
        anchors.top: row.bottom
        anchors.topMargin: 8
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        height: 32
        visible: root.showsSecondRow
        LayoutMirroring.enabled: I18n.rightToLeft
        LayoutMirroring.childrenInherit: true

        HeaderProjectsFilterBar {
            objectName: "headerProjectsFilterCompact"
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            screens: root.projectScreens
        }
        ProjectsSortDropdown {
            objectName: "headerProjectsSort"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            menuAlignEnd: true
            sort: root.projectScreens ? root.projectScreens.sort : 0
            sortChangedAction: value => root.projectScreens.sort = value
        }
    }

    // One pill in whichever slot holds it, so that its panels and their state are one.
    ProjectHeaderActions {
        id: projectActions
        parent: root.compactLayout ? endActionsSlot : startActionsSlot
        visible: root.hasHeader && root.header.hasProject
        header: root.header
        projectScreens: root.projectScreens
        comingSoonAction: root.comingSoonAction
    }

    // Narrow windows on a project's conversation: its title with share and delete at the start,
    // the new-chat button into the project's AI at the end.
    Item {
        id: conversationRow
        objectName: "headerConversationRow"
        anchors.top: row.bottom
        anchors.topMargin: 8
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        height: 32
        visible: root.showsConversationRow
        LayoutMirroring.enabled: I18n.rightToLeft
        LayoutMirroring.childrenInherit: true

        AiConversationTitleBar {
            objectName: "headerConversationRowTitle"
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            conversation: root.conversation || ({})
            webAddress: root.webAddress
            deleteAction: root.chat === null ? null : id => root.deleteConversation(id)
        }
        AiNewChatButton {
            objectName: "headerProjectNewChatButton"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            compact: true
            pressAction: () => root.header.newChat()
        }
    }

    // Narrow windows on a project's pages: the project's tools in their large size, centred
    // and scaled down to the row's width when they are wider.
    Item {
        id: toolsRow
        objectName: "headerToolsRow"
        anchors.top: root.showsConversationRow ? conversationRow.bottom : row.bottom
        anchors.topMargin: 8
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        height: 36
        visible: root.showsCompactTools

        ProjectToolsSwitch {
            objectName: "projectToolsSwitchCompact"
            anchors.centerIn: parent
            width: implicitWidth
            large: true
            scale: implicitWidth > 0 ? Math.min(1, toolsRow.width / implicitWidth) : 1
            header: root.header
        }
    }
}

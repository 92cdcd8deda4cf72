import QtQuick
import Vesk.Projects
import Vesk.Ai
import Vesk.Shell

// The AI start page and, over it, the conversation page of "/ai", "/projects/<id>" and their
// conversations, in the main layout's card.
Item {
    id: pages

    required property MainLayout host

    readonly property string projectId: pages.host.routeParams.projectId || ""
    readonly property string conversationId: pages.host.routeParams.conversationId || ""
    readonly property ProjectsPageModel projectsModel: pages.host.projectScreens ? pages.host.projectScreens.newPage(pages) : null
    readonly property var projects: (projectsModel ? projectsModel.projects : []).map(p => ({
                    "id": p.id,
                    "title": p.name,
                    "icon": p.iconName,
                    "color": p.color
                }))
    readonly property string selectedProjectId: pages.host.layout ? pages.host.layout.selectedProjectId : ""

    ProjectAiChatPage {
        anchors.fill: parent
        visible: pages.conversationId === ""
        history: pages.host.aiScreens.history()
        chat: pages.host.aiScreens.chat()
        projectId: pages.projectId
        selectedProjectId: pages.selectedProjectId
        projects: pages.projects
        screens: pages.host.aiScreens
        offline: pages.host.aiScreens.offline
        webAddress: pages.host.aiScreens.webAddress
        calendar: pages.host.aiScreens.calendar
        navigate: location => pages.host.router.go(location)
        selectProject: id => pages.host.layout.selectProjectById(id)
        clearSelectedProject: () => pages.host.layout.clearSelectedProject()
        openProjectsModule: () => pages.host.layout.openModule("projects", "/projects")
    }
    // Made from its file when a conversation first opens.
    Loader {
        anchors.fill: parent
        active: pages.conversationId !== ""
        Component.onCompleted: setSource("ShellAiConversationPage.qml", {
                "pages": pages
            })
    }
}

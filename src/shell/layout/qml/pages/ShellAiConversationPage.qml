import QtQuick
import Vesk.Ai
import Vesk.Shell

// The conversation page over the AI start page.
AiChatPage {
    id: page

    required property ShellAiPages pages
    readonly property MainLayout host: page.pages.host

    chat: page.host.aiScreens.chat()
    conversationId: page.pages.conversationId
    projectId: page.pages.projectId
    selectedProjectId: page.pages.selectedProjectId
    projects: page.pages.projects
    user: page.host.aiScreens.user
    offline: page.host.aiScreens.offline
    webAddress: page.host.aiScreens.webAddress
    navigate: location => page.host.router.go(location)
    replaceRoute: location => page.host.router.go(location)
    clearSelectedProject: () => page.host.layout.clearSelectedProject()
    headerHoldsConversation: page.host.headerShowsConversation
}

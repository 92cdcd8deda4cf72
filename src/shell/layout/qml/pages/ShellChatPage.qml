import QtQuick
import Vesk.Chat
import Vesk.Shell

// The chat of "/chat" and "/projects/<id>/chat" in the main layout's card.
ChatPage {
    id: page

    required property MainLayout host

    screens: page.host.chatScreens
    projectId: page.host.routeParams.projectId || ""
    roomId: page.host.routeQuery.room || ""
    navigate: location => page.host.router.go(location)
    windowWidth: page.host.width
    navigationExpanded: page.host.navigationExpanded
    topInset: page.host.headerShown ? page.host.headerHeight - 8 : 0
}

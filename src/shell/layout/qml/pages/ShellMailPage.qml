import QtQuick
import Vesk.Mail
import Vesk.Shell

// The mail page of "/mail" in the main layout's card; the layout's header carries the
// mailbox it shows.
MailPage {
    id: page

    required property MainLayout host

    screens: page.host.mailScreens
    letterId: page.host.routeArguments.letterId || ""
    compose: page.host.routeArguments.openComposer === true
    windowWidth: page.host.width
    folderTabsInPage: !page.host.headerShowsMailTabs
    topInset: page.host.headerShown ? page.host.headerHeight - 28 : 0

    Binding {
        target: page.host
        property: "mailbox"
        value: page.mailbox
        when: page.host.onMailPage
    }
}

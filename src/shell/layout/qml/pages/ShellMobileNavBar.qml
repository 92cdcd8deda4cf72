import QtQuick
import Vesk.Shell

// The bottom bar of a narrow main layout.
MobileNavBar {
    id: bar

    required property MainLayout host

    navState: bar.host.layout.mobileNav
    location: bar.host.location
    selectedProjectId: bar.host.layout.selectedProjectId
    userName: bar.host.layout.header.userName
    userAvatar: bar.host.layout.header.userAvatar
}
